// Seeking: the seek worker thread applies the latest requested position, so
// that of several quick seeks the last one wins and the user-interface
// thread never waits for the engine to seek; the key-frame table lets a
// seek land on a picture the engine can start from.
#include "controller/host_messages.h"
#include "controller/key_frame_snap.h"
#include "controller/vexo_ctrl_base.h"
#include "controller/ui_wait.h"
#include "platform/com.h"

#include <algorithm>

namespace vexo {

namespace {

constexpr DWORD kSeekSettleMs = 110;
constexpr UINT kMsgTagPanelRefresh = 2;  // wParam of kMsgTagPanel after a seek
// A key frame this close to the target is taken instead of it.
constexpr MediaTime kKeyFrameReach = 150000000;
// The table gains an entry near the end when the last key frame is this far
// from it, so a seek to the last seconds does not fall back to that frame.
constexpr MediaTime kTailGap = 14999999;
constexpr MediaTime kTailBack = 9000000;

}  // namespace

bool CVexoCtrlBase::StartSeekWorker() {
    seekEvent_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!seekEvent_) return false;
    seekRun_ = 1;
    return seekWorker_.Start([this] { return SeekWorkerThread(); });
}

void CVexoCtrlBase::StopSeekWorker() {
    seekRun_ = 0;
    if (seekEvent_) ::SetEvent(seekEvent_.get());
    if (seekWorker_.Running()) WaitPumpingSent(seekWorker_.handle());
    seekWorker_.Join();
    seekEvent_.reset();
}

DWORD CVexoCtrlBase::SeekWorkerThread() {
    ComScope com;
    for (;;) {
        ::WaitForSingleObject(seekEvent_.get(), INFINITE);
        if (!seekRun_) return 0;
        // Reset before the request is read: a request (or the stop) that
        // comes while this one is applied sets the event again and is seen.
        ::ResetEvent(seekEvent_.get());
        for (MediaTime request; (request = seekRequest_.load()) != seekApplied_.load();) {
            const std::string hash = link_.TaskHash();
            if (net_ && link_.NetworkTask() && !downloadComplete_ && !hash.empty() && !taskMode_)
                net_->SetPlayingTask(hash.c_str(), 0);
            seekApplied_ = request;
            seekTick_ = ::GetTickCount();
            seekCaused_ = 1;
            if (media_) {
                media_->SetPosition(request);
                media_->RefreshAfterSeek(nullptr);
            }
            ::Sleep(kSeekSettleMs);
        }
        if (seekApplied_ == 0) {
            seekRequest_ = -1;
            seekApplied_ = -1;
        }
        ::PostMessageW(host_, kMsgTagPanel, kMsgTagPanelRefresh, 0);
        // A buffering from now on is the seek's; the interface thread owns
        // the figures and takes the mark when the engine starts buffering.
        seekTick_ = ::GetTickCount();
        seekCaused_ = 1;
    }
}

void CVexoCtrlBase::RequestSeek(MediaTime position) {
    seekRequest_ = position;
    if (seekEvent_) ::SetEvent(seekEvent_.get());
}

void CVexoCtrlBase::FetchKeyFrames() {
    if (!media_) return;
    IKeyFrameInfo* info = nullptr;
    if (media_->QueryFeature(media_, &IID_IKeyFrameInfo, reinterpret_cast<void**>(&info)) != kEngineOk ||
        !info)
        return;
    std::vector<MediaTime> frames;
    UINT count = 0;
    if (info->GetKeyFrameCount(count) == S_OK && count > 0) {
        frames.resize(count);
        UINT got = count;
        if (FAILED(info->GetKeyFrames(&TIME_FORMAT_MEDIA_TIME, frames.data(), got))) got = 0;
        frames.resize(std::min(got, count));
    }
    info->Release();
    MediaTime duration = 0;
    if (!frames.empty() && media_->GetDuration(&duration) == kEngineOk && duration - frames.back() > kTailGap)
        frames.push_back(duration >= kTailBack ? duration - kTailBack : frames.back());
    std::lock_guard<std::mutex> hold(secondLock_);
    keyFrames_ = std::move(frames);
}

MediaTime SnapToKeyFrame(const std::vector<MediaTime>& frames, MediaTime target, double fraction) {
    if (frames.size() < 2) return target;
    const size_t last = frames.size() - 1;
    double start = static_cast<double>(last) * fraction;
    size_t i = start <= 0 ? 0 : std::min(last, static_cast<size_t>(start));
    while (i > 0 && frames[i] > target) --i;
    while (i < last && frames[i] < target) ++i;
    const MediaTime next = frames[i];
    const MediaTime prev = i > 0 ? frames[i - 1] : frames[i];
    const MediaTime chosen = target - prev <= next - target ? prev : next;
    const MediaTime distance = chosen > target ? chosen - target : target - chosen;
    return distance < kKeyFrameReach ? chosen : target;
}

bool FractionDownloaded(const unsigned char* bits, unsigned pieceCount, double fraction) {
    if (!bits || pieceCount == 0 || !(fraction >= 0.0)) return false;
    const double at = static_cast<double>(pieceCount) * fraction;
    if (at >= static_cast<double>(pieceCount)) return false;
    const unsigned i = static_cast<unsigned>(at);
    const double half = at + 0.5;
    if (half >= static_cast<double>(pieceCount)) return false;
    const unsigned j = static_cast<unsigned>(half);
    return PieceMapHasPiece(bits, i) && (j == i || PieceMapHasPiece(bits, j));
}

}  // namespace vexo
