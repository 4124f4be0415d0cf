// The seek bar and the slider under a real mouse, through a real skin window:
// what the owner hears (command numbers, codes, positions) while the user
// enters, presses, drags and releases, on the track, the thumb and the skip
// marks, and what disabling, a resize mid-drag and the position reports do.
#include "skin/skin_arg.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/slider_notify.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <algorithm>
#include <cmath>

using namespace vexo;
using namespace vexo::test;

namespace {

// A 200 x 16 seek bar at (20, 30); the thumb strip has 10-pixel frames, so
// the thumb travels 190 pixels and position 0 is at x 25.
const wchar_t kSeekBar[] =
    L"<subview id='w' width='300' height='100' bgcolor='FF000080'>"
    L"  <playslider id='mediaPos' x='20' y='30' width='200' height='16' image0='thumb.png' image1='track.png'"
    L"   image2='pend.png' image3='down.png' image4='pbody.png' image5='skip.png'/>"
    L"</subview>";

int FloatArg(const float& v) { return ArgFromPointer(&v); }

class SeekBarMouse : public SliderWindowTest {
protected:
    void BuildBar(const std::wstring& xml = kSeekBar) {
        Build(xml);
        bar_ = Find<CSkinPlaySlider>(L"mediaPos");
        ASSERT_NE(bar_, nullptr);
    }
    void SetPos(float v) { bar_->DoCommand(L"SetPos", 0, FloatArg(v)); }
    std::vector<int> Codes() { return CodesOf(L"mediaPos"); }
    std::vector<float> Positions() {
        std::vector<float> p;
        for (const SliderEvent& e : EventsOf(L"mediaPos"))
            if (!std::isnan(e.position)) p.push_back(e.position);
        return p;
    }
    CSkinPlaySlider* bar_ = nullptr;
};

TEST_F(SeekBarMouse, ADragReportsThePressEveryMoveAndTheRelease) {
    BuildBar();
    MoveTo(100, 38);
    Press(120, 38);    // (120 - 25) / 190
    DragTo(139, 38);   // (139 - 25) / 190
    DragTo(139, 38);   // no move: no report
    DragTo(400, 38);   // past the end, and out of the window
    DragTo(450, 38);   // the end is reported again
    DragTo(-50, 38);
    Release(260, 80);  // outside the bar
    EXPECT_EQ(Codes(), (std::vector<int>{kSliderEnter, kSliderPress, kSliderDrag, kSliderDrag, kSliderDrag,
                                         kSliderDrag, kSliderRelease, kSliderLeave}));
    EXPECT_TRUE(FractionsNear(Positions(), {0.5f, 0.6f, 1.0f, 1.0f, 0.0f, 0.0f}));
    std::vector<SliderEvent> events = EventsOf(L"mediaPos");
    // The pointer is the bar's own, live position: 0.5 when pressed, 0 now.
    EXPECT_EQ(*PointerFromArg<const float>(events[1].value), bar_->Position());
    EXPECT_FLOAT_EQ(bar_->Position(), 0.0f);
    EXPECT_FALSE(bar_->IsPressed());
    EXPECT_EQ(owner_.Count(kMsgSeekBarMouse), 0) << "no reports unless asked for";
}

TEST_F(SeekBarMouse, AReleaseBackInsideTheBarIsNoLeave) {
    BuildBar();
    MoveTo(100, 38);
    Press(120, 38);
    DragTo(100, 90);  // off the bar
    Release(100, 38);
    MoveTo(101, 38);
    EXPECT_EQ(Codes(), (std::vector<int>{kSliderEnter, kSliderPress, kSliderDrag, kSliderRelease, kSliderEnter}));
}

TEST_F(SeekBarMouse, DraggingTheThumbKeepsThePointWhereItWasTaken) {
    BuildBar();
    SetPos(0.5f);  // the thumb covers 115..124, its centre is 120
    MoveTo(122, 38);
    Press(122, 38);   // two pixels right of the centre
    DragTo(141, 38);  // the centre follows to 139: (139 - 25) / 190
    Release(141, 38);
    EXPECT_TRUE(FractionsNear(Positions(), {0.5f, 0.6f, 0.6f}))
        << "a press on the thumb keeps the position";
}

TEST_F(SeekBarMouse, HoverFollowsTheMouseAndIgnoresTheBarsMargins) {
    BuildBar();
    MoveTo(100, 38);
    struct Case {
        int x;
        float hover;
    } cases[] = {{120, 0.5f}, {25, 0.0f}, {21, 0.0f}, {215, 1.0f}, {219, 1.0f}, {44, 0.1f}};
    for (const Case& c : cases) {
        MoveTo(c.x, 38);
        EXPECT_NEAR(bar_->HoverPosition(), c.hover, 1e-5) << c.x;
    }
}

TEST_F(SeekBarMouse, AStepSliderMovesByItsStepPerClick) {
    Build(L"<subview width='300' height='100'>"
          L"  <slider id='2t3d_lider' x='20' y='30' width='200' height='16' image0='thumb.png'"
          L"   isStepMoveStyle='1' fStepMoveLen='5'/>"
          L"</subview>");
    auto* slider = Find<CSkinSlider>(L"2t3d_lider");
    ASSERT_NE(slider, nullptr);
    MoveTo(218, 38);
    for (int i = 0; i < 25; ++i) {  // the far right, again and again
        Press(218, 38);
        Release(218, 38);
    }
    EXPECT_FLOAT_EQ(slider->Position(), 1.0f) << "stops at the end";
    Press(30, 38);  // left of the thumb
    DragTo(60, 38); // a drag that began on the track does not move a step slider
    Release(60, 38);
    EXPECT_FLOAT_EQ(slider->Position(), 0.95f);

    std::vector<float> presses;
    for (const SliderEvent& e : EventsOf(L"2t3d_lider"))
        if (e.code == kSliderPress) presses.push_back(e.position);
    ASSERT_EQ(presses.size(), 26u);
    EXPECT_NEAR(presses[0], 0.05f, 1e-5);
    EXPECT_NEAR(presses[9], 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(presses[19], 1.0f);
    EXPECT_FLOAT_EQ(presses[24], 1.0f);
    const std::vector<int> codes = CodesOf(L"2t3d_lider");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kSliderDrag), 0);
}

TEST_F(SeekBarMouse, ABarThatCannotSeekOnlyTellsOfHover) {
    BuildBar();
    bar_->DoCommand(L"CanSeek", 0, 0);
    MoveTo(100, 38);
    Press(120, 38);
    EXPECT_FALSE(bar_->IsPressed());
    DragTo(150, 38);
    Release(150, 38);
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{kSliderEnter, kSliderLeave}));
    EXPECT_FLOAT_EQ(bar_->Position(), 0.0f);
}

TEST_F(SeekBarMouse, SkipMarksTakeTheMouseThemselves) {
    BuildBar();
    bar_->DoCommand(L"ShowSkip", 1, 0);
    const float start = 0.25f, end = 0.75f;  // marks at 70..73 and 170..173
    bar_->DoCommand(L"SetSkip", FloatArg(start), FloatArg(end));
    MoveTo(71, 38);
    MoveTo(72, 38);
    MoveTo(100, 38);  // on the track between them: nothing to tell
    MoveTo(171, 38);
    Press(171, 38);
    DragTo(190, 38);
    Release(171, 38);
    std::vector<std::pair<int, int>> seen;
    for (const SliderEvent& e : EventsOf(L"mediaPos")) seen.emplace_back(e.code, e.value);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{kSkipMarkEnter, kSkipMarkStart},
                                                      {kSkipMarkMove, kSkipMarkStart},
                                                      {kSkipMarkMove, kSkipMarkEnd},
                                                      {kSkipMarkPress, kSkipMarkEnd},
                                                      {kSkipMarkRelease, 0}}));
    EXPECT_FLOAT_EQ(bar_->Position(), 0.0f) << "a mark is no seek";

    // Marks at the very ends are none.
    const float zero = 0.0f, one = 1.0f;
    bar_->DoCommand(L"SetSkip", FloatArg(zero), FloatArg(one));
    Send(WM_MOUSELEAVE, 0, 0);
    ClearEvents();
    MoveTo(21, 38);
    MoveTo(218, 38);
    EXPECT_EQ(Codes(), (std::vector<int>{kSliderEnter}));
}

TEST_F(SeekBarMouse, DisablingTheBarEndsAPress) {
    BuildBar();
    MoveTo(100, 38);
    Press(120, 38);
    bar_->SetState(kSkinStateDisable);  // the media stopped mid-drag
    EXPECT_FALSE(bar_->IsPressed());
    DragTo(150, 38);
    Release(150, 38);
    Press(130, 38);  // a disabled bar takes no press
    Release(130, 38);
    bar_->SetState(kSkinStateEnable);
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{kSliderEnter, kSliderPress, kSliderLeave}))
        << "the leave is told: the bar is no longer pressed";
    EXPECT_NEAR(bar_->Position(), 0.5f, 1e-5);
}

TEST_F(SeekBarMouse, AResizeDuringADragMeasuresTheRestOnTheNewSize) {
    // The window takes its parent's width; the bar keeps margins of 20 and 80.
    BuildBar(L"<subview width='1' height='100' bgcolor='FF000080'>"
             L"  <playslider id='mediaPos' x='20' y='30' width='-80' height='16' image0='thumb.png'/>"
             L"</subview>");
    ASSERT_EQ(bar_->Rect().width, 300);
    MoveTo(100, 38);
    Press(170, 38);  // (170 - 25) / 290
    window_->Layout(250, 300);
    ASSERT_EQ(bar_->Rect().width, 150);
    DragTo(130, 38);  // (130 - 25) / 140
    Release(130, 38);
    EXPECT_TRUE(FractionsNear(Positions(), {0.5f, 0.75f, 0.75f}));
    // The thumb is drawn where the smaller bar puts it, 20 + 140 * 0.75, and
    // hovered: the mouse was released on it.
    Rendered();
    EXPECT_EQ(Probe(20 + 105 + 5, 38), kThumbHover);
    EXPECT_EQ(Probe(20 + 105 - 1, 38), kWindowBg);
}

TEST_F(SeekBarMouse, PositionReportsWhileTheControllerAsks) {
    BuildBar();
    // Painting reports reach the owner from the painting thread: the
    // animation thread is kept out (it never waits for the lock).
    CriticalSectionLock hold(window_->Lock());
    bar_->SetPositionReporting(true);
    MoveTo(100, 38);
    MoveTo(101, 39);
    Send(WM_MOUSELEAVE, 0, 0);
    std::vector<RecordingOwner::Event> moves = owner_.Of(kMsgSeekBarMouse);
    ASSERT_EQ(moves.size(), 2u) << "the enter itself is no move";
    EXPECT_EQ(std::make_pair(moves[0].wParam, moves[0].lParam), std::make_pair(101, 39));
    EXPECT_EQ(std::make_pair(moves[1].wParam, moves[1].lParam), std::make_pair(-9999, -9999));

    // The owner may draw onto the bar while it is painted, under the thumb.
    hook_ = [](const RecordingOwner::Event& e) {
        if (e.code != kMsgSeekBarPaint) return;
        GdipBrush white = MakeSolidBrush(0xFFFFFFFF);
        gp::GdipFillRectangleI(PointerFromArg<Gdiplus::GpGraphics>(e.wParam), white.get(), 0, 0, 200, 16);
    };
    Gdiplus::GpBitmap* back = Rendered();
    EXPECT_EQ(owner_.Count(kMsgSeekBarPaint), 1);
    EXPECT_EQ(PixelOf(back, 20 + 100, 38), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(back, 20 + 5, 38), kThumbNormal) << "the thumb comes after the owner's drawing";
    EXPECT_EQ(PixelOf(back, 10, 38), kWindowBg) << "only the bar is the owner's to draw on";

    bar_->SetPositionReporting(false);
    owner_.Clear();
    Rendered();
    MoveTo(100, 38);
    MoveTo(101, 38);
    EXPECT_EQ(owner_.Count(kMsgSeekBarPaint), 0);
    EXPECT_EQ(owner_.Count(kMsgSeekBarMouse), 0);
}

}  // namespace
