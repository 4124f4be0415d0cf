// One open media and the thread that plays it: opening (waiting for a
// download to bring the head), buffering whenever the next picture's bytes are
// not on disk, pictures at their times, sound kept ahead of the clock, and
// the play-state events the player follows. The player's calls only leave
// requests here; the thread carries them out, so every event comes from it.
#pragma once

#include "standins/media/audio_output.h"
#include "standins/media/event_sender.h"
#include "standins/media/media.h"
#include "standins/media/media_clock.h"
#include "standins/media/sound_control.h"
#include "standins/media/video_renderer.h"

#include "platform/thread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vexo::media {

// What a playback uses of its engine; all outlive it.
struct PlaybackServices {
    VideoRenderer* renderer;
    EventSender* events;
    SoundControl* sound;
};

// Consecutive pictures that fail to decode before the media counts as broken.
constexpr int kMaxBadFrames = 8;
// How far the sound device is fed ahead of the clock.
constexpr MediaTime kAudioLead = 5'000'000;
// How long SetPosition waits for the thread to show the new picture.
constexpr DWORD kSeekWaitMs = 2000;

// True on the thread of any playback, that is inside one of our events.
bool OnAnyPlaybackThread();

class Playback {
public:
    Playback(std::unique_ptr<Media> media, const PlaybackServices& services, MediaTime start);
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
    ~Playback();

    bool Start();
    // Asks the thread to end; Join waits for it. The thread reports state 1
    // as its last event unless the media was stopped already.
    void RequestStop();
    void Join();
    bool OnThread() const { return ::GetCurrentThreadId() == threadId_.load(); }

    void Play();
    void Pause();
    // Seeks to the key frame at or before target and, unless called on the
    // playback thread, waits (bounded) until that picture is shown.
    void Seek(MediaTime target);
    bool SelectTrack(int streamNumber);

    int State();
    MediaTime Position();
    Media& media() { return *media_; }
    // The selected track's format; false when the media has no sound.
    bool SelectedTrack(AudioTrack* track);

private:
    DWORD Run();
    void Body();
    bool WaitForHead();
    void SendTracks();
    void OpenAudio();
    bool Buffer();
    void EnterRunning();
    void Tick();
    void DoSeek(MediaTime target, unsigned long request);
    void DoPauseResume(bool wantPaused);
    void SwitchTrack(int index);
    void ShowFrame(uint64_t frame);
    void FeedAudio(MediaTime position);
    void End();
    void Stopped();
    void SetState(int state);
    uint64_t ByteOf(MediaTime time) const;
    // Waits up to ms (INFINITE: without limit) for a request; true when
    // asked to stop.
    bool WaitRequest(DWORD ms);

    std::unique_ptr<Media> media_;
    PlaybackServices services_;
    Thread thread_;
    std::atomic<DWORD> threadId_{0};

    // Shared with the player's calls, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool done_ = false;
    bool wantPaused_ = false;
    bool playRequest_ = false;
    bool seekPending_ = false;
    MediaTime seekTarget_ = 0;
    unsigned long seekRequested_ = 0;
    unsigned long seekApplied_ = 0;
    int trackRequest_ = -1;
    unsigned long requests_ = 0;  // bumped by every request
    int state_ = kPlayStateOpening;
    MediaTime start_;
    MediaClock clock_;
    std::vector<AudioTrack> tracks_;
    int selectedTrack_ = -1;

    // The thread's own.
    unsigned long handled_ = 0;
    uint64_t shownFrame_ = ~0ull;
    int badFrames_ = 0;
    int track_ = -1;
    AudioOutput audio_;
    uint64_t audioFed_ = 0;
};

}  // namespace vexo::media
