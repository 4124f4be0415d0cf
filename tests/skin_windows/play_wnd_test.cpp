// The play window over the default skin with a stand-in engine: where the
// picture goes, what a click does, when the bars come and go, the cursor,
// and what the video window passes on.
#include "tests/skin_windows/fake_media_engine.h"
#include "tests/skin_windows/player_tree.h"

#include "skin/skin_arg.h"
#include "skin/skin_message.h"
#include "skin/windows/monitor_rect.h"
#include "skin/windows/picture_fit.h"
#include "skin/windows/play_window_ids.h"

using namespace vexo;
using namespace vexo::test;

namespace {

// Each test gets a fresh tree, engine and settings. Tests drive the window by sending it messages
// and timer ticks, then read the requests its owner recorded.
class PlayWindow : public PlayerWindowTest {
protected:
    // The base class registers the window classes, so it has to run before the skin is loaded. The
    // owner is cleared last, so that requests made during loading are not counted by a test.
    void SetUp() override {
        PlayerWindowTest::SetUp();
        // The control bar takes 40 of the 808 rows, which leaves 768.
        ASSERT_TRUE(tree_.LoadDefault(1024, 808));  // a 1024 x 768 play area
        play_ = tree_.play();
        ASSERT_NE(play_, nullptr);
        play_->SetEngine(&engine_);
        // The window is handed a pointer, so a test can change settings_ later and the next
        // message sees the new value.
        play_->SetSettings(&settings_);
        tree_.owner().Clear();
    }
    // SendMessage returns only after the window procedure has run, so a test can check the effects
    // on the next line.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(play_->hwnd(), message, wParam, lParam);
    }
    // Ticks are sent by hand, so the tests need not wait for real time to pass.
    void Tick(unsigned timer) { Send(WM_TIMER, timer); }
    int Requests(int code, int value) { return tree_.owner().PlayWindowRequests(code, value); }
    // The video element's layout values: its margins.
    SkinLayoutSpec VideoSpec() { return tree_.video()->GetLayoutSpec(); }

    PlayerTree tree_;
    FakeMediaEngine engine_;
    PlayWindowSettings settings_;
    // Belongs to tree_; it must not be used after the tree is gone.
    CPlayWnd* play_ = nullptr;
};

// At height 1080 the 4:3 picture is 1440 wide, leaving (1920 - 1440) / 2 = 240 on each side. In
// the layout values x is the left margin and width the right one, while the element's Rect holds
// the resulting size.
TEST_F(PlayWindow, AFourByThreePictureInAFullHdAreaGetsSideMargins) {
    PlayerTree wide;
    ASSERT_TRUE(wide.LoadDefault(1920, 1120));  // a 1920 x 1080 play area
    wide.play()->SetEngine(&engine_);
    engine_.videoWidth = 640;
    engine_.videoHeight = 480;
    EXPECT_EQ(wide.play()->ApplyAspect(kFrameKeepRatio, 0), 1);
    SkinLayoutSpec layoutRule = wide.video()->GetLayoutSpec();
    EXPECT_FLOAT_EQ(layoutRule.x, 240);
    EXPECT_FLOAT_EQ(layoutRule.width, 240);
    EXPECT_FLOAT_EQ(layoutRule.y, 0);
    EXPECT_FLOAT_EQ(layoutRule.height, 1.0f);
    EXPECT_EQ(wide.video()->Rect(), (SkinRect{240, 0, 1440, 1080}));
}

// Full screen is set first because cinema has no effect in a window. The picture keeps 640 x 480,
// so it starts at (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
TEST_F(PlayWindow, CinemaFourByThreeInFullScreenKeepsThePictureSizeCentred) {
    play_->SetFullScreen(true);
    ASSERT_EQ(play_->ApplyAspect(kFrame4x3, 1), 1);
    EXPECT_EQ(tree_.video()->Rect(), (SkinRect{192, 144, 640, 480}));
    EXPECT_EQ(play_->FrameMode(), kFrame4x3);
}

// The call still returns 1, so the result does not tell a caller whether the picture moved; the
// kept mode does.
TEST_F(PlayWindow, CinemaInAWindowChangesNothingAndKeepsTheMode) {
    ASSERT_EQ(play_->ApplyAspect(kFrame16x9, 0), 1);
    const SkinRect before = tree_.video()->Rect();
    EXPECT_EQ(play_->ApplyAspect(kFrame4x3, 1), 1);
    EXPECT_EQ(tree_.video()->Rect(), before);
    EXPECT_EQ(play_->FrameMode(), kFrame16x9);
}

// A 16:9 fit in 1024 x 768 is 576 high and would put a top margin of 96 in y, so an unchanged y
// shows that nothing was applied.
TEST_F(PlayWindow, NoPictureSizeOrNoEngineLeavesTheVideoAlone) {
    const SkinLayoutSpec before = VideoSpec();
    engine_.videoWidth = 0;
    play_->ApplyAspect(kFrame16x9, 0);
    EXPECT_FLOAT_EQ(VideoSpec().y, before.y);
    play_->SetEngine(nullptr);
    // The width is valid again, so the missing engine is the only reason left to do nothing.
    engine_.videoWidth = 640;
    play_->ApplyAspect(kFrame16x9, 0);
    EXPECT_FLOAT_EQ(VideoSpec().y, before.y);
}

// No timer tick is sent, so the pause must come from the button message itself. The owner is told
// of the click as well. Pause leaves the engine in state 2, which makes the second click play.
TEST_F(PlayWindow, AClickPausesAtOnceWithoutThePauseAd) {
    settings_.clickPause = 1;
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(engine_.pauses, 1);
    EXPECT_EQ(Requests(kPlayReqClicked, 0), 1);
    // And a second click plays again.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.plays, 1);
}

// With pauseAd set, the click only arms kTimerClickPause and the tick carries out the toggle.
TEST_F(PlayWindow, WithThePauseAdTheClickWaitsAndADoubleClickCancelsIt) {
    settings_.clickPause = 1;
    settings_.pauseAd = 1;
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.pauses, 0) << "waits for the double-click time";
    Tick(kTimerClickPause);
    EXPECT_EQ(engine_.pauses, 1);

    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON);
    // The engine is paused by now, so a toggle that was not cancelled would show up as a play, not
    // as a second pause.
    Tick(kTimerClickPause);
    EXPECT_EQ(engine_.plays, 0) << "a double click is full screen, not pause";
    EXPECT_EQ(Requests(kPlayReqDoubleClick, 0), 1);
}

// A right click uses up exactly one following left click; the one after that pauses again.
TEST_F(PlayWindow, NoClickPauseOnALiveStreamOrRightAfterARightClick) {
    settings_.clickPause = 1;
    play_->SetLive(true);
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.pauses, 0);
    play_->SetLive(false);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(Requests(kPlayReqRightUp, 0), 1);
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.pauses, 0) << "the first click after a right click";
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.pauses, 1);
}

TEST_F(PlayWindow, AnUnreadableStateTogglesNothing) {
    settings_.clickPause = 1;
    // The fake still writes 3 to the state, so only a check of the return code prevents a pause
    // here.
    engine_.stateResult = 1;
    Send(WM_LBUTTONDOWN, MK_LBUTTON);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(engine_.pauses + engine_.plays, 0);
}

// The first move after expiry sets the countdown to 5 and asks for the bars. Four ticks leave them
// alone and the fifth asks to hide them.
TEST_F(PlayWindow, BarsShowOnTheFirstMoveAfterExpiryAndHideFiveTicksLater) {
    // Expire the countdown the window starts with.
    Tick(kTimerIdle);
    ASSERT_LT(play_->IdleCountdown(), 0);
    tree_.owner().Clear();
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    // The position differs from the first move, so this is a real second move and not a repeat of
    // the same place.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_EQ(Requests(kPlayReqBars, 1), 1) << "a running countdown is not restarted";
    EXPECT_EQ(play_->IdleCountdown(), 5);
    for (int i = 0; i < 4; ++i) Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 0);
    Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1);
}

// Eight ticks are more than the countdown of 5, so the hide falls due during the hold. It is put
// off, not lost: the next tick after the release sends it, and later ticks do not repeat it.
TEST_F(PlayWindow, HeldBarsStayUntilTheFirstTickAfterTheHoldEnds) {
    Tick(kTimerIdle);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    play_->SetBarsHeld(true);
    for (int i = 0; i < 8; ++i) Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 0);
    play_->SetBarsHeld(false);
    Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1);
    Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1) << "only once";
}

// The state of a hold belongs to each window. Here the first window still owes a hide when the
// second gets its ticks, and only the first one's own tick may pay it.
TEST_F(PlayWindow, OneWindowsHoldDoesNotHideAnothersBars) {
    PlayerTree other;
    ASSERT_TRUE(other.LoadDefault(640, 360));
    CPlayWnd* second = other.play();
    second->SetEngine(&engine_);
    // The first window's hold ends after expiry; the second never held.
    Tick(kTimerIdle);
    play_->SetBarsHeld(true);
    Tick(kTimerIdle);
    play_->SetBarsHeld(false);
    ::SendMessageW(second->hwnd(), WM_TIMER, kTimerIdle, 0);
    ::SendMessageW(second->hwnd(), WM_TIMER, kTimerIdle, 0);
    EXPECT_EQ(other.owner().PlayWindowRequests(kPlayReqBars, 0), 0);
    Tick(kTimerIdle);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1);
}

// The owner's answer decides, not the engine: the engine reports 3 throughout, yet the bar stays
// hidden while playState is 1.
TEST_F(PlayWindow, TheFullScreenBarShowsWhileTheOwnerReportsPlaying) {
    HWND bar = tree_.registry().Find(L"fbar1")->hwnd();
    tree_.owner().playState = 1;
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    EXPECT_FALSE(::IsWindowVisible(bar));
    tree_.owner().playState = 3;
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(301, 300));
    EXPECT_TRUE(::IsWindowVisible(bar));
    // The pointer is away from the bar: the next bar tick hides it.
    ::SetCursorPos(600, 600);
    // A sent tick carries no coordinates, so the real pointer has to be moved before it.
    Tick(kTimerFullBar);
    EXPECT_FALSE(::IsWindowVisible(bar));
}

// speedUp picks which of the two buttons is visible: speed_shut when it is 1, speed_open when it
// is 0. The other must be hidden in both cases.
TEST_F(PlayWindow, TheSpeedButtonThatShowsSetsTheFullScreenBarsWidth) {
    ISkin* bar = tree_.root().FindChild(L"fbar1");
    settings_.speedUp = 1;
    play_->FitSpeedBar();
    EXPECT_TRUE(tree_.root().FindChild(L"speed_shut")->IsVisible());
    EXPECT_FALSE(tree_.root().FindChild(L"speed_open")->IsVisible());
    EXPECT_EQ(AsSkinCtrl(bar)->Rect().width, 162);
    settings_.speedUp = 0;
    play_->FitSpeedBar();
    EXPECT_TRUE(tree_.root().FindChild(L"speed_open")->IsVisible());
    EXPECT_FALSE(tree_.root().FindChild(L"speed_shut")->IsVisible());
}

TEST_F(PlayWindow, FullScreenHidesTheCursorAndGivesItBackWhenFullScreenEnds) {
    // ShowCursor returns the counter after changing it, so raising it and subtracting 1 reads the
    // current value. The ShowCursor(FALSE) that follows undoes the raise; without it later
    // readings would be off by one.
    const int start = ::ShowCursor(TRUE) - 1;
    ::ShowCursor(FALSE);
    play_->SetFullScreen(true);
    ::SetCursorPos(500, 300);
    tree_.owner().keepCursor = 1;
    Tick(kTimerCursor);
    EXPECT_TRUE(play_->CursorShown()) << "the owner asked to keep it";
    tree_.owner().keepCursor = 0;
    Tick(kTimerCursor);
    EXPECT_FALSE(play_->CursorShown());
    // The counter is system state beyond CursorShown's own flag, so both are checked: hiding has
    // to lower it by exactly one.
    EXPECT_EQ(::ShowCursor(TRUE) - 1, start - 1);
    ::ShowCursor(FALSE);
    play_->SetFullScreen(false);
    EXPECT_TRUE(play_->CursorShown());
    EXPECT_EQ(::ShowCursor(TRUE) - 1, start);
    ::ShowCursor(FALSE);
}

// The cursor counter outlives the window, so a window destroyed while hiding the cursor has to
// raise it again. A second hide must not lower it further, or one raise at the end would not
// restore it.
TEST_F(PlayWindow, AWindowThatGoesGivesTheCursorBack) {
    const int start = ::ShowCursor(TRUE) - 1;
    ::ShowCursor(FALSE);
    {
        PlayerTree other;
        ASSERT_TRUE(other.LoadDefault(640, 360));
        other.play()->ShowMouseCursor(false);
        other.play()->ShowMouseCursor(false);  // once only
        EXPECT_EQ(::ShowCursor(TRUE) - 1, start - 1);
        ::ShowCursor(FALSE);
    }
    EXPECT_EQ(::ShowCursor(TRUE) - 1, start);
    ::ShowCursor(FALSE);
}

// The saved value is returned whatever the message's parameters are. For kCmdSpeedOpen the owner
// receives wParam 1 although 0 came in, while lParam passes unchanged.
TEST_F(PlayWindow, AnswersTheAdCodeAndPassesSpeedOpenAsPressed) {
    play_->SetSavedProcedure(0x1234);
    EXPECT_EQ(Send(kMsgSavedProcedure, 7, 9), 0x1234);
    EXPECT_EQ(play_->OnEngineEvent(kSkinMsgGetWindow, 0, 0), ArgFromPointer(play_->hwnd()));
    play_->OnEngineEvent(kCmdSpeedOpen, 0, 5);
    auto seen = tree_.owner().Of(kCmdSpeedOpen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, 1);
    EXPECT_EQ(seen[0].lParam, 5);
}

// Returning 1 for SC_MONITORPOWER handles the command, so the display stays on. In state 2 it goes
// on to the default handling instead.
TEST_F(PlayWindow, SystemCommandsKeepTheMonitorOnOnlyWhilePlaying) {
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MONITORPOWER, 2), 1);
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU, 0), 0) << "swallowed";
    engine_.state = 2;
    EXPECT_NE(Send(WM_SYSCOMMAND, SC_MONITORPOWER, 2), 1) << "paused: the system decides";
}

// The play window asks the owner for the state when a move reaches it, so the count of
// kPlayAskState tells whether the video window passed the move on.
TEST_F(PlayWindow, TheVideoWindowPassesTheMouseOnAndAMoveOnlyOnce) {
    CVideoWnd* video = tree_.video();
    ASSERT_EQ(video->PlayWindow(), play_->hwnd());
    HWND v = video->hwnd();
    ::SendMessageW(v, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Requests(kPlayReqDoubleClick, 0), 1);
    ::SendMessageW(v, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Requests(kPlayReqRightUp, 0), 1);
    Tick(kTimerIdle);  // expire the countdown
    ::SendMessageW(v, WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
    // Drops what the first move caused, so that the counts below belong to the repeated and the
    // changed position alone.
    tree_.owner().Clear();
    ::SendMessageW(v, WM_MOUSEMOVE, 0, MAKELPARAM(40, 40));
    EXPECT_EQ(tree_.owner().Count(kPlayAskState), 0) << "the same place is not passed on twice";
    ::SendMessageW(v, WM_MOUSEMOVE, 0, MAKELPARAM(41, 40));
    EXPECT_EQ(tree_.owner().Count(kPlayAskState), 1);
}

// The engine counts each repaint it is asked for, so the unchanged count in state 1 shows that the
// video window itself made the check.
TEST_F(PlayWindow, TheVideoWindowAsksTheEngineToRepaintOnlyWhenSomethingIsOpen) {
    tree_.video()->SetPlayWindow(play_->hwnd(), &engine_);
    tree_.video()->Render();
    EXPECT_EQ(engine_.repaints, 1);
    engine_.state = 1;
    tree_.video()->Render();
    EXPECT_EQ(engine_.repaints, 1);
}

// Starting from -1 proves that both values are written. With nothing open they are set to 0, not
// left as they were.
TEST_F(PlayWindow, GetVideoAreaNeedsAnOpenMedia) {
    int w = -1, h = -1;
    play_->GetVideoArea(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    engine_.state = 1;
    play_->GetVideoArea(w, h);
    EXPECT_EQ(w + h, 0);
}

}  // namespace

namespace {

// Pixels of the play window's back buffer that are not black, every 4th.
int LitInBuffer(CPlayWnd* play) {
    int lit = 0;
    const SkinRect r = play->Rect();
    // Sampling every 4th row and column reads one pixel in 16, which is 256 * 192 samples for the
    // 1024 x 768 area. The mask drops the top byte, so only colour counts as lit.
    for (int y = 0; y < r.height; y += 4)
        for (int x = 0; x < r.width; x += 4)
            if ((PixelOf(play->BackBuffer(), x, y) & 0xFFFFFF) != 0) ++lit;
    return lit;
}

// With no engine there is no media to show. Points near two opposite corners must be black, so a
// logo stretched over the area would fail.
TEST_F(PlayWindow, NothingOpenShowsTheLogoCentredOnBlack) {
    play_->SetEngine(nullptr);
    play_->SetInstallDir(BuiltInstallDir());
    play_->Render();
    ASSERT_NE(play_->BackBuffer(), nullptr);
    EXPECT_GT(LitInBuffer(play_), 20);
    EXPECT_EQ(PixelOf(play_->BackBuffer(), 2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelOf(play_->BackBuffer(), 1020, 765) & 0xFFFFFF, 0u);
}

TEST_F(PlayWindow, WithoutALogoFileThePlayAreaIsPlainBlack) {
    play_->SetEngine(nullptr);
    TempDir empty;
    // The folder exists but holds no logo, so the drawing has to go on without one.
    play_->SetInstallDir(empty.path());
    play_->Render();
    ASSERT_NE(play_->BackBuffer(), nullptr);
    EXPECT_EQ(LitInBuffer(play_), 0);
}

}  // namespace

namespace {

// WM_MOUSELEAVE carries no position, so the pointer itself is moved first: y 20 keeps the bars and
// y 500 hides them. The host window is at the screen's origin, so screen and client positions
// agree.
TEST_F(PlayWindow, LeavingBelowTheTopBandHidesTheBarsUnlessTheyAreHeld) {
    ::SetCursorPos(100, 20);  // through the top band: the bars stay
    Send(WM_MOUSELEAVE);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 0);
    ::SetCursorPos(100, 500);
    Send(WM_MOUSELEAVE);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1);

    play_->SetBarsHeld(true);
    Send(WM_MOUSELEAVE);
    // A leave during a hold is remembered: this timer asks nothing while the hold lasts and sends
    // the hide on its first tick after the release.
    Tick(kTimerHeldLeave);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 1) << "held";
    play_->SetBarsHeld(false);
    Tick(kTimerHeldLeave);
    EXPECT_EQ(Requests(kPlayReqBars, 0), 2);
}

// On a monitor whose bottom is 1080, row 1031 is in the zone and row 1030 is not. The message's
// own y is 1 or 2, near the top, so the answer must come from the real pointer against the
// monitor.
TEST_F(PlayWindow, InFullScreenTheBottomZoneIsFortyNinePixelsOfTheMonitor) {
    play_->SetFullScreen(true);
    RECT monitor = GetMonitorRect(play_->hwnd());
    ASSERT_GT(monitor.bottom, 100);
    ::SetCursorPos(200, monitor.bottom - 49);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(200, 1));
    EXPECT_EQ(Requests(kPlayReqFullScreenMove, 1), 1);
    ::SetCursorPos(200, monitor.bottom - 50);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(200, 2));
    EXPECT_EQ(Requests(kPlayReqFullScreenMove, 0), 1);
    EXPECT_EQ(Requests(kPlayReqBars, 1), 0) << "windowed bars are not asked for in full screen";
}

}  // namespace

namespace {

// A child control that records what comes back to it.
class RecordingControl : public WindowImpl {
public:
    // The window must not outlive the object that handles its messages.
    ~RecordingControl() override {
        if (hwnd()) DestroyWindow();
    }
    std::vector<UINT> seen;

protected:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result) override {
        // Ordinary messages, among them those sent while the window is created, have to get their
        // default handling; only reflected ones are recorded.
        if (message < kReflectBase) return false;
        seen.push_back(message);
        // An unusual value, so that the sender can tell this answer from a default 0 after it has
        // come back through the play window.
        result = 77;
        return true;
    }
};

TEST_F(PlayWindow, NotificationsOfChildControlsGoBackToThem) {
    // Declared before the control and so destroyed after it: the window is gone before its class
    // is given up.
    WindowClassUse controlClass;
    WindowClassSpec classInfo;
    classInfo.name = L"VexoRecordingControl";
    classInfo.procedure = &WindowImpl::StaticProcedure;
    ASSERT_TRUE(controlClass.Acquire(classInfo));
    RecordingControl control;
    RECT rc = {0, 0, 10, 10};
    ASSERT_TRUE(control.Create(L"VexoRecordingControl", play_->hwnd(), WS_CHILD, 0, &rc, nullptr, 300));
    EXPECT_EQ(Send(WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(control.hwnd())), 77);
    // WM_NOTIFY names its sender in the header, WM_COMMAND in lParam; the play window must find
    // the control either way.
    NMHDR header = {control.hwnd(), 300, 0};
    EXPECT_EQ(Send(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&header)), 77);
    ASSERT_EQ(control.seen.size(), 2u);
    EXPECT_EQ(control.seen[0], kReflectBase + WM_COMMAND);
    EXPECT_EQ(control.seen[1], kReflectBase + WM_NOTIFY);
    // The owner hears nothing of them.
    EXPECT_EQ(tree_.owner().Count(kSkinMsgChildCommand), 0);
}

}  // namespace
