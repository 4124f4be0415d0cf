// Opening the media URL (message kMsgOpenMedia) and the transport operations.
// A local file is opened by the user-interface thread; a network link goes
// to the link resolver thread, which adds the task and opens it.
#include "controller/host_messages.h"
#include "controller/status_note_codes.h"
#include "controller/ui_wait.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/com.h"
#include "platform/text.h"
#include "services/settings/player_settings.h"
#include "skin/windows/play_wnd.h"

namespace vexo {

namespace {

constexpr DWORD kResolverPollMs = 10;
constexpr DWORD kReadyPollMs = 20;
constexpr int kAddTaskFlag = 1;

bool IsOpenState(int state) { return state != kPlayStateNothing && state != kPlayStateStopped; }

bool AddSucceeded(int result) {
    return result == kEngineOk || result == kNetTaskKnown || result == kNetTaskRunning;
}

}  // namespace

void CVexoCtrlBase::Play() {
    if (closing_ || !EnginesUsable()) return;
    if (!IsOpenState(playState_)) {
        if (autoplay_) ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
        return;
    }
    media_->Play();
}

void CVexoCtrlBase::Pause() {
    if (closing_ || !EnginesUsable()) return;
    media_->Pause();
}

void CVexoCtrlBase::CancelResolver() {
    if (!resolverBusy_) return;
    resolverCancel_ = 1;
    WaitUntilPumpingSent([this] { return resolverBusy_ == 0; }, kResolverPollMs);
    resolver_.Join();
    resolverCancel_ = 0;
}

int CVexoCtrlBase::StartPosition() {
    if (skipBegin_ > 0 && ProcessSettings().SkipCredits() && !live_) return skipBegin_;
    return 0;
}

void CVexoCtrlBase::OpenMediaUrl() {
    if (closing_ || !enginesReady_ || !EnginesUsable()) return;
    int state = 0;
    media_->GetState(&state);
    if (resolverBusy_) state = kPlayStateBuffering;
    const std::wstring url = link_.MediaUrl();
    const std::wstring last = link_.LastOpened();
    if (IsOpenState(state) && url == last) return;

    CancelResolver();
    if (IsOpenState(state)) {
        const std::string hash = link_.TaskHash();
        if (!hash.empty() && ClassifyLink(last) != LinkKind::Live) net_->DeleteTask(hash.c_str());
        media_->Close();
        link_.ClearTaskHash();
    }
    if (numLoop_ > 0 && !url.empty() && !last.empty() && url != last) numLoop_ = 0;
    link_.SetLastOpened(url);
    if (url.empty()) return;

    const LinkKind kind = ClassifyLink(url);
    if (!IsNetworkKind(kind)) {
        link_.SetNetworkTask(false);
        OpenLocalFile(url);
        return;
    }
    link_.SetNetworkTask(true);
    live_ = kind == LinkKind::Live ? 1 : 0;
    if (play_) play_->SetLive(live_ != 0);
    if (kind == LinkKind::Product) {
        link_.ReplaceMediaUrl(url, NormalizeProductLink(url));
    }
    stats_.ExpectBuffering(kBufferCauseFirstOpen, ::GetTickCount());
    resolverBusy_ = 1;
    if (!resolver_.Start([this] { return ResolverThread(); })) resolverBusy_ = 0;
}

void CVexoCtrlBase::OpenLocalFile(const std::wstring& path) {
    live_ = 0;
    if (play_) play_->SetLive(false);
    if (IsOpenablePath(path)) {
        const int start = StartPosition();
        if (media_->Open(path.c_str(), 0, static_cast<MediaTime>(start) * 10000000) != kEngineOk)
            PostNote(kNoteOpenFailed, 0);
    }
    StartTimer(kTimerStatus, kTimerStatusMs);
}

DWORD CVexoCtrlBase::ResolverThread() {
    ComScope com;
    while (!enginesReady_ && !resolverCancel_) ::Sleep(kReadyPollMs);
    DWORD result = 0;
    if (!resolverCancel_ && media_ && net_) result = AddAndOpenTask();
    resolverBusy_ = 0;
    return result;
}

DWORD CVexoCtrlBase::AddAndOpenTask() {
    const std::wstring link = link_.MediaUrl();
    const std::wstring page = link_.PageUrl();
    const bool live = ClassifyLink(link) == LinkKind::Live;
    char hash[kTaskHashLength + 1] = {};
    int added = live ? net_->AddLiveTask(ToBytes(link).c_str(), hash, kAddTaskFlag)
                     : net_->AddTask(ToBytes(link).c_str(), hash, ToBytes(page).c_str(), kAddTaskFlag);
    if (resolverCancel_) return 0;
    if (!AddSucceeded(added)) {
        PostNote(kNoteAddFailed, added == kNetAddRefused || added == kNetAddUnavailable ? added : kAddFailedOther);
        return 0;
    }
    if (!link_.SetTaskHash(hash, sizeof(hash))) {
        PostNote(kNoteAddFailed, kAddFailedOther);
        return 0;
    }
    link_.SetFinishedItem(link_.TaskHash());
    const MediaTime start = live ? 0 : static_cast<MediaTime>(StartPosition()) * 10000000;
    if (media_->Open(TaskOpenText(link_.TaskHash(), live).c_str(), 0, start) != kEngineOk)
        PostNote(kNoteOpenFailed, 0);
    return 1;
}

}  // namespace vexo
