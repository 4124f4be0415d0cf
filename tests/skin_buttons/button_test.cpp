// CSkinButton: attributes of every button kind, the frame drawn for each
// state, the flat look, the hit mask, three-part buttons, the commands, and
// the mouse through a real skin window reaching the owner as notifications.
#include "skin/buttons/skin_button.h"
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_cursor.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/text/skin_text.h"
#include "tests/skin_buttons/button_test_support.h"

#include <functional>
#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

using Events = std::vector<std::pair<int, int>>;

// An unchecked downcast: it holds for elements made from the button tags, whose classes derive
// from CSkinButton. The result is borrowed from the ElementPtr and dies with it.
CSkinButton* Button(const ElementPtr& e) { return static_cast<CSkinButton*>(e.get()); }

// The (code, value) pairs the owner heard with this command number.
Events EventsOf(const RecordingOwner& owner, int number) {
    Events events;
    // Keeps the owner's order, so comparing the whole vector also checks sequence and count: an
    // unexpected extra report fails the test.
    for (const auto& e : owner.Of(number)) events.emplace_back(e.wParam, e.lParam);
    return events;
}

TEST_F(ButtonTest, EveryButtonKindReadsTheCommonButtonAttributes) {
    // Written before the cases are parsed, because the button loads its images then. Nothing
    // writes none.png: its case needs a cap that fails to load.
    ASSERT_TRUE(WriteStrip(SkinFile(L"cap.png"), 4, kStripHeight, {kCyan, kGrey, kBlack, kWhite, kBlack}));
    struct Case {
        const wchar_t* xml;
        int kind;
        // In the order of the columns below. Without attributes just downMove is on, so it takes
        // bDownMove='0' to see that attribute read; auto='7' shows that a value other than 1 also
        // switches a flag on.
        bool autoFade, clickAlpha, drag, moveShow, downMove, threePart;
    } cases[] = {
        {L"<btn/>", kSkinKindButton, false, false, false, false, true, false},
        {L"<btn auto='1' canClickAlpha='1' bdrag='1' moveshow='1' bDownMove='0'/>", kSkinKindButton, true, true, true,
         true, false, false},
        {L"<text_btn auto='7'/>", kSkinKindTextButton, true, false, false, false, true, false},
        {L"<textex_btn bdrag='1'/>", kSkinKindTextButton, false, false, true, false, true, false},
        {L"<step_btn/>", kSkinKindStepButton, false, false, false, false, true, false},
        {L"<check_btn/>", kSkinKindCheckButton, false, false, false, false, true, false},
        // Both caps make a three-part button; one alone, or one that does not load, does not.
        {L"<btn image='btn.png' image_left='cap.png' image_right='cap.png'/>", kSkinKindButton, false, false, false,
         false, true, true},
        {L"<btn image='btn.png' image_left='cap.png'/>", kSkinKindButton, false, false, false, false, true, false},
        {L"<btn image='btn.png' image_left='cap.png' image_right='none.png'/>", kSkinKindButton, false, false, false,
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        ElementPtr e = Make(c.xml);
        EXPECT_EQ(e->GetKind(), c.kind);
        EXPECT_EQ(Button(e)->Auto(), c.autoFade);
        EXPECT_EQ(Button(e)->ClickThroughTransparency(), c.clickAlpha);
        EXPECT_EQ(Button(e)->DragEvents(), c.drag);
        EXPECT_EQ(Button(e)->MoveShow(), c.moveShow);
        EXPECT_EQ(Button(e)->PressOffset(), c.downMove);
        EXPECT_EQ(Button(e)->ThreePart(), c.threePart);
    }
}

TEST_F(ButtonTest, TheFrameDrawnFollowsTheState) {
    struct Case {
        const char* name;
        // Set one after the other on a fresh button. The longer lists test which look wins:
        // disabled over pressed, pressed over hovered.
        std::vector<int> states;
        ARGB colour;
    } cases[] = {
        {"normal", {}, kNormalFrame},
        {"hovered", {kSkinStateHoverOn}, kHoverFrame},
        {"pressed", {kSkinStatePressed}, kPressedFrame},
        {"hovered and pressed", {kSkinStateHoverOn, kSkinStatePressed}, kPressedFrame},
        {"disabled", {kSkinStateDisable}, kDisabledFrame},
        {"disabled, hovered and pressed", {kSkinStateHoverOn, kSkinStatePressed, kSkinStateDisable}, kDisabledFrame},
        {"hidden", {kSkinStateHide}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stretched to three frames' width: still one frame, edge to edge.
        ElementPtr e = Make(L"<btn image='btn.png' x='0' y='0' width='60' height='16'/>");
        for (int state : c.states) e->SetState(state);
        Canvas canvas(100, 40);
        canvas.Paint(e.get());
        // SkinRect is left, top, width, height. All 960 pixels must be within 4 of the colour, so
        // a sliver of a neighbouring frame or an uncovered column fails; x=60 is the first column
        // past the button.
        EXPECT_EQ(canvas.CountNear(SkinRect{0, 0, 60, 16}, c.colour, 4), 60 * 16);
        EXPECT_EQ(canvas.At(60, 8), kWhite);
    }
    // Outside its show area a button is not drawn at all.
    ElementPtr hidden = Make(L"<btn image='btn.png' x='0' y='0' width='20' height='16' CanShowRc_right='10'/>");
    // The button spans x 0 to 19 and the limit is 10. Even x=5, left of the limit, stays white: a
    // button that reaches past its show area is left out whole, not clipped.
    EXPECT_EQ(PaintedAt(hidden.get(), 5, 8), kWhite);
}

TEST_F(ButtonTest, AButtonWithoutAnImageIsDrawnFlat) {
    ElementPtr e = Make(L"<btn x='0' y='0' width='40' height='20'/>");
    Canvas canvas(60, 30);
    canvas.Paint(e.get());
    canvas.Save(L"btn_flat");
    EXPECT_EQ(canvas.At(20, 10), 0xFFEFAAAAu) << "the flat fill";
    EXPECT_EQ(canvas.At(2, 10), kBlack) << "its outline";
    EXPECT_EQ(canvas.At(1, 10), kWhite) << "not hovered: no ring";

    e->SetState(kSkinStateHoverOn);
    canvas.Paint(e.get());
    canvas.Save(L"btn_flat_hover");
    EXPECT_EQ(canvas.At(1, 10), kWhite);
    EXPECT_EQ(canvas.At(0, 10), kBlack) << "hovered: a black edge outside a white ring";
    EXPECT_EQ(canvas.At(1, 1), kWhite);

    // The hover state is still set, so this checks that chosen takes precedence. The same canvas
    // is painted again, and the black edge the last paint left at x=0 has to be gone.
    e->DoCommand(kCmdSetChoose, 1, 0);
    canvas.Paint(e.get());
    canvas.Save(L"btn_flat_chosen");
    EXPECT_EQ(canvas.At(0, 10), kWhite) << "chosen: no hover ring";
    EXPECT_EQ(canvas.At(3, 10), 0xFF5E5E5Eu) << "but the chosen frame";

    // This command takes the colour by address, so it needs a variable that lives through the
    // call.
    const uint32_t colour = 0xFF2080C0;
    e->DoCommand(kCmdSetBkColor, ArgFromPointer(&colour), 0);
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.At(20, 10), colour);
}

TEST_F(ButtonTest, TheHitMaskFrameDecidesWhereTheButtonTakesTheMouse) {
    ElementPtr e = Make(L"<btn image='btn.png' x='10' y='5' width='20' height='16' cursor='hand'/>");
    // The button is as wide as a frame, so mask columns map one to one: x 10 to 14 fall on the 5
    // transparent columns, and 12 is column 2.
    EXPECT_FALSE(e->HitTest(10 + 2, 10)) << "a transparent mask pixel lets the mouse through";
    ::SetCursor(SkinCursor(kSkinCursorArrow));
    // 10 + 5 = 15 is the first opaque column. A hit also sets the cursor, and the arrow set just
    // before makes sure that the hand seen below comes from this call.
    EXPECT_TRUE(e->HitTest(10 + kTransparentMaskColumns, 10));
    EXPECT_EQ(::GetCursor(), SkinCursor(kSkinCursorHand));
    // The far edges are exclusive: 10 + 20 = 30 and 5 + 16 = 21 are the first column and row
    // outside.
    EXPECT_FALSE(e->HitTest(30, 10)) << "right of the button";
    EXPECT_FALSE(e->HitTest(15, 21)) << "below it";

    ElementPtr through = Make(L"<btn image='btn.png' x='10' y='5' width='20' height='16' canClickAlpha='1'/>");
    EXPECT_TRUE(through->HitTest(10 + 2, 10));
    ElementPtr flat = Make(L"<btn x='10' y='5' width='20' height='16'/>");
    EXPECT_TRUE(flat->HitTest(12, 10)) << "no image, no mask";

    e->SetState(kSkinStateHide);
    EXPECT_FALSE(e->HitTest(15, 10));
    ElementPtr cut = Make(L"<btn x='10' y='5' width='20' height='16' CanShowRc_bottom='20'/>");
    EXPECT_FALSE(cut->HitTest(15, 10)) << "outside its show area";
}

TEST_F(ButtonTest, AThreePartButtonComposesItsCapsAndAStretchedMiddle) {
    ASSERT_TRUE(WriteStrip(SkinFile(L"left.png"), 4, kStripHeight, {kCyan, kGrey, kBlack, kWhite, kBlack}));
    ASSERT_TRUE(WriteStrip(SkinFile(L"right.png"), 6, kStripHeight, {kMagenta, kCyan, kGrey, kBlack, kBlack}));
    ElementPtr e = Make(L"<btn image='btn.png' image_left='left.png' image_right='right.png' x='0' y='0' width='100'"
                        L" height='16'/>");
    ASSERT_TRUE(Button(e)->ThreePart());
    Canvas canvas(120, 20);
    canvas.Paint(e.get());
    canvas.Save(L"btn_three_part");
    EXPECT_EQ(canvas.CountNear(SkinRect{0, 0, 4, 16}, kCyan, 4), 4 * 16) << "the left cap";
    // What the caps leave: 100 - 4 - 6 = 90 columns from x=4, filled from one 20-pixel frame, so
    // the right cap starts at 94.
    EXPECT_EQ(canvas.CountNear(SkinRect{4, 0, 90, 16}, kNormalFrame, 4), 90 * 16) << "the middle";
    EXPECT_EQ(canvas.CountNear(SkinRect{94, 0, 6, 16}, kMagenta, 4), 6 * 16) << "the right cap";

    e->SetState(kSkinStateHoverOn);
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.At(1, 8), kGrey);
    EXPECT_EQ(canvas.At(50, 8), kHoverFrame);
    EXPECT_EQ(canvas.At(97, 8), kCyan);

    // Its parts stay: a new image is refused.
    GdipBitmap green = NewArgbBitmapFilled(100, 16, kGreen);
    // Back to the normal red first: the hovered frame is kGreen, the colour of the refused bitmap,
    // and would hide whether it was taken.
    e->SetState(kSkinStateHoverOff);
    e->DoCommand(kCmdSetImage, ArgFromPointer(green.get()), 0);
    EXPECT_EQ(PaintedAt(e.get(), 50, 8, 120, 20), kNormalFrame);
}

TEST_F(ButtonTest, Commands) {
    ElementPtr e = Make(L"<btn id='play' image='btn.png' x='0' y='0' width='20' height='16'>"
                        L"<text id='txt' x='0' y='0'/></btn>");
    e->DoCommand(kCmdSetChoose, 1, 0);
    EXPECT_TRUE(Button(e)->Chosen());
    e->DoCommand(kCmdSetChoose, 0, 0);
    EXPECT_FALSE(Button(e)->Chosen());

    // "SetImage" keeps a copy of its own: the sender may let its bitmap go.
    {
        // Five frames of 20, all blue, so whichever frame is drawn shows it. The bitmap is
        // released at the closing brace, before the paint below.
        GdipBitmap blue = NewArgbBitmapFilled(100, 16, kBlue);
        e->DoCommand(kCmdSetImage, ArgFromPointer(blue.get()), 0);
    }
    EXPECT_EQ(PaintedAt(e.get(), 10, 8), kBlue);
    e->DoCommand(kCmdSetImage, 0, 0);
    EXPECT_EQ(PaintedAt(e.get(), 10, 8), kBlue) << "a null bitmap changes nothing";

    e->SetState(kSkinStateHoverOn);
    e->SetState(kSkinStatePressed);
    e->DoCommand(kCmdReNormal, 0, 0);
    EXPECT_FALSE(e->IsHovered());
    EXPECT_FALSE(e->IsPressed());

    // The comparison below covers the complete list, so earlier reports must not linger. "SendMsg"
    // then reports code 3, the one a drag button uses for its release, with 0 in place of the x.
    owner_.Clear();
    e->DoCommand(kCmdSendMsg, 0, 0);
    EXPECT_EQ(EventsOf(owner_, CommandNumberOf(L"play")), (Events{{3, 0}}));

    // "text" goes to the "txt" child, which is laid out at the button's size.
    e->DoCommand(kCmdText, ArgFromPointer(L"播放"), 0);
    CSkinText* caption = static_cast<CSkinText*>(AsSkinCtrl(e->FindChild(L"txt")));
    EXPECT_EQ(caption->Text(), L"播放");
    EXPECT_EQ(caption->Rect(), (SkinRect{0, 0, 20, 16}));
    ElementPtr withoutTxt = Make(L"<btn x='0' y='0' width='20' height='16'><text x='0' y='0'/></btn>");
    // This text child has no id, and a plain button looks for the id "txt", not for the first text
    // element.
    withoutTxt->DoCommand(kCmdText, ArgFromPointer(L"播放"), 0);
    EXPECT_EQ(static_cast<CSkinText*>(AsSkinCtrl(withoutTxt->ChildAt(0)))->Text(), L"") << "only a \"txt\" child";
    EXPECT_EQ(e->DoCommand(L"NoSuchCommand", 1, 1), 0);
}

class ButtonWindowTest : public ButtonTest {
protected:
    void SetUp() override {
        // The base comes first, since markup built later needs the tags and btn.png. The harness
        // is tied to owner_, so what the window reports lands in the fixture's record.
        ButtonTest::SetUp();
        harness_.reset(new SkinWindowHarness(owner_));
        ASSERT_TRUE(harness_->ok());
    }
    void TearDown() override {
        // The window goes while the fixture it reports to is still set up; left to the member's
        // destructor, it would outlive TearDown.
        harness_.reset();
        ButtonTest::TearDown();
    }
    std::unique_ptr<SkinWindowHarness> harness_;
};

TEST_F(ButtonWindowTest, AClickIsReportedOnceAndOnlyWhenReleasedOverTheButton) {
    harness_->Build(L"<subview width='200' height='60' bgcolor='FF000000'>"
                    L"<btn id='play' image='btn.png' x='10' y='10' width='20' height='16'/></subview>");
    const int play = CommandNumberOf(L"play");
    harness_->MoveTo(20, 15);
    EXPECT_EQ(harness_->BackPixel(20, 15), kHoverFrame);
    harness_->Press(20, 15);
    EXPECT_EQ(harness_->BackPixel(20, 15), kPressedFrame);
    EXPECT_TRUE(EventsOf(owner_, play).empty()) << "a press alone is no click";
    harness_->Release(20, 15);
    // Without bdrag the click is the sole report: entering and pressing were silent.
    EXPECT_EQ(EventsOf(owner_, play), (Events{{0, 0}}));
    EXPECT_EQ(harness_->BackPixel(20, 15), kHoverFrame);

    // Pressed, dragged off and released elsewhere: no click.
    harness_->Press(20, 15);
    // MK_LBUTTON marks the move as made with the button held. The point is in the subview but
    // outside the button, which ends at x=30, y=26.
    harness_->MoveTo(100, 40, MK_LBUTTON);
    harness_->Release(100, 40);
    EXPECT_EQ(EventsOf(owner_, play).size(), 1u);
    EXPECT_EQ(harness_->BackPixel(20, 15), kNormalFrame);

    // Over the transparent edge of the hit mask the button is not there.
    harness_->Click(11, 15);
    EXPECT_EQ(EventsOf(owner_, play).size(), 1u);
    // x=11 is mask column 1, a transparent one. The subview underneath does not become the hover
    // element either.
    EXPECT_EQ(harness_->window()->HoverElement(), nullptr);
}

TEST_F(ButtonWindowTest, ADragButtonReportsTheWholeGesture) {
    harness_->Build(L"<subview width='200' height='60'>"
                    L"<btn id='mediaPos' image='btn.png' x='10' y='10' width='20' height='16' bdrag='1'/></subview>");
    harness_->MoveTo(20, 15);
    // Pressed at 21, not at the 20 where it entered, to show that the report carries the x of the
    // press, in window coordinates: the button's left edge of 10 is not subtracted.
    harness_->Press(21, 15);
    harness_->MoveTo(24, 15, MK_LBUTTON);
    harness_->MoveTo(24, 17, MK_LBUTTON);  // the same x: no drag report
    harness_->MoveTo(27, 15, MK_LBUTTON);
    harness_->Release(27, 15);
    harness_->MoveTo(150, 40);
    // Code 0 stands for both click and leave, so the last two pairs look alike and their number
    // matters.
    EXPECT_EQ(EventsOf(owner_, CommandNumberOf(L"mediaPos")),
              (Events{{1, 0}, {2, 21}, {4, 24}, {4, 27}, {3, 27}, {0, 0}, {0, 0}}))
        << "enter, press, drags, release, click, leave";
}

TEST_F(ButtonWindowTest, AnOwnerThatUnloadsTheWindowOnTheReleaseHearsNoMore) {
    harness_->Build(L"<subview width='200' height='60'>"
                    L"<btn id='close' image='btn.png' x='10' y='10' width='20' height='16' bdrag='1' auto='1'/>"
                    L"</subview>");
    const int close = CommandNumberOf(L"close");
    // The release report comes before the click, so Unload destroys the button halfway through its
    // own release. After reporting, the button must not use its members or send the click. bdrag
    // is needed because a plain button does not report the release.
    owner_.onEvent = [&](const RecordingOwner::Event& e) {
        if (e.code == close && e.wParam == 3) harness_->window()->Unload();
    };
    harness_->MoveTo(20, 15);
    harness_->Press(20, 15);
    harness_->Release(20, 15);
    // The lambda captures the local close by reference, while owner_ lives on into TearDown, so it
    // is removed before the test returns.
    owner_.onEvent = nullptr;
    EXPECT_EQ(EventsOf(owner_, close), (Events{{1, 0}, {2, 20}, {3, 20}})) << "no click from a button that is gone";
    EXPECT_EQ(harness_->window()->ChildCount(), 0u);
}

TEST_F(ButtonWindowTest, ADisabledButtonIgnoresTheMouse) {
    harness_->Build(L"<subview width='200' height='60'>"
                    L"<btn id='play' image='btn.png' x='10' y='10' width='20' height='16' bdrag='1'/></subview>");
    ISkin* button = harness_->window()->FindChild(L"play");
    button->SetState(kSkinStateDisable);
    harness_->MoveTo(20, 15);
    harness_->Press(20, 15);
    harness_->Release(20, 15);
    // With bdrag even entering or pressing would be reported, so an empty list shows that no mouse
    // event got through.
    EXPECT_TRUE(EventsOf(owner_, CommandNumberOf(L"play")).empty());
    EXPECT_FALSE(AsSkinCtrl(button)->IsPressed());
    EXPECT_EQ(harness_->BackPixel(20, 15), kDisabledFrame);

    // Disabled while held, it does not stay pressed.
    button->SetState(kSkinStateEnable);
    harness_->MoveTo(150, 40);
    owner_.Clear();
    harness_->MoveTo(20, 15);
    harness_->Press(20, 15);
    ASSERT_TRUE(AsSkinCtrl(button)->IsPressed());
    button->SetState(kSkinStateDisable);
    harness_->Release(20, 15);
    // The release was dropped altogether: neither code 3 nor the click followed the press.
    // Enabling the button again must not bring the pressed state back.
    button->SetState(kSkinStateEnable);
    EXPECT_FALSE(AsSkinCtrl(button)->IsPressed());
    EXPECT_EQ(EventsOf(owner_, CommandNumberOf(L"play")), (Events{{1, 0}, {2, 20}})) << "but no click";
}

}  // namespace
