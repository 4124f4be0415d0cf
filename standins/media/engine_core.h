// The media engine's state and operations behind the slot table: which media
// is open, the window and picture settings, the sound settings, the event
// sink and the attached network engine. Shared with the feature objects the
// player may hold on to after the engine itself is cleared.
#pragma once

#include "standins/media/event_sender.h"
#include "standins/media/playback.h"
#include "standins/media/sound_control.h"
#include "standins/media/video_renderer.h"

#include "controller/engine_interfaces.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::media {

// What a link given to Open names.
struct MediaLink {
    enum Kind { kLocalFile, kNetworkTask, kLive } kind = kLocalFile;
    std::wstring text;  // the path, the task hash or the channel
};

// "hash://<hash>|0|" names a network task, "vxlive://<channel>|0|" a live
// channel, anything else a local path. False for an empty or malformed link.
bool ParseMediaLink(const wchar_t* link, MediaLink* out);

class EngineCore {
public:
    EngineCore() = default;
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;
    ~EngineCore() { Shutdown(); }

    // Closes the media and forgets the window and the sink; the engine's end.
    void Shutdown();

    int Open(const wchar_t* link, MediaTime start);
    int Play();
    int Close();
    int Pause();
    int GetState(int* state);
    int GetPosition(MediaTime* position);
    int SetPosition(MediaTime position);
    bool CanSeek();
    int GetDuration(MediaTime* duration);

    int SetMute(int mute);
    int GetVolume(int* volume);
    int SetVolume(int volume);
    int GetViewFrame(int* mode);
    int SetAspect(int aspect, int stretch);
    int GetSoundChannel(int* channel);
    int SetSoundChannel(int channel);
    int GetVideoSize(int* width, int* height);
    int GetRate(int* bytesPerSecond);
    int GetSnapshot(unsigned char** picture, int* size);
    int GetBufferPercent(int* percent);
    int GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound);

    int SetVideoWindow(HWND window);
    int AttachNet(INetEngine** net);
    int SetEventSink(IVexoCallBack* sink);
    int RefreshAfterSeek(const RECT* area);
    int SelectAudioStream(int streamNumber);
    int Configure(int value);
    int EnableEnhance(int enable);
    int GetSourceKind(int* kind);
    int IsEnhanceOn();
    int Init3D();

    // For the feature objects.
    bool HasOpenMedia(bool needSeek, bool needSound);
    bool KeyFrames(std::vector<MediaTime>* times, bool* everyFrame);
    bool KeyFrameOffset(MediaTime time, long long* offset);
    int ChannelMode();
    bool SetChannelMode(int mode);
    int OutputLevel();
    bool SetOutputLevel(int level);
    bool enhanceEnabled();
    void SetEnhance(bool on);
    bool SetMode3D(int code, float parallax);

private:
    std::shared_ptr<Playback> Current();
    // Stops and joins every playback not running the calling thread; those
    // that do (Close from inside an event) are stopped and joined later.
    void StopAll(bool keepAsCurrent);

    std::mutex openMutex_;  // serialises Open, Close and Shutdown
    std::mutex mutex_;      // guards the fields below
    std::shared_ptr<Playback> current_;
    std::vector<std::shared_ptr<Playback>> retired_;
    bool everOpened_ = false;
    INetEngine** net_ = nullptr;
    int volume_ = 100;
    int channel_ = kSoundStereo;
    int outputLevel_ = kOutputLevelStereo;
    bool enhanceEnabled_ = false;
    bool ready3D_ = false;
    int configuration_ = 0;

    VideoRenderer renderer_;
    EventSender events_;
    SoundControl sound_;
};

}  // namespace vexo::media
