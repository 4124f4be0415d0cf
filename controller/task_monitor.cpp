// The task monitor: while a network task plays, the link resolver thread
// reads the task's piece map and information every two seconds, hands the
// download map to the seek bar and notices when the task is complete.
#include "controller/links/download_map.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "services/settings/player_settings.h"
#include "skin/sliders/skin_play_slider.h"

#include <algorithm>
#include <cstring>

namespace vexo {

namespace {

constexpr DWORD kMonitorPeriodMs = 2000;
constexpr DWORD kCancelPollMs = 20;
constexpr int kNotReadyRestart = 3;  // "not ready" answers in a row that restart the engine
// The largest piece map asked for; an engine asking for more is not followed.
constexpr int kMaxPieceMapBytes = 4 << 20;

// In other states only the piece map is skipped; MonitorTask still asks for the task's
// information.
bool MonitoredState(int state) {
    return state == kPlayStatePaused || state == kPlayStatePlaying || state == kPlayStateBuffering;
}

}  // namespace

// Works once per controller, as a nonzero mapSlots_ ends it. Modes of 1920x1080 and 1024x768 give
// 1920 slots; if no mode is listed, the current screen width serves.
void CVexoCtrlBase::RecordMapSlots() {
    if (mapSlots_ != 0) return;
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    unsigned largest = 0;
    for (DWORD i = 0; ::EnumDisplaySettingsW(nullptr, i, &mode); ++i)
        largest = std::max<unsigned>(largest, std::max(mode.dmPelsWidth, mode.dmPelsHeight));
    mapSlots_ = largest ? largest : static_cast<unsigned>(::GetSystemMetrics(SM_CXSCREEN));
}

// Sleeps in slices so that a cancel is noticed after about 20 ms: a wait of 2000 ms is 100 slices.
// The last check catches a cancel that came during the final slice.
bool CVexoCtrlBase::WaitCancelled(DWORD ms) {
    for (DWORD waited = 0; waited < ms; waited += kCancelPollMs) {
        if (resolverCancel_) return true;
        ::Sleep(kCancelPollMs);
    }
    return resolverCancel_ != 0;
}

// Runs until the resolver is cancelled or ReadPieceMap returns false. The wait comes first, so the
// task is first looked at one period after the call.
void CVexoCtrlBase::MonitorTask() {
    int notReady = 0;
    while (!WaitCancelled(kMonitorPeriodMs)) {
        const std::string hash = link_.TaskHash();
        if (hash.empty()) continue;
        if (MonitoredState(playState_) && !ReadPieceMap(hash)) return;
        TaskInfo info = {};
        const int result = net_->GetTaskInfo(hash.c_str(), &info);
        if (result == kNetNotReady) {
            // Three such answers in a row, about six seconds apart from first wait to restart,
            // start the engine again; a different answer in between sets the count back to zero.
            if (++notReady >= kNotReadyRestart) {
                net_->Start();
                notReady = 0;
            }
            continue;
        }
        notReady = 0;
        if (result != kEngineOk) continue;
        OnTaskInfo(hash, info);
    }
}

// False only for a result below kNetPieceMapStopBelow, which ends the monitor. Other failures
// return true and leave the stored map as it was, to be tried again in the next round.
bool CVexoCtrlBase::ReadPieceMap(const std::string& hash) {
    std::vector<unsigned char> buffer(PieceMapBufferSize(1024));
    // Goes in as the buffer's capacity and comes back as the size needed or, on success, the size
    // of the data.
    int size = static_cast<int>(buffer.size());
    int result = net_->GetPieceMap(hash.c_str(), buffer.data(), &size);
    // The needed size may change between two calls, hence several tries. A size that does not grow
    // the buffer, or exceeds the limit, gives up for this round.
    for (int tries = 0; result == kNetBufferTooSmall && tries < 4; ++tries) {
        if (size <= static_cast<int>(buffer.size()) || size > kMaxPieceMapBytes) return true;
        buffer.resize(static_cast<size_t>(size));
        result = net_->GetPieceMap(hash.c_str(), buffer.data(), &size);
    }
    if (result == kNetNotReady || result == kNetBufferTooSmall) return true;
    if (result < kNetPieceMapStopBelow) return false;
    if (result != kEngineOk || size < static_cast<int>(sizeof(PieceMapHeader))) return true;

    PieceMapHeader head;
    std::memcpy(&head, buffer.data(), sizeof(head));
    const size_t bitBytes = PieceMapBitBytes(head.pieceCount);
    // The piece count comes from the answer itself, so the bits it implies must fit in the
    // returned size before they are copied.
    if (head.pieceCount == 0 || sizeof(head) + bitBytes > static_cast<size_t>(size)) return true;

    PieceBits map;
    map.pieceSize = head.pieceSize;
    map.pieceCount = head.pieceCount;
    map.bits.assign(buffer.begin() + sizeof(head), buffer.begin() + static_cast<long>(sizeof(head) + bitBytes));

    KeyFrameIndex index;
    {
        // Held only for the copy: FetchKeyFrameIndex takes the same lock, which is not recursive,
        // and would deadlock if called inside this block.
        std::lock_guard<std::mutex> hold(secondLock_);
        index = keyFrameIndex_;
    }
    if (!KeyFrameIndexPresent(index)) {
        FetchKeyFrameIndex();
        std::lock_guard<std::mutex> hold(secondLock_);
        index = keyFrameIndex_;
    }
    MediaTime duration = 0;
    if (media_) media_->GetDuration(&duration);

    SliderMap slider;
    {
        std::lock_guard<std::mutex> hold(firstLock_);
        // Piece times belong to one division into pieces; when the count changes they are dropped
        // and built anew below, once the key-frame index is there.
        if (map.pieceCount != pieceMap_.pieceCount) pieceTimes_.clear();
        pieceMap_ = map;
        if (KeyFrameIndexPresent(index) && !PieceTimeTableBuilt(pieceTimes_))
            pieceTimes_ = BuildPieceTimeTable(index, pieceMap_, duration);
        // Made under the lock because it reads the shared map and times; the seek bar then gets
        // this local result after the lock is released.
        slider = MapForSlider(index, pieceTimes_, pieceMap_, duration, mapSlots_);
    }
    // The seek bar's map takes its own lock; it may be set from here.
    if (mediaPos_ && slider.count > 0)
        mediaPos_->SetDownloadMap(slider.bits.data(), static_cast<int>(slider.count),
                                  static_cast<int>(slider.bits.size()), 0, 0);
    return true;
}

void CVexoCtrlBase::OnTaskInfo(const std::string& hash, const TaskInfo& info) {
    taskMode_ = TaskModeSetsFlag(info.mode) ? 1 : 0;
    // Without the zero test, a task whose size is not yet known would count as complete, since 0
    // equals 0.
    if (info.totalSize != 0 && info.totalSize == info.downloadedSize) {
        downloadComplete_ = 1;
        if (!prefetchDone_) {
            // Set before the call, so the rounds that follow do not add the next episode again,
            // even when adding it failed.
            prefetchDone_ = 1;
            PrefetchNextEpisode();
        }
    }
    EngineFlags flags = {};
    if (info.kind == kTaskKindSingleFile && net_->GetEngineFlags(&flags) == kEngineOk &&
        (flags.flags & kEngineFlagAnnounceOpening))
        net_->TaskOpening(hash.c_str());
}

void CVexoCtrlBase::PrefetchNextEpisode() {
    const std::wstring next = link_.NextEpisode();
    if (next.empty()) return;
    // Runs once per open, so the warning does too.
    if (KeywordBlocked(next)) {
        PostKeywordWarning(IDS_LINK_BLOCKED);
        return;
    }
    const std::wstring nextPage = link_.NextWebPage();
    const std::wstring referrer = nextPage.empty() ? link_.PageUrl() : nextPage;
    char hash[kTaskHashLength + 1] = {};
    if (net_->AddTask(ToBytes(next).c_str(), hash, ToBytes(referrer).c_str(), 1) == kEngineOk)
        link_.SetSecondTaskHash(hash, sizeof(hash));
}

// Pairs each key-frame time with its offset. Each early return leaves keyFrameIndex_ as it was, so
// ReadPieceMap asks again in a later round. The caller must not hold secondLock_.
void CVexoCtrlBase::FetchKeyFrameIndex() {
    if (!media_) return;
    std::vector<MediaTime> times;
    {
        std::lock_guard<std::mutex> hold(secondLock_);
        times = keyFrames_;
    }
    if (times.empty()) {
        FetchKeyFrames();
        std::lock_guard<std::mutex> hold(secondLock_);
        times = keyFrames_;
    }
    if (times.empty()) return;
    IKeyFrameOffsets* offsets = nullptr;
    if (media_->QueryFeature(media_, &IID_IKeyFrameOffsets, reinterpret_cast<void**>(&offsets)) != kEngineOk ||
        !offsets)
        return;
    KeyFrameIndex index;
    index.times = times;
    index.offsets.resize(times.size());
    const HRESULT hr = offsets->GetKeyFrameOffsets(&TIME_FORMAT_MEDIA_TIME, static_cast<UINT>(times.size()),
                                                   times.data(), index.offsets.data());
    // Released before the result is tested, so the failing path gives the reference back too.
    offsets->Release();
    if (FAILED(hr)) return;
    // The engine was called without the lock; the finished index is stored in one step, so readers
    // do not see times without their offsets.
    std::lock_guard<std::mutex> hold(secondLock_);
    keyFrameIndex_ = std::move(index);
}

}  // namespace vexo
