// The play state: every change the engine reports arrives here as
// kMsgPlayStateChanged on the user-interface thread; buffering and the end
// of the media come as engine events.
#include "controller/desktop_player_window.h"
#include "controller/desktop_records.h"
#include "controller/host_messages.h"
#include "controller/status_note_codes.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/text.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_state.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/play_wnd.h"

#include <algorithm>

namespace vexo {

// Runs the play clock, records the state and then lets the matching Enter method bring the window,
// timers and statistics in line. The clock compares the new state with playState_, so it must be
// handled before that is overwritten; it starts on entering the playing state and stops on leaving
// it.
void CVexoCtrlBase::OnPlayStateChange(int state) {
    if (closing_) return;
    const DWORD now = ::GetTickCount();
    if (state == kPlayStatePlaying && playState_ != kPlayStatePlaying) {
        stats_.StartTiming(now);
    } else if (state != kPlayStatePlaying && playState_ == kPlayStatePlaying) {
        stats_.StopTiming(now);
    }
    // EnterPlaying and EnterBuffering need the state before this one to tell a resume or a
    // repeated report from a fresh start.
    previousState_ = playState_;
    playState_ = state;

    switch (state) {
    case kPlayStateNothing:
        downloadComplete_ = 0;
        RefreshPlayWindow();
        break;
    case kPlayStateStopped:
        EnterStopped();
        break;
    case kPlayStatePaused:
        EnterPaused();
        break;
    case kPlayStatePlaying:
        EnterPlaying(previousState_);
        break;
    case kPlayStateBuffering:
        EnterBuffering(previousState_);
        break;
    case kPlayStateFinished:
        EnterFinished();
        break;
    case kPlayStateOpening:
        EnterOpening();
        break;
    default:
        break;
    }
    LayOutAtHostSize();
    if (registered_) instances_.Update(host_, playState_);
}

void CVexoCtrlBase::EnterStopped() {
    stats_.SetBuffering(false);
    const std::string hash = link_.TaskHash();
    if (net_ && !hash.empty()) {
        // Releasing a held download may take the engine a while; the
        // interface does not wait for it.
        INetEngine* net = net_;
        // Releases of earlier stops that have ended are joined here.
        pausedReleases_.erase(std::remove_if(pausedReleases_.begin(), pausedReleases_.end(),
                                             [](Thread& t) {
                                                 // A wait of zero only asks whether the thread has
                                                 // ended, so the join below does not hold up the
                                                 // interface; threads still running stay in the list.
                                                 if (::WaitForSingleObject(t.handle(), 0) != WAIT_OBJECT_0)
                                                     return false;
                                                 t.Join();
                                                 return true;
                                             }),
                              pausedReleases_.end());
        Thread release;
        // The engine pointer and the hash are captured by value, because this method returns while
        // the thread may still be running.
        if (release.Start([net, hash] { return static_cast<DWORD>(net->SetTaskPaused(hash.c_str(), 0)); }))
            pausedReleases_.push_back(std::move(release));
    }
    SendBufferingStatistic(true);
    SendPlayEndStatistic(1);

    playing_ = 0;
    ElementState(L"pause", kSkinStateHide);
    ElementState(L"play", kSkinStateShow);
    ElementState(L"play", kSkinStateEnable);
    KillTimer(kTimerStatus);
    KillTimer(kTimerBufferNote);
    if (!closing_ && play_) play_->ResetPlayWindow();

    PostNote(kNoteNone, 0);
    ElementCommand(L"timetxt_b", kCmdText, ArgFromPointer(L""), 0);
    SetSeekPosition(0.0f);
    ElementState(L"mediaPos", kSkinStateDisable);
    {
        // An empty list is what makes the next EnterPlaying fetch key frames, so those of the
        // stopped item must go.
        std::lock_guard<std::mutex> hold(secondLock_);
        keyFrames_.clear();
    }
    StartTimer(kTimerStopSettle, kTimerStopSettleMs);
    RefreshPlayWindow();

    RefreshKeepAwake();
    // EnterPlaying sets videoShown_ when it announces the start, so the stop is announced only for
    // a start that was.
    if (videoShown_) PostDesktopNotice(kNoticePlayStopped, host_);
    videoShown_ = 0;

    // OnEndOfMedia asked for another round. With the link unchanged, numLoop_ at 2 gives two
    // reopenings, three plays in all; a stop without that request drops the remaining rounds. The
    // open is posted, so it is handled after the rest of this method, including any CancelResolver
    // below.
    if (loopPending_) {
        --numLoop_;
        ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
    } else {
        numLoop_ = 0;
    }
    loopPending_ = 0;
    // A link the page put meanwhile opens now; otherwise the old one's
    // resolver (and its task monitor) ends.
    if (linkSwitchPending_)
        ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
    else
        CancelResolver();
}

void CVexoCtrlBase::EnterPaused() {
    SendBufferingStatistic(false);
    stats_.SetPaused();
    ElementState(L"pause", kSkinStateHide);
    ElementState(L"play", kSkinStateShow);
    PostNote(kNotePaused, 0);
}

// Only a resume from pause skips the full set-up. Playing again after buffering goes through it
// like a first start, with seek bar, desktop notice and window reset.
void CVexoCtrlBase::EnterPlaying(int previous) {
    SendBufferingStatistic(false);
    if (previous != kPlayStatePaused) {
        if (!live_) {
            ElementState(L"mediaPos", kSkinStateEnable);
            MediaTime duration = 0;
            const int seconds = media_ && media_->GetDuration(&duration) == kEngineOk
                                    ? static_cast<int>(duration / 10000000)
                                    : 0;
            // Without a known duration the marks cannot be placed, and the test also keeps the
            // divisions below from dividing by zero.
            if ((skipBegin_ > 0 || skipEnd_ > 0) && seconds > 0) {
                // Both marks are fractions of the whole length: skipping 60 seconds at the start
                // and 120 at the end of 1200 gives 0.05 and 0.9.
                float marks[2] = {static_cast<float>(skipBegin_) / seconds,
                                  static_cast<float>(seconds - skipEnd_) / seconds};
                ElementCommand(L"mediaPos", kCmdShowSkip, 1, 0);
                // The command carries pointers into a local array, which are valid only until this
                // block ends.
                ElementCommand(L"mediaPos", kCmdSetSkip, ArgFromPointer(&marks[0]), ArgFromPointer(&marks[1]));
            } else {
                ElementCommand(L"mediaPos", kCmdShowSkip, 0, 0);
            }
            ElementState(L"pause", kSkinStateEnable);
        } else {
            ElementState(L"mediaPos", kSkinStateDisable);
            ElementState(L"pause", kSkinStateDisable);
        }
    }

    // The playing face of the bar.
    ElementState(L"pause", kSkinStateShow);
    ElementState(L"play", kSkinStateHide);
    // Opening and buffering disabled the button. It is enabled while hidden, because EnterPaused
    // only shows it.
    ElementState(L"play", kSkinStateEnable);
    // Must precede RefreshKeepAwake, which reads it.
    playing_ = 1;
    RefreshPlayWindow();
    PostNote(kNoteNone, 0);

    if (previous != kPlayStatePaused) TellDesktopPlayStarted();
    videoShown_ = VideoShown() ? 1 : 0;
    RefreshKeepAwake();
    if (videoShown_) PostDesktopNotice(kNoticePlayStarted, host_);
    if (previous != kPlayStatePaused && !closing_ && play_) {
        play_->ResetPlayWindow();
        if (linkSwitchPending_) {
            // The new link plays with what the page had set for the old one.
            RefreshVolumeControls();
            media_->SetSoundChannel(soundChannel_);
            linkSwitchPending_ = 0;
            audioMenuEnabled_ = 0;
        }
        ApplyAspectMode();
        // The video window takes the picture's place once there is one.
        play_->ShowVideo(videoShown_ != 0);
    }
    StartTimer(kTimerStatus, kTimerStatusMs);
    bool haveKeyFrames = false;
    {
        // The lock covers only the look at the list and is gone before FetchKeyFrames is called,
        // so the fetch does not run under it. After a pause the list is normally still there and
        // nothing is fetched.
        std::lock_guard<std::mutex> hold(secondLock_);
        haveKeyFrames = !keyFrames_.empty();
    }
    if (!haveKeyFrames) FetchKeyFrames();
}

void CVexoCtrlBase::EnterBuffering(int previous) {
    TakeSeekCause();
    // The engine may report buffering repeatedly; the controls are set on the first report, later
    // ones only update the percentage.
    if (previous != kPlayStateBuffering) {
        ElementState(L"play", kSkinStateDisable);
        ElementState(L"controlbar", kSkinStateEnable);
        RefreshPlayWindow();
        if (!live_) ElementState(L"mediaPos", kSkinStateEnable);
    }
    int percent = 0;
    // A note goes out only when the figure changes. EnterOpening sets the shown value to -1, so
    // even 0 percent is posted for a new item.
    if (media_ && media_->GetBufferPercent(&percent) == kEngineOk && percent != shownBufferPercent_) {
        shownBufferPercent_ = percent;
        PostNote(kNoteBuffering, percent);
    }
}

void CVexoCtrlBase::EnterFinished() {
    if (play_) ::KillTimer(play_->hwnd(), kTimerHeldLeave);
    // Finished is kept as stopped, so a later Play asks for the link to be opened again and the
    // instance list is given the stopped state.
    playState_ = kPlayStateStopped;
}

void CVexoCtrlBase::EnterOpening() {
    shownBufferPercent_ = -1;
    ElementState(L"play", kSkinStateDisable);
    // Seek positions of the item before must not carry over to the one being opened.
    seekRequest_ = -1;
    seekApplied_ = -1;
    PostNote(kNoteConnecting, 0);
    const std::string hash = link_.TaskHash();
    // The hash alone is not enough: a local file also passes through here, and the network engine
    // has no part in opening it.
    if (net_ && link_.NetworkTask() && !hash.empty()) net_->TaskOpening(hash.c_str());
}

void CVexoCtrlBase::OnEndOfMedia() {
    playing_ = 0;
    ElementState(L"pause", kSkinStateHide);
    ElementState(L"play", kSkinStateShow);
    ElementState(L"play", kSkinStateEnable);
    PostNote(kNoteNone, 0);
    // With the hash gone, the stop that follows does not ask the engine to release the download,
    // and a later open does not delete the finished task. The finished item's own copy stays.
    link_.ClearTaskHash();
    ElementCommand(L"timetxt_b", kCmdText, ArgFromPointer(L""), 0);
    SetSeekPosition(0.0f);
    ElementState(L"mediaPos", kSkinStateDisable);
    RefreshPlayWindow();
    if (numLoop_ > 0) {
        // The engine's own stop (state 1) that follows opens the link again.
        loopPending_ = 1;
        return;
    }
    ::PostMessageW(host_, kMsgPlayStateChanged, kPlayStatePlaying, kPlayStateFinished);
}

// A seek the worker applied makes the seek the cause of what follows; the
// worker leaves the mark, the figures belong to this thread.
void CVexoCtrlBase::TakeSeekCause() {
    // Both the buffering state and the buffering event call this, in whichever order they arrive.
    // The exchange reads and clears the mark in one step, so each mark is used once and one set by
    // the worker in between is not lost.
    if (seekCaused_.exchange(0)) stats_.ExpectBuffering(kBufferCauseSeek, seekTick_);
}

void CVexoCtrlBase::OnBufferingStart() {
    const DWORD now = ::GetTickCount();
    // The cause has to be in place before the stretch is started.
    TakeSeekCause();
    stats_.BufferingStarted(now);
    stats_.SetBuffering(true);
    StartTimer(kTimerBufferNote, kTimerBufferNoteMs);
    // The play state can still be playing while the engine buffers, so the clock is stopped here
    // and started again by OnBufferingEnd; waiting does not count as play time.
    if (playState_ == kPlayStatePlaying) stats_.StopTiming(now);
}

void CVexoCtrlBase::OnBufferingEnd(int wParam) {
    SendBufferingStatistic(false);
    stats_.SetBuffering(false);
    StartTimer(kTimerBufferEnded, kTimerBufferEndedMs);
    KillTimer(kTimerBufferNote);
    if (wParam == 0) PostNote(kNoteBuffered, 100);
    if (playState_ == kPlayStatePlaying) stats_.StartTiming(::GetTickCount());
}

// Assumes a picture unless the engine says otherwise: a source kind that cannot be read counts as
// video, and a doubtful one needs a width and height above zero.
bool CVexoCtrlBase::VideoShown() {
    int kind = 0;
    if (!media_) return false;
    if (media_->GetSourceKind(&kind) == kEngineOk) {
        if (kind == kSourceKindNoPicture) return false;
        if (kind == kSourceKindMaybePicture) {
            int width = 0, height = 0;
            return media_->GetVideoSize(&width, &height) == kEngineOk && width > 0 && height > 0;
        }
    }
    return true;
}

// A running desktop player learns what plays, after the network engine
// learned the rate it plays at.
void CVexoCtrlBase::TellDesktopPlayStarted() {
    HWND desktop = FindDesktopPlayerMainWindow();
    if (!desktop || !media_) return;
    const std::string hash = link_.TaskHash();
    int rate = 0;
    media_->GetRate(&rate);
    // The rate is reported in units of 1024, so 2,048,000 goes out as 2000; anything below 1024
    // divides to zero and is not reported.
    if (net_ && !hash.empty() && rate / 1024 > 0) net_->ReportPlayRate(hash.c_str(), rate / 1024);
    const bool network = link_.NetworkTask() && !hash.empty();
    // A network task is named by its hash, anything else by its media URL.
    PlayInfoRecord record = MakePlayInfo(std::wstring(), network ? ToWide(hash) : link_.MediaUrl(), hash);
    media_->GetDuration(&record.duration);
    record.rate = rate;
    media_->GetVideoSize(&record.width, &record.height);
    if (network) record.msSinceAdded = ::GetTickCount() - taskAddedTick_;
    SendDesktopRecord(desktop, kDesktopPlayInfo, &record, sizeof(record));
}

void CVexoCtrlBase::ApplyAspectMode() {
    if (!play_ || !media_) return;
    // aspectMode_ indexes both tables, so it must stay within them; the menu sets 0, 1 or 2.
    play_->ApplyAspect(kFrameModeOfAspect[aspectMode_], cinema_);
    media_->SetAspect(kEngineAspectOf[aspectMode_], cinema_);
}

void CVexoCtrlBase::RefreshKeepAwake() {
    // The argument is negated: Set receives false while something plays. EnterPaused leaves
    // playing_ set, so a pause still counts as playing here, while a stop or the end of the media
    // clears it. The comparison relies on the numeric order of the states.
    keepAwake_.Set(!(playState_ > kPlayStateStopped && playing_));
}

}  // namespace vexo
