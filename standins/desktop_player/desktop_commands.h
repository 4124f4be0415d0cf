// What passes between the player plug-in and the desktop player: window
// messages, WM_COPYDATA command numbers (carried in wParam) and the records
// they carry, as the desktop player receives them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace vexo::desktop {

// The desktop player's main window class; the plug-in looks for it by name.
constexpr wchar_t kMainWindowClass[] = L"VEXOPLAYERWND";
// The switch the plug-in starts the desktop player with.
constexpr wchar_t kInsertSwitch[] = L"-insert";

// ---------------------------------------------------------------------------
// Window messages

// Posted by the plug-in: wParam is a PlayerNotice, lParam the plug-in's host window.
constexpr UINT kMsgPlayerNotice = 0x85D;
// Posted by the plug-in after a network task opened, to wake the desktop player.
constexpr UINT kMsgWake = WM_NULL;
// Posted by the desktop player to a plug-in's host window: wParam 0 or 1 asks
// for a private-list check, wParam 2 reports the acceleration state in lParam.
constexpr UINT kMsgPrivateAndAcceleration = 0x536;

enum PlayerNotice : WPARAM {
    kNoticePlaybackStarted = 0,
    kNoticePlaybackStopped = 1,
    kNoticeTaskOpened = 2,
    kNoticePlugInDestroyed = 3,
};

// wParam values of kMsgPrivateAndAcceleration.
constexpr WPARAM kPrivateCheckCloseTip = 0;   // plug-in: close its private-list tip if private
constexpr WPARAM kPrivateCheckStop = 1;       // plug-in: stop playback if private
constexpr WPARAM kAccelerationState = 2;      // lParam 0 off, other values on

// ---------------------------------------------------------------------------
// WM_COPYDATA: wParam names what the block carries.

enum CopyCommand : WPARAM {
    kCopyHandOff = 0x00,           // HandOffRecord: take over playback; reply 1 = taken
    kCopyPlayInfo = 0x10,          // PlayInfoRecord: play start, new task, or query of a complete task
    kCopyPlayQueryPartial = 0x40,  // PlayInfoRecord: query of a task still downloading
    kCopyText = 0x50,              // TextBlock: a message for the user
    kCopyCloud = 0x60,             // PlayInfoRecord with the link and the task hash: add to the cloud
    kCmdPrepare = 0x200,           // no data: may a snapshot be taken (reply 1)?
                                   // with a HandOffRecord: get ready for a hand-off (reply 1)
    kCmd201 = 0x201,               // no data, size in dwData; not sent by the plug-in
    kCmd202 = 0x202,               // no data, size in dwData; not sent by the plug-in
    kCmdPrivateQuery = 0x203,      // task hash: reply non-zero when the film is private
    kCmdPrivateAdd = 0x204,        // task hash: move the film to the private list
    kCmdFinishedItem = 0x205,      // finished-item text: a task was played to its end
    kCmdSnapshotSaved = 0x206,     // SnapshotRecord: a picture was saved
    kCmdAccelerationToggle = 0x207,// no data: the acceleration buttons; answered with 0x536
    kCmdAccelerationQuery = 0x208, // no data: reply non-zero while acceleration is on
    kCmdTagData = 0x209,           // task hash followed by tag data
    kCmd20A = 0x20A,               // no data; not sent by the plug-in
};

// Our own command numbers, far from the plug-in's: tests and tools steer the
// stand-in with them.
constexpr WPARAM kCopyControl = 0x7C00;  // UTF-8 text, one control command (README.md)

// ---------------------------------------------------------------------------
// Records (little-endian, byte-packed)

constexpr size_t kTaskHashBytes = 40;
constexpr size_t kFinishedItemBytes = 40;  // what the plug-in sends of its 41-byte text
constexpr size_t kTagRecordHeadBytes = 3167;  // a tag record is this plus the tag data,
constexpr size_t kTagRecordIdOnlyBytes = 3168;  // or this with the hash and tag id only

#pragma pack(push, 1)

struct PlayInfoRecord {
    wchar_t pageAddress[1040];   // a newly added task's page, else zero
    wchar_t link[260];           // link, task hash text or media URL; zero in a query
    char taskHash[kTaskHashBytes];
    int64_t duration;            // 100 ns units; -1 in a query
    int32_t dataRate;            // bytes per second
    int32_t videoWidth;
    int32_t videoHeight;
    uint32_t msSinceTaskAdded;   // 0 when the start time is unknown
};
static_assert(sizeof(PlayInfoRecord) == 2664, "play information record");
static_assert(offsetof(PlayInfoRecord, link) == 2080 &&
                  offsetof(PlayInfoRecord, taskHash) == 2600 &&
                  offsetof(PlayInfoRecord, duration) == 2640 &&
                  offsetof(PlayInfoRecord, dataRate) == 2648 &&
                  offsetof(PlayInfoRecord, videoWidth) == 2652 &&
                  offsetof(PlayInfoRecord, videoHeight) == 2656 &&
                  offsetof(PlayInfoRecord, msSinceTaskAdded) == 2660,
              "play information record");

struct HandOffRecord {
    wchar_t link[260];           // "hash://<hash>|0|" for a network task, else the media URL
    char taskHash[kTaskHashBytes];
    wchar_t lastOpenedUrl[260];
    int64_t position;            // 100 ns units
    int32_t reserved0;
    int32_t mute;
    int32_t aspect;
    int32_t volume;
    int32_t soundChannel;
    int32_t audioMenuId;
    int32_t enhance;
    int32_t reserved1;
};
static_assert(sizeof(HandOffRecord) == 1120, "hand-off record");
static_assert(offsetof(HandOffRecord, taskHash) == 520 &&
                  offsetof(HandOffRecord, lastOpenedUrl) == 560 &&
                  offsetof(HandOffRecord, position) == 1080 &&
                  offsetof(HandOffRecord, mute) == 1092 &&
                  offsetof(HandOffRecord, aspect) == 1096 &&
                  offsetof(HandOffRecord, volume) == 1100 &&
                  offsetof(HandOffRecord, soundChannel) == 1104 &&
                  offsetof(HandOffRecord, audioMenuId) == 1108 &&
                  offsetof(HandOffRecord, enhance) == 1112,
              "hand-off record");

struct SnapshotRecord {
    int32_t reserved;
    uint8_t fullScreen;
    uint8_t networkTask;
    uint8_t torrentTask;
    uint8_t padding;
    uint32_t videoWindow;
    wchar_t lastOpenedUrl[260];
    wchar_t picturePath[260];
};
static_assert(sizeof(SnapshotRecord) == 1052, "snapshot record");
static_assert(offsetof(SnapshotRecord, fullScreen) == 4 &&
                  offsetof(SnapshotRecord, videoWindow) == 8 &&
                  offsetof(SnapshotRecord, lastOpenedUrl) == 12 &&
                  offsetof(SnapshotRecord, picturePath) == 532,
              "snapshot record");

struct TextBlock {
    wchar_t text[512];  // at most 511 characters and a zero
};
static_assert(sizeof(TextBlock) == 1024, "text block");

#pragma pack(pop)

}  // namespace vexo::desktop
