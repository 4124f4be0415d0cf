// The notes the note bar shows (message kMsgStatusNote: code, value).
#pragma once

namespace vexo {

constexpr int kNoteNone = 0;        // hides the note bar
constexpr int kNoteConnecting = 1;  // "连接中..."
constexpr int kNotePaused = 2;      // "暂停", with the download speed while the task is not complete
constexpr int kNoteBuffering = 3;   // "正在缓冲：%d %%" with the percentage
constexpr int kNoteVolume = 4;     // "音量：%d%%"
constexpr int kNoteMute = 5;       // value 1: "静音", 0: "取消静音"
constexpr int kNoteBuffered = 6;    // the buffering note at 100
constexpr int kNoteAddFailed = 7;   // value: the network engine's result
constexpr int kNoteChannel = 8;     // the sound channel 0..4 now playing
constexpr int kNoteAspect = 10;     // the aspect mode 0..2 now shown
constexpr int kNoteOpenFailed = 13; // "播放失败"

// Value of kNoteAddFailed for a failure the engine gave no note of its own.
constexpr int kAddFailedOther = -23;

}  // namespace vexo
