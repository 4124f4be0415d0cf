// Check boxes: the cell of the check image drawn for each state, the checked
// count of dependent items, clicks through a real skin window, the caption
// that widens the hit area, and disabled boxes.
#include "skin/buttons/skin_button_check.h"
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/text/skin_text.h"
#include "tests/skin_buttons/button_test_support.h"

using namespace vexo;
using namespace vexo::test;

namespace {

constexpr int kCell = 14;

// A colour of its own for every cell of the 4 x 3 check image.
ARGB CellColour(int column, int row) {
    // Column 1, row 1 gives red 40 + 60 = 100 and green 40 + 90 = 130. The largest values, 40 + 3
    // * 60 and 40 + 2 * 90, are both 220, so no channel overflows its byte, and neighbouring cells
    // differ far beyond the tolerance of 2 used below.
    return 0xFF000000 | (static_cast<ARGB>(40 + column * 60) << 16) | (static_cast<ARGB>(40 + row * 90) << 8) | 0x80;
}

class CheckButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Columns stand for normal, hovered, pressed and disabled; rows for unchecked, checked and
        // half-checked.
        ASSERT_TRUE(WritePng(SkinFile(L"check.png"), 4 * kCell, 3 * kCell,
                             [](int x, int y) { return CellColour(x / kCell, y / kCell); }));
    }
    static CSkinButton_Check* Check(ISkin* e) { return static_cast<CSkinButton_Check*>(AsSkinCtrl(e)); }
};

TEST_F(CheckButtonTest, ItsAttributes) {
    ElementPtr e = Make(L"<check_btn check='1' halfcheck='1' disable='1' childnum='3'/>");
    EXPECT_EQ(e->GetKind(), kSkinKindCheckButton);
    EXPECT_TRUE(Check(e.get())->Checked());
    EXPECT_TRUE(Check(e.get())->HalfChecked());
    EXPECT_FALSE(e->IsEnabled());
    EXPECT_EQ(Check(e.get())->ChildNumber(), 3);
    ElementPtr plain = Make(L"<check_btn/>");
    EXPECT_FALSE(Check(plain.get())->Checked());
    EXPECT_TRUE(plain->IsEnabled());
}

TEST_F(CheckButtonTest, TheCellDrawnFollowsTheState) {
    struct Case {
        const char* name;
        // The mark picks the row, the mouse state the column. Pressed counts only together with
        // hover, unlike a plain button, which shows its pressed frame without it; disabled
        // overrides both.
        bool checked, half, hovered, pressed, disabled;
        int column, row;
    } cases[] = {
        {"unchecked", false, false, false, false, false, 0, 0},
        {"checked", true, false, false, false, false, 0, 1},
        {"half-checked", false, true, false, false, false, 0, 2},
        {"checked wins over half-checked", true, true, false, false, false, 0, 1},
        {"hovered", false, false, true, false, false, 1, 0},
        {"hovered and pressed", true, false, true, true, false, 2, 1},
        {"pressed without hover", false, true, false, true, false, 0, 2},
        {"disabled", false, true, true, true, true, 3, 0},
        {"disabled and checked", true, false, false, false, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementPtr e = Make(L"<check_btn image='check.png' x='0' y='0' width='14' height='14'/>");
        e->DoCommand(kCmdCheck, c.checked, 0);
        e->DoCommand(kCmdHalfCheck, c.half, 0);
        if (c.hovered) e->SetState(kSkinStateHoverOn);
        if (c.pressed) e->SetState(kSkinStatePressed);
        if (c.disabled) e->DoCommand(kCmdDisable, 1, 0);
        Canvas canvas(20, 20);
        canvas.Paint(e.get());
        EXPECT_EQ(canvas.CountNear(SkinRect{0, 0, kCell, kCell}, CellColour(c.column, c.row), 2), kCell * kCell);
    }
}

TEST_F(CheckButtonTest, TheCheckedCountOfItsDependentItemsDecidesItsState) {
    // The steps run on one box, so each expected state builds on the step before: the count 4
    // keeps the check of 3, and 0 clears the check but keeps the half mark of 2.
    struct Step {
        int count;
        bool checked, half;
    };
    // Child number 3; from unchecked and not half-checked.
    const Step steps[] = {
        {1, false, true},   // some: half-checked
        {3, true, false},   // all: checked
        {4, true, false},   // more than there are: no change
        {2, false, true},
        {0, false, true},   // none: unchecked, the half mark left as it was
        {-1, false, true},  // nonsense: no change
        {3, true, false},
    };
    ElementPtr e = Make(L"<check_btn x='0' y='0' width='14' height='14'/>");
    e->DoCommand(kCmdChildNumber, 3, 0);
    EXPECT_EQ(Check(e.get())->ChildNumber(), 3);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        // Uses up any repaint already due, so that the true expected below stems from this count
        // alone, even for 4 and -1, which change nothing.
        e->Tick();
        e->DoCommand(kCmdCheckNumber, s.count, 0);
        EXPECT_EQ(Check(e.get())->Checked(), s.checked);
        EXPECT_EQ(Check(e.get())->HalfChecked(), s.half);
        EXPECT_EQ(e->DoCommand(kCmdGetCheck, 0, 0), s.checked ? 1 : 0);
        EXPECT_TRUE(e->Tick()) << "repainted every time";
    }
}

TEST_F(CheckButtonTest, AClickTogglesTheBoxAndReportsTheNewState) {
    SkinWindowHarness harness(owner_);
    ASSERT_TRUE(harness.ok());
    harness.Build(L"<subview width='200' height='60'>"
                  L"<check_btn id='2t3d_rb' image='check.png' x='10' y='10' width='14' height='14' halfcheck='1'/>"
                  L"</subview>");
    auto* box = harness.Find<CSkinButton_Check>(L"2t3d_rb");
    const int number = CommandNumberOf(L"2t3d_rb");
    // The box starts unchecked and half-checked, so one click yields checked with the half mark
    // cleared.
    harness.Click(15, 15);
    EXPECT_TRUE(box->Checked());
    EXPECT_FALSE(box->HalfChecked()) << "a click settles a half-checked box";
    EXPECT_EQ(harness.BackPixel(15, 15), CellColour(1, 1)) << "checked, hovered";
    harness.Click(16, 15);
    EXPECT_FALSE(box->Checked());
    std::vector<std::pair<int, int>> told;
    for (const auto& e : owner_.Of(number)) told.emplace_back(e.wParam, e.lParam);
    // Code 0 is the click; the value is the state after it, 1 for the first click and 0 for the
    // second.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}}));
}

TEST_F(CheckButtonTest, ItsCaptionBesideTheBoxTakesTheMouseToo) {
    ElementPtr e = Make(L"<check_btn id='2t3d_chlr' image='check.png' x='10' y='10' width='14' height='14'>"
                        L"<text id='txt' x='18' y='0' width='1' height='1' size='9'/></check_btn>",
                        200, 60);
    EXPECT_TRUE(e->HitTest(15, 15));
    // The box covers x 10 to 23, so 30 misses until the caption widens the hit area.
    EXPECT_FALSE(e->HitTest(30, 15)) << "no caption yet: only the box";
    e->DoCommand(kCmdText, ArgFromPointer(L"左右视图"), 0);
    const int width = Check(e.get())->TextWidth();
    EXPECT_GT(width, 30);
    // The hit area runs on from the box's right edge, 10 + 14 = 24, by the caption's text width.
    // The end is exclusive, so 24 + width - 1 is the last column that hits.
    EXPECT_TRUE(e->HitTest(10 + 14 + width / 2, 15));
    EXPECT_TRUE(e->HitTest(10 + 14 + width - 1, 15));
    EXPECT_FALSE(e->HitTest(10 + 14 + width, 15));
    // 10 + 14 = 24 is the first row below; the caption adds width but no height.
    EXPECT_FALSE(e->HitTest(15, 24)) << "the box is as high as the button";
    // Wider than the box, the caption is laid out at its own width.
    CSkinText* caption = static_cast<CSkinText*>(AsSkinCtrl(e->FindChild(L"txt")));
    EXPECT_EQ(caption->Text(), L"左右视图");
    // The 1 x 1 size in the markup is replaced: the width is that of the text, the height the
    // button's 14. The left edge stays at 18, relative to the button.
    EXPECT_EQ(caption->Rect(), (SkinRect{18, 0, width, 14}));
}

TEST_F(CheckButtonTest, ADisabledBoxIgnoresClicksAndOnlyTheEyeProtectionBoxStillTakesTheMouse) {
    ElementPtr box = Make(L"<check_btn image='check.png' x='0' y='0' width='14' height='14' disable='1'/>");
    ElementPtr eye = Make(L"<check_btn id='protect_eye' image='check.png' x='0' y='0' width='14' height='14'"
                          L" disable='1'/>");
    EXPECT_FALSE(box->HitTest(5, 5));
    EXPECT_TRUE(eye->HitTest(5, 5)) << "its tooltip still shows";
    for (ISkin* e : {box.get(), eye.get()}) {
        e->SetState(kSkinStateHoverOn);
        // The handlers are called directly, because through a window the first box would not get
        // them: its hit test already fails. Hover is set beforehand so that being disabled is what
        // stops the click.
        EXPECT_FALSE(e->OnLButtonDown(5, 5));
        EXPECT_FALSE(e->OnLButtonUp(5, 5));
        EXPECT_FALSE(Check(e)->Checked());
    }
    EXPECT_TRUE(owner_.Of(CommandNumberOf(L"protect_eye")).empty());
}

}  // namespace
