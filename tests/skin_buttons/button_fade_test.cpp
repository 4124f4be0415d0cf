// The hover fade of buttons with "auto": the hover frame fades in over the
// fade steps' number of ticks, stays, and fades out again when the mouse
// leaves; what is drawn at each step blends with what lies behind.
#include "skin/buttons/skin_button.h"
#include "skin/command_numbers.h"
#include "skin/skin_state.h"
#include "tests/skin_buttons/button_test_support.h"

#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

int Red(ARGB c) { return static_cast<int>((c >> 16) & 0xFF); }

// Ticks until the button stops asking for repaints; the red channel painted
// at each step (the hover frame is green over a white background, so red
// falls as the frame grows opaque).
std::vector<int> RunFade(ISkin* button, int maxTicks = 100) {
    std::vector<int> reds;
    Canvas canvas(40, 20);
    for (int i = 0; i < maxTicks && button->Tick(); ++i) {
        canvas.Paint(button);
        reds.push_back(Red(canvas.At(10, 8)));
    }
    return reds;
}

TEST_F(ButtonTest, TheHoverFrameFadesInOverTwelveTicksAndOutAgain) {
    ElementPtr e = Make(L"<btn id='fullscreen' image='btn.png' x='0' y='0' width='20' height='16' auto='1'/>");
    auto* button = static_cast<CSkinButton*>(e.get());
    ASSERT_TRUE(e->OnMouseEnter(10, 8));
    EXPECT_EQ(button->AnimationFlags() & (kFadeIn | kFadeHoverPhase | kFadeHoverFrame),
              kFadeIn | kFadeHoverPhase | kFadeHoverFrame);
    Canvas canvas(40, 20);
    canvas.Paint(e.get());
    canvas.Save(L"fade_start");
    EXPECT_NEAR(Red(canvas.At(10, 8)), 204, 3) << "it starts at 20 % opacity";

    std::vector<int> in = RunFade(e.get());
    ASSERT_EQ(in.size(), 12u) << "one repaint per step";
    for (size_t i = 1; i < in.size(); ++i) EXPECT_LT(in[i], in[i - 1]) << "step " << i;
    EXPECT_EQ(button->FadeCounter(), 12u);
    EXPECT_EQ(button->AnimationFlags() & kFadeIn, 0u) << "the fade-in is over";
    canvas.Paint(e.get());
    canvas.Save(L"fade_in_end");
    EXPECT_EQ(canvas.At(10, 8), kHoverFrame) << "the end frame, fully opaque";
    EXPECT_FALSE(e->Tick()) << "nothing more to do while hovered";

    e->OnMouseLeave();
    std::vector<int> out = RunFade(e.get());
    ASSERT_EQ(out.size(), 12u);
    for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(out[i], out[i - 1]) << "step " << i;
    EXPECT_EQ(button->FadeCounter(), 0u);
    EXPECT_EQ(button->AnimationFlags() & (kFadeOut | kFadeHoverFrame), 0u) << "the fade-out is over";
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.At(10, 8), kNormalFrame);
}

TEST_F(ButtonTest, LeavingHalfWayFadesOutFromWhereTheFadeGot) {
    ElementPtr e = Make(L"<btn image='btn.png' x='0' y='0' width='20' height='16' auto='1'/>");
    e->OnMouseEnter(10, 8);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(e->Tick());
    e->OnMouseLeave();
    EXPECT_EQ(RunFade(e.get()).size(), 5u);
    EXPECT_EQ(PaintedAt(e.get(), 10, 8), kNormalFrame);
}

TEST_F(ButtonTest, LeavingAButtonThatNeverFadedInStartsNoFade) {
    ElementPtr e = Make(L"<btn image='btn.png' x='0' y='0' width='20' height='16' auto='1'/>");
    e->SetState(kSkinStateDisable);
    EXPECT_FALSE(e->OnMouseEnter(10, 8)) << "a disabled button does not take the mouse";
    e->SetState(kSkinStateEnable);
    e->OnMouseLeave();
    EXPECT_LE(RunFade(e.get()).size(), 1u) << "at most the repaint of the change";
    // The next visit fades in from the start.
    e->OnMouseEnter(10, 8);
    Canvas canvas(40, 20);
    canvas.Paint(e.get());
    EXPECT_NEAR(Red(canvas.At(10, 8)), 204, 3);
}

TEST_F(ButtonTest, WithoutAutoTheHoverFrameShowsAtOnce) {
    ElementPtr e = Make(L"<btn image='btn.png' x='0' y='0' width='20' height='16'/>");
    e->OnMouseEnter(10, 8);
    EXPECT_EQ(PaintedAt(e.get(), 10, 8), kHoverFrame);
    EXPECT_TRUE(e->Tick()) << "the change is repainted on the next tick";
    EXPECT_FALSE(e->Tick());
}

TEST_F(ButtonTest, AClickDuringTheFadeStillNotifies) {
    ElementPtr e = Make(L"<btn id='play' image='btn.png' x='0' y='0' width='20' height='16' auto='1'/>");
    e->OnMouseEnter(10, 8);
    e->Tick();
    e->Tick();
    e->OnLButtonDown(10, 8);
    e->OnLButtonUp(10, 8);
    std::vector<RecordingOwner::Event> clicks = owner_.Of(CommandNumberOf(L"play"));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].wParam, 0);
    EXPECT_EQ(clicks[0].lParam, 0);
}

}  // namespace
