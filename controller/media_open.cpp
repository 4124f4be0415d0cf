// Opening the media URL (message kMsgOpenMedia) and the transport operations.
// A local file is opened by the user-interface thread; a network link goes
// to the link resolver thread, which adds the task and opens it.
#include "controller/desktop_player_window.h"
#include "controller/desktop_records.h"
#include "controller/host_messages.h"
#include "controller/links/display_name.h"
#include "controller/links/external_link.h"
#include "controller/links/external_link_settings.h"
#include "controller/links/image_task.h"
#include "controller/links/live_link.h"
#include "controller/links/task_list.h"
#include "controller/links/torrent_file.h"
#include "controller/process_state.h"
#include "controller/status_note_codes.h"
#include "controller/ui_wait.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/com.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "services/settings/install_folders.h"
#include "services/settings/player_settings.h"
#include "skin/windows/play_wnd.h"

#include <algorithm>
#include <cstring>

namespace vexo {

namespace {

constexpr DWORD kResolverPollMs = 10;
constexpr DWORD kReadyPollMs = 20;
constexpr int kAddTaskFlag = 1;

// Opening, buffering, paused and finished count as open too, not just playing.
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

// Ends the resolver thread and returns once it is gone. The cancel flag is lowered only after the
// join: earlier, the old thread could miss it; left up, the next resolver would start out
// cancelled.
void CVexoCtrlBase::CancelResolver() {
    if (!resolverBusy_) return;
    resolverCancel_ = 1;
    WaitUntilPumpingSent([this] { return resolverBusy_ == 0; }, kResolverPollMs);
    resolver_.Join();
    resolverCancel_ = 0;
}

// The result is in seconds; callers multiply it by 10,000,000 for the engine, so 90 becomes
// 900,000,000.
int CVexoCtrlBase::StartPosition() {
    if (skipBegin_ > 0 && ProcessSettings().SkipCredits() && !live_) return skipBegin_;
    return 0;
}

void CVexoCtrlBase::OpenMediaUrl() {
    if (closing_ || !enginesReady_ || !EnginesUsable()) return;
    int state = 0;
    media_->GetState(&state);
    // A busy resolver may not have opened anything in the engine yet. Counting it as buffering
    // makes a repeated request for the same link return below, and makes a different link go
    // through the full clean-up.
    if (resolverBusy_) state = kPlayStateBuffering;
    const std::wstring url = link_.MediaUrl();
    const std::wstring last = link_.LastOpened();
    if (IsOpenState(state) && url == last) return;

    // The resolver must be gone before the task hash is read, since it can still store a hash and
    // open the engine.
    CancelResolver();
    if (IsOpenState(state)) {
        const std::string hash = link_.TaskHash();
        // The kind is taken from the last opened link, because the media URL may already be the
        // new one.
        if (!hash.empty() && ClassifyLink(last) != LinkKind::Live) net_->DeleteTask(hash.c_str());
        media_->Close();
        link_.ClearTaskHash();
    }
    // The loop count belongs to the link it was set for and does not carry over to another one.
    if (numLoop_ > 0 && !url.empty() && !last.empty() && url != last) numLoop_ = 0;
    link_.SetLastOpened(url);
    // An empty link ends here, after the old one was closed; this is how a cleared link stops
    // playback.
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
    // Set before the thread starts, because the thread clears it as its last step. Set afterwards,
    // it could overwrite that clearing, and CancelResolver would wait for a thread that has
    // already ended.
    resolverBusy_ = 1;
    if (!resolver_.Start([this] { return ResolverThread(); })) resolverBusy_ = 0;
}

void CVexoCtrlBase::OpenLocalFile(const std::wstring& path) {
    live_ = 0;
    if (play_) play_->SetLive(false);
    if (IsOpenablePath(path)) {
        const int start = StartPosition();
        // The cast comes before the multiplication, as 300 seconds times 10,000,000 would already
        // overflow a 32-bit int.
        if (media_->Open(path.c_str(), 0, static_cast<MediaTime>(start) * 10000000) != kEngineOk)
            PostNote(kNoteOpenFailed, 0);
    }
    StartTimer(kTimerStatus, kTimerStatusMs);
}

DWORD CVexoCtrlBase::ResolverThread() {
    ComScope com;
    while (!enginesReady_ && !resolverCancel_) ::Sleep(kReadyPollMs);
    DWORD result = 0;
    // The engine pointers are looked at only after the wait for enginesReady_; a cancel during
    // that wait skips everything down to the clearing of the busy flag.
    if (!resolverCancel_ && media_ && net_ && playAllowed_) {
        RecordMapSlots();
        std::wstring working;
        if (ResolveLink(&working)) {
            if (KeywordBlocked(working))
                PostKeywordWarning(IDS_LINK_BLOCKED);
            else
                result = AddAndOpenTask(working);
        }
    }
    // CancelResolver waits for this. AddAndOpenTask runs MonitorTask on this same thread, so the
    // resolver counts as busy for as long as the task is monitored, not just while it is being
    // added.
    resolverBusy_ = 0;
    return result;
}

// The link the network engine is given: a file of the browser's cache
// becomes the product link of its task, an external link the link its
// service names. The engine gets the link in its own letter case (servers
// are case-sensitive); letters are folded only to tell kinds apart.
bool CVexoCtrlBase::ResolveLink(std::wstring* working) {
    const std::wstring url = link_.MediaUrl();
    const std::wstring cached = CachedImageLink(url, ModuleFolder(OwnModule()));
    // If the page has put a new link since url was read, the replacement is refused and the line
    // below picks up the new link instead of the cached one.
    if (!cached.empty() && link_.ReplaceMediaUrl(url, cached)) link_.SetResolvedKind(kResolvedFromImage);
    *working = link_.MediaUrl();
    if (ClassifyLink(*working) == LinkKind::External) {
        const std::wstring external = *working;
        const ExternalLinkAnswer answer =
            ResolveExternalLink(external, LoadExternalLinkSettings(HKEY_LOCAL_MACHINE), installFolder_);
        *working = answer.link;
        if (!answer.link.empty()) {
            // The page address is saved as the source before it is replaced two lines down. When
            // the service names no page, the old address is emptied, since it belonged to the
            // external link.
            link_.SetExternalSource(external, link_.PageUrl());
            link_.ReplaceMediaUrl(external, answer.link);
            link_.SetPageUrl(answer.page ? *answer.page : std::wstring());
        } else if (answer.page) {
            link_.SetPageUrl(*answer.page);
        }
        // Only the working copy is shortened; the media URL keeps the link as the service gave it.
        if (ClassifyLink(*working) == LinkKind::Product) *working = NormalizeProductLink(*working);
    }
    return !resolverCancel_;
}

DWORD CVexoCtrlBase::AddAndOpenTask(const std::wstring& working) {
    const LinkKind kind = ClassifyLink(working);
    const bool live = kind == LinkKind::Live;
    if (live && cafeTerminal_) {
        ::MessageBoxW(nullptr, L"\u6620\u65CB\u7F51\u5427\u7248\u7248\u6682\u4E0D\u652F\u6301\u76F4\u64AD\uFF0C\u8BF7\u4F7F\u7528\u6620\u65CB\u6807\u51C6\u7248\u3002",
                      L"\u63D0\u793A", MB_OK);
        return 0;
    }
    const int added = AddNetworkTask(working, live, kind == LinkKind::Torrent);
    // Adding may have overlapped a cancel. The new task's hash is then already in link_, where
    // OpenMediaUrl, which counted the busy resolver as buffering, finds it and deletes the task
    // unless the last link was live.
    if (resolverCancel_) return 0;
    if (!AddSucceeded(added)) {
        // Refused and unavailable keep their own codes in the note; other failures share one code.
        PostNote(kNoteAddFailed, added == kNetAddRefused || added == kNetAddUnavailable ? added : kAddFailedOther);
        return 0;
    }
    // The prefetched task belonged to the item before this one, so prefetching starts afresh.
    link_.ClearSecondTaskHash();
    prefetchDone_ = 0;
    const MediaTime start = live ? 0 : static_cast<MediaTime>(StartPosition()) * 10000000;
    if (media_->Open(TaskOpenText(link_.TaskHash(), live).c_str(), 0, start) != kEngineOk)
        PostNote(kNoteOpenFailed, 0);
    PostDesktopNotice(kNoticeTaskOpened, host_);
    ListTask();
    if (!live) MonitorTask();
    return 1;
}

// Adds the task for the working link; the engine's result (0, -16 and -17
// are success, and the task hash is then known).
int CVexoCtrlBase::AddNetworkTask(const std::wstring& working, bool live, bool torrent) {
    char hash[kTaskHashLength + 1] = {};
    if (torrent) {
        wchar_t temp[MAX_PATH] = {};
        const DWORD n = ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns the needed size when the buffer is too small, so a result of
        // MAX_PATH or more means temp holds no path.
        if (n == 0 || n >= MAX_PATH) return kAddFailedOther;
        // The torrent file is deleted when this goes, whatever happened.
        TorrentLinkTask task = AddTorrentLink(*net_, working, temp);
        if (!task.task.added) return kAddFailedOther;
        link_.SetFinishedItem(task.task.finishedItem);
        // The size includes the terminator, which IsTaskHash expects right after the hash; a
        // shorter or longer hash is refused.
        return link_.SetTaskHash(task.task.taskHash.c_str(), task.task.taskHash.size() + 1) ? kEngineOk
                                                                                         : kAddFailedOther;
    }
    int result;
    if (live) {
        const LiveLinkParts parts = ParseLiveLink(working);
        // A live link brings its own hash, while AddTask below fills the buffer. At most
        // kTaskHashLength bytes are copied into the zeroed buffer, so its last byte stays the
        // terminator.
        std::memcpy(hash, parts.hash.data(), std::min<size_t>(parts.hash.size(), kTaskHashLength));
        result = net_->AddLiveTask(ToBytes(parts.channel).c_str(), hash, kAddTaskFlag);
    } else {
        result = net_->AddTask(ToBytes(working).c_str(), hash, ToBytes(link_.PageUrl()).c_str(), kAddTaskFlag);
    }
    if (!AddSucceeded(result)) return result;
    // Without a usable hash the task could not be opened by TaskOpenText, so even an accepted add
    // counts as failed.
    if (!link_.SetTaskHash(hash, sizeof(hash))) return kAddFailedOther;
    taskAddedTick_ = ::GetTickCount();
    // A separate copy, because OnEndOfMedia clears the task hash before the stop that reports the
    // end of play.
    link_.SetFinishedItem(link_.TaskHash());
    return result;
}

// The task goes into the task list the desktop player shares; when the
// desktop player runs it is told of the task instead and keeps its list.
void CVexoCtrlBase::ListTask() {
    const std::string hash = link_.TaskHash();
    if (HWND desktop = FindDesktopPlayerMainWindow()) {
        PlayInfoRecord record = MakePlayInfo(link_.PageUrl(), link_.MediaUrl(), hash);
        record.msSinceAdded = ::GetTickCount() - taskAddedTick_;
        SendDesktopRecord(desktop, kDesktopPlayInfo, &record, sizeof(record));
        return;
    }
    TaskInfo info = {};
    // The list entry is built from the engine's own task information, so a task it cannot describe
    // is not listed.
    if (hash.empty() || net_->GetTaskInfo(hash.c_str(), &info) != kEngineOk) return;
    const TaskListRecord record =
        MakeTaskListRecord(info, hash, link_.PageUrl(), DisplayName(link_.MediaUrl()));
    AddTaskToList(ProcessSettings().DataFolder(), record, taskDataMutex_.get());
}

}  // namespace vexo
