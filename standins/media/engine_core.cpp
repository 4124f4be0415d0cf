/*
 * Carries out the player's calls on one current playback, using a renderer, event sender and sound
 * control that outlast any single playback. Open turns a link into a Media, ends the previous
 * playback and starts a new one around that Media. Most queries take a shared reference through
 * Current and then work without the engine's lock. A playback that ends moves from current_ to
 * retired_ and is joined from there, by a thread other than its own. Where both locks are needed,
 * openMutex_ is taken first and held for the whole replacement, while mutex_ covers only short
 * accesses to the fields.
 */
#include "standins/media/engine_core.h"

#include "standins/media/frame_placement.h"
#include "standins/media/avi_media.h"
#include "standins/media/file_source.h"
#include "standins/media/live_feed.h"
#include "standins/media/media_log.h"
#include "standins/media/net_task_source.h"
#include "standins/media/task_file_lookup.h"

#include "platform/text.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <initializer_list>
#include <utility>

namespace vexo::media {

namespace {
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    size_t n = std::wcslen(prefix);
    // The length test keeps text[i] in range in the loop below.
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towlower(text[i]) != std::towlower(prefix[i])) return false;
    return true;
}
}  // namespace

bool ParseMediaLink(const wchar_t* link, MediaLink* out) {
    if (!link || !*link) return false;
    std::wstring text(link);
    for (auto [prefix, kind] : {std::pair{L"hash://", MediaLink::kNetworkTask},
                                std::pair{L"vxlive://", MediaLink::kLive}}) {
        if (!StartsWithNoCase(text, prefix)) continue;
        std::wstring rest = text.substr(std::wcslen(prefix));
        // Without a bar, find gives npos and the whole rest is kept.
        rest = rest.substr(0, rest.find(L'|'));
        if (rest.empty()) return false;
        // Cuts only what exceeds the hash length; a shorter hash passes unchanged, and a channel
        // name is not cut at all.
        if (kind == MediaLink::kNetworkTask) rest = rest.substr(0, kTaskHashLength);
        *out = MediaLink{kind, rest};
        return true;
    }
    *out = MediaLink{MediaLink::kLocalFile, text};
    return true;
}

// Returns a copy of the shared_ptr, so the playback object stays alive for the caller even if
// another thread closes it right after the lock is released. Null when nothing is open.
std::shared_ptr<Playback> EngineCore::Current() {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

// Works in two phases: under mutex_ it collects and signals the playbacks, then it joins them with
// that lock released. Callers hold openMutex_, so two replacements cannot interleave.
void EngineCore::StopAll(bool keepAsCurrent) {
    std::vector<std::shared_ptr<Playback>> stopping;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (current_ && !keepAsCurrent) retired_.push_back(std::move(current_));
        current_.reset();
        // Every playback is asked to stop before the first join, so their threads wind down side
        // by side. One retired earlier by Close gets the request a second time.
        for (auto& p : retired_) p->RequestStop();
        // A playback whose own thread is here cannot be joined by it.
        auto own = std::stable_partition(retired_.begin(), retired_.end(),
                                         [](const auto& p) { return p->OnThread(); });
        // The partition puts playbacks running on the calling thread first. With A on this thread
        // and B and C elsewhere, own points at B, so B and C move to stopping and A stays in
        // retired_ for a later call.
        stopping.assign(std::make_move_iterator(own), std::make_move_iterator(retired_.end()));
        // The moved-from entries are null now and must go, or the next StopAll would call
        // RequestStop through a null pointer.
        retired_.erase(own, retired_.end());
    }
    // Joined without our locks: the threads deliver their last events meanwhile.
    for (auto& p : stopping) p->Join();
}

// Close comes first: off a playback thread it joins the threads while the sink and window are
// still set, so their last events can be delivered. The destructor runs this too, so it has to
// work with nothing open.
void EngineCore::Shutdown() {
    Close();
    events_.SetSink(nullptr);
    renderer_.SetWindow(nullptr);
}

// Builds the new Media before touching the old playback, so a bad link, a missing file or a
// damaged local AVI leaves the current one running. Once StopAll has run the old playback is gone,
// even if the new one then fails to start.
int EngineCore::Open(const wchar_t* link, MediaTime start) {
    MediaLink parsed;
    if (!ParseMediaLink(link, &parsed)) return kEngineUnsupported;
    // Opening from inside one of our events would have to wait for the very
    // thread delivering it.
    if (OnAnyPlaybackThread()) return kEngineUnsupported;

    std::unique_ptr<Media> media;
    switch (parsed.kind) {
        case MediaLink::kLocalFile: {
            auto file = std::make_unique<FileSource>();
            if (!file->Open(parsed.text)) return kEngineUnsupported;
            auto avi = std::make_unique<AviMedia>(std::move(file), kSourceKindLocalFile);
            // A local file is judged at once: a damaged one is refused here.
            if (avi->Prepare() != ParseResult::kOk) return kEngineUnsupported;
            media = std::move(avi);
            break;
        }
        case MediaLink::kNetworkTask: {
            INetEngine* net = nullptr;
            {
                // The lock is held just long enough to read the player's pointer; the lookup and
                // the source construction below run without it.
                std::lock_guard<std::mutex> lock(mutex_);
                if (net_) net = *net_;
            }
            VexoNetTaskFilePathFn pathOf = FindTaskFilePathExport();
            if (!net || !pathOf) return kEngineUnsupported;
            auto source = std::make_unique<NetTaskSource>(net, ToBytes(parsed.text), pathOf);
            // Prepare is not called here, unlike for a local file, because the header may not have
            // been downloaded yet. Success from Open therefore does not mean that the task holds a
            // playable AVI.
            media = std::make_unique<AviMedia>(std::move(source), kSourceKindNetworkTask);
            break;
        }
        case MediaLink::kLive:
            media = std::make_unique<LiveFeed>(parsed.text);
            break;
    }

    // Held until Open returns, so another thread's Open or Close waits for the complete swap.
    std::lock_guard<std::mutex> serial(openMutex_);
    // The old threads are joined before the new playback exists, since both would use the same
    // renderer_ and sound_. Clearing the picture after the join keeps a late frame from
    // reappearing.
    StopAll(false);
    renderer_.Clear();
    // The services are plain pointers to members of this object, so a playback's thread must have
    // ended before the EngineCore is destroyed.
    auto playback = std::make_shared<Playback>(std::move(media),
                                               PlaybackServices{&renderer_, &events_, &sound_}, start);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Published before Start, so a handler called early from the new thread already finds this
        // playback when it asks for the state or position.
        current_ = playback;
        everOpened_ = true;
    }
    // After a failed start everOpened_ stays true, so GetState then reports stopped rather than
    // nothing.
    if (!playback->Start()) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_.reset();
        return kEngineUnsupported;
    }
    return kEngineOk;
}

// Succeeds even when nothing is open. The path taken depends on the calling thread: a playback
// thread only signals and retires, any other thread also waits for the join.
int EngineCore::Close() {
    if (OnAnyPlaybackThread()) {
        // Closing from inside one of our events: stop now, join later (the
        // next Open, Close or the engine's end, from another thread). Never
        // wait here: another thread may be joining this one right now.
        std::lock_guard<std::mutex> lock(mutex_);
        // The caller may be the thread of a playback that was already retired; the current one is
        // then someone else's and is left running.
        if (current_ && current_->OnThread()) {
            current_->RequestStop();
            retired_.push_back(std::move(current_));
            current_.reset();
        }
        return kEngineOk;
    }
    std::lock_guard<std::mutex> serial(openMutex_);
    StopAll(false);
    renderer_.Clear();
    return kEngineOk;
}

int EngineCore::Play() {
    auto current = Current();
    if (!current) return kEngineUnsupported;
    current->Play();
    return kEngineOk;
}

int EngineCore::Pause() {
    auto current = Current();
    if (!current) return kEngineUnsupported;
    current->Pause();
    return kEngineOk;
}

// Without a current playback the answer depends on history: nothing before the first open, stopped
// after it.
int EngineCore::GetState(int* state) {
    if (!state) return kEngineUnsupported;
    auto current = Current();
    if (current) {
        *state = current->State();
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        *state = everOpened_ ? kPlayStateStopped : kPlayStateNothing;
    }
    return kEngineOk;
}

// With nothing open, the position is set to 0 and the call reports failure.
int EngineCore::GetPosition(MediaTime* position) {
    if (!position) return kEngineUnsupported;
    auto current = Current();
    *position = current ? current->Position() : 0;
    return current ? kEngineOk : kEngineUnsupported;
}

// MediaTime counts 100 ns units, 10,000 to the millisecond, so a position of 15,000,000 is logged
// as 1500.
int EngineCore::SetPosition(MediaTime position) {
    auto current = Current();
    const int result = current && current->media().Seekable() ? kEngineOk : kEngineUnsupported;
    // Logged before the seek starts: the moment the engine was asked, for the seek latency benchmark.
    LogCall("SetPosition", {{"ms", static_cast<int>(position / 10000)}}, result);
    // An ok result implies that current is not null, so no second test is needed.
    if (result == kEngineOk) current->Seek(position);
    return result;
}

// Stricter than SetPosition: a seekable medium whose duration is still 0 answers false here,
// though SetPosition would pass a seek on.
bool EngineCore::CanSeek() {
    auto current = Current();
    return current && current->media().Seekable() && current->media().Duration() > 0;
}

// A duration of 0 counts as failure, so an open medium of unknown length gets the same answer as
// no medium.
int EngineCore::GetDuration(MediaTime* duration) {
    if (!duration) return kEngineUnsupported;
    auto current = Current();
    *duration = current ? current->media().Duration() : 0;
    return *duration > 0 ? kEngineOk : kEngineUnsupported;
}

int EngineCore::SetMute(int mute) {
    sound_.SetMute(mute != 0);
    return kEngineOk;
}

int EngineCore::GetVolume(int* volume) {
    if (!volume) return kEngineUnsupported;
    std::lock_guard<std::mutex> lock(mutex_);
    *volume = volume_;
    return kEngineOk;
}

// Out-of-range values are clamped, not refused: 130 becomes 100 and -5 becomes 0. The stored copy
// is what GetVolume returns, and muting does not change it.
int EngineCore::SetVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        volume_ = volume;
    }
    sound_.SetVolume(volume);
    return kEngineOk;
}

int EngineCore::GetViewFrame(int* mode) {
    if (!mode) return kEngineUnsupported;
    int aspect = 0;
    bool stretch = false;
    renderer_.Aspect(&aspect, &stretch);
    *mode = FrameModeOf(aspect, stretch);
    return kEngineOk;
}

// An unknown aspect is refused before the renderer is touched, so the earlier setting stays in
// force.
int EngineCore::SetAspect(int aspect, int stretch) {
    if (aspect != kAspectDefault && aspect != kAspect4x3 && aspect != kAspect16x9)
        return kEngineUnsupported;
    renderer_.SetAspect(aspect, stretch != 0);
    return kEngineOk;
}

int EngineCore::GetSoundChannel(int* channel) {
    if (!channel) return kEngineUnsupported;
    std::lock_guard<std::mutex> lock(mutex_);
    *channel = channel_;
    return kEngineOk;
}

// The range test relies on kSoundStereo being the lowest and kSoundSurround51 the highest channel
// value. The output level follows the channel: picking left after 5.1 also sets the level back to
// stereo.
int EngineCore::SetSoundChannel(int channel) {
    if (channel < kSoundStereo || channel > kSoundSurround51) return kEngineUnsupported;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channel_ = channel;
        outputLevel_ = channel == kSoundSurround51 ? kOutputLevel51 : kOutputLevelStereo;
    }
    sound_.SetChannel(channel);
    return kEngineOk;
}

// Stereo and 5.1 both read as normal; OutputLevel tells them apart.
int EngineCore::ChannelMode() {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (channel_) {
        case kSoundLeft: return kChannelModeLeft;
        case kSoundRight: return kChannelModeRight;
        case kSoundMixed: return kChannelModeMixed;
        default: return kChannelModeNormal;
    }
}

// Leaves outputLevel_ alone, unlike SetSoundChannel. An unknown mode returns before anything
// changes.
bool EngineCore::SetChannelMode(int mode) {
    int channel;
    switch (mode) {
        case kChannelModeMixed: channel = kSoundMixed; break;
        case kChannelModeNormal: channel = kSoundStereo; break;  // the level may make it 5.1
        case kChannelModeLeft: channel = kSoundLeft; break;
        case kChannelModeRight: channel = kSoundRight; break;
        default: return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channel_ = channel;
    }
    sound_.SetChannel(channel);
    return true;
}

int EngineCore::OutputLevel() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outputLevel_;
}

// With left, right or mixed selected, only the level is stored and the channel stays as it was.
bool EngineCore::SetOutputLevel(int level) {
    if (level != kOutputLevelStereo && level != kOutputLevel51) return false;
    int channel;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outputLevel_ = level;
        // The level chooses between the two ways of playing every channel.
        if (channel_ == kSoundStereo || channel_ == kSoundSurround51)
            channel_ = level == kOutputLevel51 ? kSoundSurround51 : kSoundStereo;
        // Copied under the lock, so sound_ can be called after its release.
        channel = channel_;
    }
    sound_.SetChannel(channel);
    return true;
}

// Nothing is read while the playback is still opening, and both sides must be positive for
// success.
int EngineCore::GetVideoSize(int* width, int* height) {
    if (!width || !height) return kEngineUnsupported;
    *width = *height = 0;
    auto current = Current();
    if (!current || current->State() == kPlayStateOpening) return kEngineUnsupported;
    *width = current->media().Width();
    *height = current->media().Height();
    return *width > 0 && *height > 0 ? kEngineOk : kEngineUnsupported;
}

int EngineCore::GetRate(int* bytesPerSecond) {
    if (!bytesPerSecond) return kEngineUnsupported;
    auto current = Current();
    *bytesPerSecond = current ? current->media().BytesPerSecond() : 0;
    return current ? kEngineOk : kEngineUnsupported;
}

// The picture comes from the renderer, but a playback must be open. The caller's pointer stays
// null unless a block was really produced.
int EngineCore::GetSnapshot(unsigned char** picture, int* size) {
    if (!picture || !size) return kEngineUnsupported;
    *picture = nullptr;
    *size = 0;
    if (!Current()) return kEngineUnsupported;
    unsigned char* block = renderer_.Snapshot(size);
    if (!block) return kEngineUnsupported;
    *picture = block;
    return kEngineOk;
}

int EngineCore::GetBufferPercent(int* percent) {
    if (!percent) return kEngineUnsupported;
    auto current = Current();
    if (!current) {
        *percent = 0;
        return kEngineUnsupported;
    }
    *percent = current->media().BufferPercent(current->Position());
    return kEngineOk;
}

// Succeeds without a selected sound track too; the sound part then keeps its default values.
int EngineCore::GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound) {
    if (!picture || !sound) return kEngineUnsupported;
    *picture = MediaStreamInfo{};
    *sound = MediaStreamInfo{};
    auto current = Current();
    if (!current) return kEngineUnsupported;
    picture->kind = kStreamKindVideo;
    picture->bitsPerSecond = current->media().VideoBitsPerSecond();
    AudioTrack track;
    if (current->SelectedTrack(&track)) {
        sound->kind = kStreamKindAudio;
        // Block align is the bytes per sample across all channels, so 44,100 samples of 4 bytes
        // give 44,100 * 4 * 8 = 1,411,200 bits per second.
        sound->bitsPerSecond = track.format.samplesPerSec * track.format.blockAlign * 8;
    }
    return kEngineOk;
}

int EngineCore::SetVideoWindow(HWND window) {
    renderer_.SetWindow(window);
    return kEngineOk;
}

// Keeps the address of the player's pointer, not the engine it points to, so that variable must
// stay valid while network links can be opened.
int EngineCore::AttachNet(INetEngine** net) {
    if (!net) return kEngineUnsupported;
    // The player's own pointer is read at each open, so an engine restarted
    // behind the same pointer is picked up.
    std::lock_guard<std::mutex> lock(mutex_);
    net_ = net;
    return kEngineOk;
}

int EngineCore::SetEventSink(IVexoCallBack* sink) {
    events_.SetSink(sink);
    return kEngineOk;
}

int EngineCore::RefreshAfterSeek(const RECT* area) {
    renderer_.Repaint(area);
    return kEngineOk;
}

int EngineCore::SelectAudioStream(int streamNumber) {
    auto current = Current();
    const int result = current && current->SelectTrack(streamNumber) ? kEngineOk : kEngineUnsupported;
    LogCall("SelectAudioStream", {{"stream", streamNumber}}, result);
    return result;
}

int EngineCore::Configure(int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    configuration_ = value;
    return kEngineOk;
}

// Enabling sets the flag and leaves the picture as it is; disabling also switches the effect off
// in the renderer.
int EngineCore::EnableEnhance(int enable) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        enhanceEnabled_ = enable != 0;
    }
    if (!enable) renderer_.SetEnhance(false);
    return kEngineOk;
}

bool EngineCore::enhanceEnabled() {
    std::lock_guard<std::mutex> lock(mutex_);
    return enhanceEnabled_;
}

void EngineCore::SetEnhance(bool on) { renderer_.SetEnhance(on); }

int EngineCore::GetSourceKind(int* kind) {
    if (!kind) return kEngineUnsupported;
    auto current = Current();
    *kind = current ? current->media().SourceKind() : 0;
    return current ? kEngineOk : kEngineUnsupported;
}

int EngineCore::IsEnhanceOn() { return renderer_.enhance() ? 1 : 0; }

int EngineCore::Init3D() {
    std::lock_guard<std::mutex> lock(mutex_);
    ready3D_ = true;
    return kEngineOk;
}

// Accepts codes 0 to 22 inclusive and needs no open medium.
bool EngineCore::SetMode3D(int code, float parallax) {
    if (code < 0 || code > 22) return false;
    renderer_.Set3D(code, parallax);
    return true;
}

// Tests the state at the moment of the call only, so the key frame methods below check again for
// themselves.
bool EngineCore::HasOpenMedia(bool needSeek, bool needSound) {
    auto current = Current();
    if (!current) return false;
    if (needSeek && !current->media().Seekable()) return false;
    AudioTrack track;
    if (needSound && !current->SelectedTrack(&track)) return false;
    return true;
}

bool EngineCore::KeyFrames(std::vector<MediaTime>* times, bool* everyFrame) {
    auto current = Current();
    if (!current || !current->media().Seekable()) return false;
    current->media().KeyFrames(times, everyFrame);
    return true;
}

// A negative offset means that there is none for this time; it is still written to the caller's
// variable, but the result is false.
bool EngineCore::KeyFrameOffset(MediaTime time, long long* offset) {
    auto current = Current();
    if (!current || !current->media().Seekable()) return false;
    *offset = current->media().KeyFrameOffset(time);
    return *offset >= 0;
}

}  // namespace vexo::media
