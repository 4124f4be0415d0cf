/*
 * Runs one media on its own thread, from waiting for the head to the final stop event. Public
 * calls change fields under mutex_, bump requests_ and wake the thread; Body copies those fields
 * in its loop and acts on them through SwitchTrack, DoSeek, DoPauseResume and Tick. Buffer is the
 * loop that waits for missing bytes, and EnterRunning leads out of it into playing or paused. The
 * position from clock_ picks both the picture to show and the sound to feed, so the clock stands
 * still while data is awaited.
 */
#include "standins/media/playback.h"

#include "standins/media/jpeg_codec.h"
#include "standins/media/sample_transform.h"

#include "platform/com.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwchar>

namespace vexo::media {

namespace {
// While waiting for data the provider is asked again this often.
constexpr DWORD kDataPollMs = 40;
// Longest sleep while playing: the sound device needs feeding.
constexpr DWORD kMaxTickMs = 20;

// Set once in Run and never cleared, as it ends with its thread.
thread_local bool t_playbackThread = false;
}  // namespace

bool OnAnyPlaybackThread() { return t_playbackThread; }

Playback::Playback(std::unique_ptr<Media> media, const PlaybackServices& services, MediaTime start)
    : media_(std::move(media)), services_(services), start_(std::max<MediaTime>(start, 0)) {}

Playback::~Playback() {
    RequestStop();
    Join();
}

bool Playback::Start() {
    return thread_.Start([this] { return Run(); });
}

void Playback::RequestStop() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex so that the thread cannot miss it between testing its condition and
    // going to sleep.
    stop_ = true;
    wake_.notify_all();
}

void Playback::Join() {
    // A thread cannot wait for its own end, so a call from inside an event returns at once.
    if (!OnThread()) thread_.Join();
}

void Playback::Play() {
    std::lock_guard<std::mutex> lock(mutex_);
    wantPaused_ = false;
    // Kept apart from wantPaused_, which is a lasting wish: this one-time flag is what restarts a
    // media that has stopped at its end.
    playRequest_ = true;
    ++requests_;
    wake_.notify_all();
}

void Playback::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    wantPaused_ = true;
    ++requests_;
    wake_.notify_all();
}

void Playback::Seek(MediaTime target) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!media_->Seekable()) return;
    target = std::max<MediaTime>(target, 0);
    if (state_ == kPlayStateOpening) {
        start_ = target;  // applied once the media is open
        return;
    }
    seekPending_ = true;
    seekTarget_ = target;
    // Seeks are numbered so that each caller waits for its own or a later one. If several arrive
    // before the thread looks, only the last target is carried out, and its number releases them
    // all.
    unsigned long request = ++seekRequested_;
    ++requests_;
    wake_.notify_all();
    // The playback thread would be waiting here for work that only it can do.
    if (OnThread()) return;
    wake_.wait_for(lock, std::chrono::milliseconds(kSeekWaitMs),
                   [&] { return seekApplied_ >= request || done_ || stop_; });
}

bool Playback::SelectTrack(int streamNumber) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].streamNumber != streamNumber) continue;
        // Callers see the new selection at once, while trackRequest_ makes the thread reopen the
        // sound device later.
        selectedTrack_ = static_cast<int>(i);
        trackRequest_ = static_cast<int>(i);
        ++requests_;
        wake_.notify_all();
        return true;
    }
    return false;
}

bool Playback::SelectedTrack(AudioTrack* track) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (selectedTrack_ < 0) return false;
    *track = tracks_[static_cast<size_t>(selectedTrack_)];
    return true;
}

int Playback::State() {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

MediaTime Playback::Position() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == kPlayStateOpening) return start_;
    // A requested seek counts as the position right away, so the caller does not see the old place
    // until the thread gets to it. DoSeek may then settle earlier, on a key frame.
    if (seekPending_) return seekTarget_;
    MediaTime now = clock_.Now();
    MediaTime duration = media_->Duration();
    return duration > 0 ? std::min(now, duration) : now;
}

void Playback::SetState(int state) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = state;
    }
    // Sent after the lock is released: a handler that calls State or Position on this thread would
    // otherwise block on a mutex its own thread holds.
    services_.events->SendState(state);
}

bool Playback::WaitRequest(DWORD ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // This does not mark requests as handled. The caller must copy requests_ to handled_
    // afterwards, or its next wait returns immediately.
    auto asked = [&] { return stop_ || requests_ != handled_; };
    if (ms == INFINITE)
        wake_.wait(lock, asked);
    else
        wake_.wait_for(lock, std::chrono::milliseconds(ms), asked);
    return stop_;
}

uint64_t Playback::ByteOf(MediaTime time) const {
    if (track_ < 0 || time <= 0) return 0;
    const AviPcmFormat& f = tracks_[static_cast<size_t>(track_)].format;
    // Rounds down to a whole sample before multiplying, so an offset never splits a block. At
    // 44100 samples per second and 4 bytes per block, 15'000'000 (1.5 s) gives 66150 samples, byte
    // 264600.
    auto samples = static_cast<uint64_t>(static_cast<long double>(time) * f.samplesPerSec / 10'000'000);
    return samples * f.blockAlign;
}

DWORD Playback::Run() {
    threadId_ = ::GetCurrentThreadId();
    t_playbackThread = true;
    ComScope com;  // GDI+ decodes through imaging components
    try {
        Body();
    } catch (...) {
        // Out of memory in a damaged file's corner: the media just stops.
    }
    // Outside the try block so that it runs after an exception too; without it, callers waiting in
    // Seek would sit out their timeout.
    Stopped();
    return 0;
}

void Playback::Body() {
    SetState(kPlayStateOpening);
    if (!WaitForHead()) return;
    MediaTime start;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The list is filled only here, before any track can be selected, which is why this thread
        // later reads it without the lock. Leaving the opening state in the same locked block
        // means a seek either lands in start_ before it is read or becomes a normal request.
        tracks_ = media_->AudioTracks();
        if (!tracks_.empty()) selectedTrack_ = 0;
        state_ = kPlayStateBuffering;  // not reported yet: Buffer() does
        start = start_;
        clock_.Set(start);
    }
    SendTracks();
    OpenAudio();
    // Request 0 stands for a seek of the thread's own. If a caller has asked for a seek meanwhile,
    // the numbers differ and that request stays pending for Buffer.
    DoSeek(start, 0);
    if (!Buffer()) return;
    EnterRunning();

    for (;;) {
        int state = State();
        // Paused or stopped, nothing moves until a request comes.
        DWORD wait = INFINITE;
        if (state == kPlayStatePlaying) {
            MediaTime now = Position();
            uint64_t next = media_->FrameAt(now) + 1;
            MediaTime until = media_->FrameStart(next) - now;
            // Media time is in units of 100 ns. A picture due in 5 ms gives 50'000 / 10'000 + 1 =
            // 6 ms, just past its start; one due in 33 ms is cut to 20 ms for the sound's sake.
            wait = static_cast<DWORD>(std::clamp<MediaTime>(until / 10'000 + 1, 1, kMaxTickMs));
        }
        if (WaitRequest(wait)) return;

        bool seek, wantPaused, play;
        MediaTime target;
        int track;
        unsigned long request;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Taken in the same locked block as the fields, so a request that arrives later makes
            // the next wait return at once. The exchanges consume the one-time requests, while
            // wantPaused_ stays.
            handled_ = requests_;
            seek = seekPending_;
            target = seekTarget_;
            request = seekRequested_;
            wantPaused = wantPaused_;
            play = std::exchange(playRequest_, false);
            track = std::exchange(trackRequest_, -1);
        }
        // The track goes first, so that a seek in the same round computes audioFed_ with the new
        // track's format.
        if (track >= 0) SwitchTrack(track);
        if (seek) DoSeek(target, request);
        // Read again because DoSeek can change the state, by buffering or by giving up on broken
        // pictures.
        state = State();
        if (state == kPlayStateStopped && play) {
            // Play after the end starts again from the beginning (or from
            // where a seek put the position meanwhile).
            MediaTime from = Position();
            MediaTime duration = media_->Duration();
            if (duration > 0 && from >= duration) from = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                state_ = kPlayStateBuffering;
            }
            DoSeek(from, 0);
            if (!Buffer()) return;
            EnterRunning();
            continue;
        }
        if (state == kPlayStatePlaying || state == kPlayStatePaused) DoPauseResume(wantPaused);
        if (State() == kPlayStatePlaying) Tick();
    }
}

bool Playback::WaitForHead() {
    for (;;) {
        ParseResult result = media_->Prepare();
        if (result == ParseResult::kOk) return true;
        // Ends Body without buffering or playing; Stopped then reports the stop.
        if (result == ParseResult::kBad) return false;
        if (WaitRequest(kDataPollMs)) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        handled_ = requests_;  // requests wait in their fields until the media is open
    }
}

void Playback::SendTracks() {
    std::vector<AudioTrack> tracks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tracks = tracks_;
    }
    if (tracks.empty()) return;
    std::vector<AudioStreamRecord> records(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        AudioStreamRecord& r = records[i];
        r.streamNumber = tracks[i].streamNumber;
        r.kind = kStreamKindAudio;
        r.flags = i == 0 ? kAudioStreamSelected : 0;
        // Leaves room for the terminator; longer names are cut.
        size_t n = std::min<size_t>(tracks[i].name.size(), 127);
        std::wmemcpy(r.name, tracks[i].name.c_str(), n);
        r.name[n] = L'\0';
    }
    services_.events->Send(kEngineEventAudioStreams, static_cast<int>(records.size()),
                           static_cast<int>(reinterpret_cast<intptr_t>(records.data())));
}

void Playback::OpenAudio() {
    int selected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        selected = selectedTrack_;
    }
    // The thread's own copy of the selection, so that reading and feeding stay on the track the
    // device was opened for even if a caller selects another.
    track_ = selected;
    audio_.Close();
    if (track_ < 0) return;
    const AviPcmFormat& f = tracks_[static_cast<size_t>(track_)].format;
    // A tenth of a second per buffer; the eight buffers hold more than the lead.
    audio_.Open(f, std::max<uint32_t>(f.samplesPerSec / 10, 1) * f.blockAlign);
    if (State() != kPlayStatePlaying) audio_.Pause();
}

// Waits until the picture at the position is on disk and enough follows it, or the position is
// past the end. Returns false only when asked to stop, and then no end-of-buffering event is sent.
// The position is read anew each round because a seek may move it.
bool Playback::Buffer() {
    services_.events->Send(kEngineEventBufferingStart, 0, 0);
    SetState(kPlayStateBuffering);
    for (;;) {
        media_->Refresh();
        MediaTime position = Position();
        uint64_t frame = media_->FrameAt(position);
        FrameStatus status = media_->CheckFrame(frame);
        if (status == FrameStatus::kPastEnd ||
            (status == FrameStatus::kReady && media_->BufferPercent(position) >= 100))
            break;
        if (WaitRequest(kDataPollMs)) return false;
        bool seek;
        MediaTime target;
        unsigned long request;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Only seeks are acted on here. Play, pause and track requests count as handled but
            // stay in their fields, to be read by EnterRunning or by the next round of Body.
            handled_ = requests_;
            seek = seekPending_;
            target = seekTarget_;
            request = seekRequested_;
        }
        // The state is buffering by now, so DoSeek sees no stall and does not call Buffer again
        // from inside it.
        if (seek) DoSeek(target, request);
    }
    services_.events->Send(kEngineEventBufferingEnd, 0, 0);
    return true;
}

void Playback::EnterRunning() {
    bool paused;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paused = wantPaused_;
        // Starting to run fulfils any play request made while buffering; left set, it could
        // restart the media after its end.
        playRequest_ = false;
    }
    MediaTime position = Position();
    uint64_t frame = media_->FrameAt(position);
    // DoSeek has often shown this picture already. It is shown before the pause check so that a
    // paused media has a picture too.
    if (media_->CheckFrame(frame) == FrameStatus::kReady && frame != shownFrame_) ShowFrame(frame);
    if (paused) {
        SetState(kPlayStatePaused);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clock_.Run();
    }
    audio_.Resume();
    SetState(kPlayStatePlaying);
}

void Playback::DoPauseResume(bool wantPaused) {
    int state = State();
    if (state == kPlayStatePlaying && wantPaused) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clock_.Stop();
        }
        audio_.Pause();
        SetState(kPlayStatePaused);
    } else if (state == kPlayStatePaused && !wantPaused) {
        MediaTime position = Position();
        // Resuming buffers only if the current picture is missing. EnterRunning then reads
        // wantPaused_ afresh, so a pause made during the buffering is respected.
        if (media_->CheckFrame(media_->FrameAt(position)) == FrameStatus::kNotYet) {
            if (!Buffer()) return;
        }
        EnterRunning();
    }
}

// Shows the picture due now, not the next in line, so pictures whose time passed while the thread
// was busy are dropped and the video keeps to the clock.
void Playback::Tick() {
    MediaTime position = Position();
    uint64_t frame = media_->FrameAt(position);
    switch (media_->CheckFrame(frame)) {
        case FrameStatus::kPastEnd:
            End();
            return;
        case FrameStatus::kNotYet: {
            // A stall: hold the clock until enough has arrived.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                clock_.Stop();
            }
            audio_.Pause();
            if (Buffer()) EnterRunning();
            return;
        }
        case FrameStatus::kReady:
            break;
    }
    if (frame != shownFrame_) ShowFrame(frame);
    // ShowFrame may just have stopped the media after too many bad pictures.
    if (State() == kPlayStatePlaying) FeedAudio(position);
}

void Playback::ShowFrame(uint64_t frame) {
    std::string jpeg;
    Picture picture;
    // Recorded before reading, so a picture that fails is tried and counted once and not again on
    // each tick.
    shownFrame_ = frame;
    if (media_->ReadFrame(frame, &jpeg)) {
        if (jpeg.empty()) return;  // a repeated picture: keep the one shown
        if (DecodeJpeg(jpeg, media_->Width(), media_->Height(), &picture)) {
            // Only a decoded picture ends a run of failures; a repeated one neither adds to the
            // run nor ends it.
            badFrames_ = 0;
            services_.renderer->Show(std::move(picture), media_->FrameStart(frame));
            return;
        }
    }
    // A damaged picture is skipped; a run of them means the media is broken.
    if (++badFrames_ >= kMaxBadFrames) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            clock_.Stop();
        }
        audio_.Reset();
        SetState(kPlayStateStopped);
    }
}

void Playback::FeedAudio(MediaTime position) {
    if (!audio_.active() || track_ < 0) return;
    const AviPcmFormat& f = tracks_[static_cast<size_t>(track_)].format;
    // At 44100 samples per second and 4 bytes per block the lead of half a second is 88200 bytes,
    // five buffers of 17640.
    const uint64_t until = ByteOf(position + kAudioLead);
    const SoundSettings settings = services_.sound->Get();
    std::string pcm;
    while (audioFed_ < until && audio_.HasFreeBuffer()) {
        auto want = static_cast<uint32_t>(std::min<uint64_t>(until - audioFed_, audio_.bufferBytes()));
        bool ended = false;
        uint32_t got = media_->ReadAudio(static_cast<size_t>(track_), audioFed_, want, &pcm, &ended);
        // No sound to read for now; the next tick tries again from the same offset.
        if (got == 0) break;
        ApplySound(reinterpret_cast<unsigned char*>(&pcm[0]), pcm.size(), f.bitsPerSample,
                   f.channels, settings);
        if (!audio_.Write(pcm)) break;
        // Advanced only after the device took the data, so a refused block is read again later.
        audioFed_ += got;
    }
}

// Moves clock, sound and picture to the key frame at or before the target, since the position must
// match a picture that can be decoded by itself. Used for callers' seeks and, with request 0, for
// the start and for a replay.
void Playback::DoSeek(MediaTime target, unsigned long request) {
    MediaTime duration = media_->Duration();
    if (duration > 0) target = std::min(target, duration);
    uint64_t frame = media_->FrameAt(target);
    // A target at the very end shows the last picture.
    if (duration > 0 && frame > 0 && media_->FrameStart(frame) >= duration) --frame;
    uint64_t key = media_->KeyFrameAtOrBefore(frame);
    MediaTime position = media_->FrameStart(key);
    FrameStatus status = media_->CheckFrame(key);
    // Buffering after a seek, when the new place has not been downloaded:
    // the clock stands from the moment the new position is visible.
    const bool stall = status == FrameStatus::kNotYet && State() == kPlayStatePlaying;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stall) clock_.Stop();
        clock_.Set(position);
        // A newer seek that came in meanwhile keeps its pending mark and is carried out next.
        if (request == seekRequested_) seekPending_ = false;
    }
    audio_.Reset();
    if (State() != kPlayStatePlaying || stall) audio_.Pause();
    audioFed_ = ByteOf(position);
    if (status == FrameStatus::kReady) ShowFrame(key);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Callers are released before any buffering below, so a seek to a place not yet downloaded
        // does not hold them until the data comes.
        seekApplied_ = std::max(seekApplied_, request);
        wake_.notify_all();
    }
    // Only a seek that interrupts playing buffers here; during opening, replay and buffering the
    // caller does it, and a paused media waits until it is resumed.
    if (stall && Buffer()) EnterRunning();
}

void Playback::SwitchTrack(int index) {
    if (index == track_) return;
    MediaTime position = Position();
    // Opens whatever selectedTrack_ holds now, which may be newer than index.
    OpenAudio();
    // Byte offsets depend on the track's format, so the old one cannot be carried over.
    audioFed_ = ByteOf(position);
}

void Playback::End() {
    MediaTime duration = media_->Duration();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clock_.Stop();
        // Puts the position exactly at the end, which is how Body recognises that a later play
        // must start from the beginning.
        clock_.Set(duration);
    }
    audio_.Reset();
    services_.events->Send(kEngineEventEndOfMedia, 0, 0);
    SetState(kPlayStateStopped);
}

void Playback::Stopped() {
    audio_.Close();
    bool report;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clock_.Stop();
        report = state_ != kPlayStateStopped;
        state_ = kPlayStateStopped;
        // Releases callers still waiting in Seek, whose request will not be carried out any more.
        done_ = true;
        seekPending_ = false;
        wake_.notify_all();
    }
    if (report) services_.events->SendState(kPlayStateStopped);
}

}  // namespace vexo::media
