// Step buttons: a held button repeats, faster after the first ticks, until
// it is released; one button steps at a time, and its timer goes with it.
// The repeat runs on thread timers, so the tests pump messages while they
// wait, and count ticks rather than time them.
#include "skin/buttons/skin_button_step.h"
#include "skin/command_numbers.h"
#include "skin/skin_state.h"
#include "tests/skin_buttons/button_test_support.h"

using namespace vexo;
using namespace vexo::test;

namespace {

class StepButtonTest : public ButtonTest {
protected:
    int Count(int number, int code) {
        int n = 0;
        // Counts by code alone; the value sent along is ignored.
        for (const auto& e : owner_.Of(number)) n += e.wParam == code;
        return n;
    }
};

TEST_F(StepButtonTest, HeldItRepeatsFasterAndFasterUntilItIsReleased) {
    SkinWindowHarness harness(owner_);
    ASSERT_TRUE(harness.ok());
    harness.Build(L"<subview width='200' height='60'>"
                  L"<step_btn id='part_next' image='btn.png' x='10' y='10' width='20' height='16'/></subview>");
    const int number = CommandNumberOf(L"part_next");
    auto* button = harness.Find<CSkinButton_Step>(L"part_next");
    harness.MoveTo(20, 15);
    harness.Press(20, 15);
    EXPECT_EQ(Count(number, kButtonEnter), 1) << "the press is reported at once";
    // The stepping button, the interval and the tick count are static: one set shared by all step
    // buttons.
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), button);
    EXPECT_EQ(CSkinButton_Step::RepeatInterval(), kStepFirstDelayMs);

    ASSERT_TRUE(WaitUntil([] { return CSkinButton_Step::RepeatTicks() >= 1; }));
    EXPECT_EQ(CSkinButton_Step::RepeatInterval(), kStepRepeatMs);
    // After 1 tick the first delay has given way to the normal repeat; by 11 the fast one is in
    // force. The waits use >= because several ticks may pass between two looks at the count.
    ASSERT_TRUE(WaitUntil([] { return CSkinButton_Step::RepeatTicks() >= 11; }));
    EXPECT_EQ(CSkinButton_Step::RepeatInterval(), kStepFastRepeatMs);
    ASSERT_TRUE(WaitUntil([] { return CSkinButton_Step::RepeatTicks() >= 14; }));
    // Both sides are read without pumping messages in between, so no tick can slip in and upset
    // the equality.
    EXPECT_EQ(Count(number, kButtonPress), CSkinButton_Step::RepeatTicks()) << "every tick is reported";

    harness.Release(20, 15);
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), nullptr);
    EXPECT_EQ(Count(number, kButtonClick), 1) << "released over it: a click too";
    const int repeats = Count(number, kButtonPress);
    // This wait is meant to time out: a true result would mean that a tick arrived within the 300
    // ms.
    EXPECT_FALSE(WaitUntil([&] { return Count(number, kButtonPress) != repeats; }, 300)) << "no tick after the release";
    EXPECT_EQ(Count(number, kButtonEnter), 1);
}

TEST_F(StepButtonTest, ASecondButtonTakesTheRepeatOverAndATimerDiesWithItsButton) {
    ElementPtr back = Make(L"<step_btn id='part_prev' image='btn.png' x='0' y='0' width='20' height='16'/>");
    ElementPtr next = Make(L"<step_btn id='part_next' image='btn.png' x='30' y='0' width='20' height='16'/>");
    const int backNumber = CommandNumberOf(L"part_prev"), nextNumber = CommandNumberOf(L"part_next");
    // No window is involved: the handlers are called directly, at column 10 of each button, which
    // is opaque in the mask. The first button is not released before the second is pressed.
    ASSERT_TRUE(back->OnLButtonDown(10, 8));
    ASSERT_TRUE(next->OnLButtonDown(40, 8));
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), next.get());
    // Waiting for ticks of the second button gives the first one time to show up if it were still
    // stepping.
    ASSERT_TRUE(WaitUntil([&] { return Count(nextNumber, kButtonPress) >= 2; }));
    EXPECT_EQ(Count(backNumber, kButtonPress), 0) << "the first button stopped stepping";

    // The button goes while it is held: its timer goes with it.
    next.reset();
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), nullptr);
    owner_.Clear();
    EXPECT_FALSE(WaitUntil([&] { return !owner_.events.empty(); }, 300));
}

TEST_F(StepButtonTest, APressTheButtonDoesNotTakeDoesNotRepeat) {
    ElementPtr e = Make(L"<step_btn id='part_next' image='btn.png' x='0' y='0' width='20' height='16'/>");
    e->SetState(kSkinStateDisable);
    EXPECT_FALSE(e->OnLButtonDown(10, 8));
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), nullptr);
    EXPECT_EQ(Count(CommandNumberOf(L"part_next"), kButtonEnter), 0);
    e->SetState(kSkinStateEnable);
    // Enabled again, so just the mask can refuse: x=2 is one of its 5 transparent columns.
    EXPECT_FALSE(e->OnLButtonDown(2, 8)) << "on the transparent edge of its hit mask";
    EXPECT_EQ(CSkinButton_Step::SteppingButton(), nullptr);
}

}  // namespace
