// Text and text-ex buttons: the caption a style gives them, the text
// commands, the caption's pressed and disabled looks, the drop-down arrow and
// the chosen look.
#include "skin/buttons/skin_button_text.h"
#include "skin/buttons/skin_button_textex.h"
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

class TextButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // The style has to be in place before a test makes a button with style='btnText'. Its
        // black and red are what the pixel checks below look for.
        UseTemplate(L"<btnText face='微软雅黑' size='10' bold='1' color='FF000000' colorDN='FFFF0000'"
                    L" alignment='center'/>");
        // A white strip: the caption is what is left to see.
        ASSERT_TRUE(WriteStrip(SkinFile(L"white.png"), 20, 20, {kWhite, kWhite, kWhite, kWhite, kWhite}));
    }
    // Gives null for a missing child and for one that is not a text element, so a test can assert
    // on the result before using it.
    static CSkinText* Caption(ISkin* button, size_t index = 0) {
        ISkin* child = AsSkinCtrl(button)->ChildAt(index);
        return child && child->GetKind() == kSkinKindText ? static_cast<CSkinText*>(AsSkinCtrl(child)) : nullptr;
    }
    // The result is the caption's new text width, or 0 when the button has no caption.
    static int SetText(ISkin* button, const wchar_t* text) {
        return button->DoCommand(kCmdText, ArgFromPointer(text), 0);
    }
};

TEST_F(TextButtonTest, TheNamedStyleGivesTheButtonItsCaptionAsItsFirstChild) {
    ElementPtr e = Make(L"<text_btn style='btnText' image='white.png' x='0' y='0' width='80' height='20'>"
                        L"<block id='mark' x='0' y='0' width='2' height='2'/></text_btn>");
    // One child comes from the style, one from the markup; the style's goes to index 0, ahead of
    // the block.
    ASSERT_EQ(e->ChildCount(), 2u);
    CSkinText* caption = Caption(e.get());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Face(), L"微软雅黑");
    EXPECT_TRUE(caption->Bold());
    EXPECT_EQ(caption->PressedColour(), 0xFFFF0000u);
    EXPECT_EQ(caption->Rect(), (SkinRect{0, 0, 80, 20})) << "laid out over the whole button";
    EXPECT_EQ(static_cast<CSkinButton_Text*>(e.get())->StyleName(), L"btnText");

    // Parsed again, the button keeps the caption it has.
    CXmlNode again = ParseNode(L"<text_btn style='btnText' x='0' y='0' width='80' height='20'>"
                               L"<block id='mark' x='0' y='0' width='2' height='2'/></text_btn>");
    // A second caption or a second block would raise the count of 2.
    e->Parse(again, &owner_);
    EXPECT_EQ(e->ChildCount(), 2u);

    ElementPtr unstyled = Make(L"<text_btn x='0' y='0' width='80' height='20'/>");
    EXPECT_EQ(unstyled->ChildCount(), 0u);
    EXPECT_EQ(SetText(unstyled.get(), L"确定"), 0) << "no caption, nothing to do";
    EXPECT_EQ(unstyled->DoCommand(kCmdGetTxtWidth, 0, 0), 0);
}

TEST_F(TextButtonTest, TheTextCommandsReachTheCaption) {
    ElementPtr e = Make(L"<text_btn id='2t3d_relider' style='btnText' x='0' y='0' width='80' height='20'/>");
    CSkinText* caption = Caption(e.get());
    ASSERT_NE(caption, nullptr);
    const int width = SetText(e.get(), L"恢复默认");
    EXPECT_EQ(width, caption->TextWidth());
    EXPECT_GT(width, 30);
    EXPECT_EQ(caption->Text(), L"恢复默认");
    // Two different widths: setting the text returned the width of the words, this command the 80
    // pixels the caption is laid out in.
    EXPECT_EQ(e->DoCommand(kCmdGetTxtWidth, 0, 0), 80) << "the caption's laid-out width";
    // The colour travels by value in the last argument. The cast is needed because 0xFF00FF00 does
    // not fit a signed int; Colour() gives the same bits back unsigned.
    e->DoCommand(kCmdSetFontColor, 0, static_cast<int>(0xFF00FF00));
    EXPECT_EQ(caption->Colour(), 0xFF00FF00u);
    e->DoCommand(kCmdSetLocalUnderLine, 0, 1);
    EXPECT_TRUE(caption->HotkeyUnderline());

    // Text buttons take only the text commands and "SendMsg".
    e->DoCommand(kCmdSetChoose, 1, 0);
    // A plain button obeys this command; here it must change nothing.
    EXPECT_FALSE(static_cast<CSkinButton*>(e.get())->Chosen());
    owner_.Clear();
    e->DoCommand(kCmdSendMsg, 0, 0);
    std::vector<RecordingOwner::Event> sent = owner_.Of(CommandNumberOf(L"2t3d_relider"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 3);

    // A "txt" child is the caption even when it is not the first one.
    ElementPtr named = Make(L"<text_btn style='btnText' x='0' y='0' width='80' height='20'>"
                            L"<text id='txt' x='0' y='0'/></text_btn>");
    SetText(named.get(), L"左");
    // Index 0 is the caption made from the style, index 1 the "txt" child. The id wins and the
    // style's caption stays empty.
    EXPECT_EQ(Caption(named.get(), 1)->Text(), L"左");
    EXPECT_EQ(Caption(named.get(), 0)->Text(), L"");
}

TEST_F(TextButtonTest, PressedTheCaptionTakesItsPressedColourAndMovesOnePixel) {
    for (bool moves : {true, false}) {
        SCOPED_TRACE(moves ? "bDownMove" : "bDownMove='0'");
        ElementPtr e = Make(std::wstring(L"<text_btn style='btnText' image='white.png' x='0' y='0' width='80'"
                                         L" height='20'") +
                            (moves ? L"" : L" bDownMove='0'") + L"/>");
        SetText(e.get(), L"确定");
        Canvas canvas(100, 40);
        canvas.Paint(e.get());
        // The wide tolerance takes in the smoothed edges of the letters. The check of the width
        // rules out comparing two empty rectangles further down.
        const SkinRect normal = canvas.BoundsNear(kBlack, 80);
        ASSERT_GT(normal.width, 10);
        EXPECT_EQ(canvas.CountNear(kRed, 80), 0);

        e->SetState(kSkinStatePressed);
        canvas.Paint(e.get());
        canvas.Save(moves ? L"textbtn_pressed" : L"textbtn_pressed_still");
        EXPECT_EQ(canvas.CountNear(kBlack, 80), 0);
        const SkinRect pressed = canvas.BoundsNear(kRed, 80);
        const int shift = moves ? 1 : 0;
        // Left and top both move by 1 and the size stays; with bDownMove='0' the colour still
        // changes but the place does not.
        EXPECT_EQ(pressed, (SkinRect{normal.left + shift, normal.top + shift, normal.width, normal.height}));
    }
}

TEST_F(TextButtonTest, DisabledTheCaptionIsDrawnAtHalfItsAlpha) {
    ElementPtr e = Make(L"<text_btn style='btnText' image='white.png' x='0' y='0' width='80' height='20'/>");
    SetText(e.get(), L"确定");
    Canvas canvas(100, 40);
    canvas.Paint(e.get());
    EXPECT_GT(canvas.CountNear(kBlack, 40), 10);
    e->SetState(kSkinStateDisable);
    canvas.Paint(e.get());
    canvas.Save(L"textbtn_disabled");
    // Half-transparent black on white comes to about 128 per channel, which is more than 100 away
    // from black.
    EXPECT_EQ(canvas.CountNear(kBlack, 100), 0) << "no fully dark pixel";
    EXPECT_GT(canvas.CountNear(kGrey, 20), 10) << "half-transparent black on white";
    // The fade is applied while drawing, and the stored colour is left alone.
    EXPECT_EQ(Caption(e.get())->Colour(), 0xFF000000u) << "the caption keeps its colour";
}

class TextExButtonTest : public TextButtonTest {
protected:
    void SetUp() override {
        TextButtonTest::SetUp();
        // Arrow: closed green, open blue; 8 x 6 each.
        ASSERT_TRUE(WriteStrip(SkinFile(L"arrow.png"), 8, 6, {kGreen, kBlue}));
    }
};

TEST_F(TextExButtonTest, ItsAttributes) {
    ElementPtr e = Make(L"<textex_btn style='btnText' imagearrow='arrow.png' arrow_x='45' arrow_y='7'"
                        L" bselectstate='1' txtsize='12'/>");
    auto* ex = static_cast<CSkinButton_TextEx*>(e.get());
    EXPECT_EQ(ex->ArrowX(), 45);
    EXPECT_EQ(ex->ArrowY(), 7);
    EXPECT_TRUE(ex->SelectState());
    EXPECT_FLOAT_EQ(Caption(e.get())->CurrentSize(), 12.0f) << "the caption takes the button's text size";
    ElementPtr plain = Make(L"<textex_btn style='btnText'/>");
    // The style says 10, but the button decides the size: 12 from txtsize above, 8.5 without it.
    EXPECT_FLOAT_EQ(Caption(plain.get())->Size(), 8.5f);
}

TEST_F(TextExButtonTest, TheArrowTurnsOnEveryReleaseEvenOfADisabledButton) {
    ElementPtr e = Make(L"<textex_btn image='white.png' imagearrow='arrow.png' arrow_x='45' arrow_y='7' x='0' y='0'"
                        L" width='60' height='20'/>");
    auto* ex = static_cast<CSkinButton_TextEx*>(e.get());
    Canvas canvas(80, 30);
    canvas.Paint(e.get());
    // No style is given, so there is no caption, and the arrow is the one thing drawn on white.
    EXPECT_EQ(canvas.BoundsNear(kGreen, 4), (SkinRect{45, 7, 8, 6})) << "closed";

    e->OnLButtonDown(10, 10);
    e->OnLButtonUp(10, 10);
    EXPECT_TRUE(ex->ArrowOpen());
    canvas.Paint(e.get());
    canvas.Save(L"textex_open");
    EXPECT_EQ(canvas.BoundsNear(kBlue, 4), (SkinRect{45, 5, 8, 6})) << "open, two pixels higher";

    e->SetState(kSkinStateDisable);
    // No press precedes this release, and the button is disabled, yet the arrow turns: it follows
    // releases, not clicks.
    e->OnLButtonUp(10, 10);
    EXPECT_FALSE(ex->ArrowOpen());
}

TEST_F(TextExButtonTest, AChosenButtonWithSelectStateShowsItsChosenFrame) {
    for (bool selectState : {true, false}) {
        SCOPED_TRACE(selectState ? "bselectstate" : "without bselectstate");
        ElementPtr e = Make(std::wstring(L"<textex_btn image='btn.png' x='0' y='0' width='20' height='16'") +
                            (selectState ? L" bselectstate='1'" : L"") + L"/>");
        // The handlers run in the order of a real click: entering sets the hover that the leave
        // below takes away again.
        e->OnMouseEnter(10, 8);
        e->OnLButtonDown(10, 8);
        e->OnLButtonUp(10, 8);
        // The click chooses the button with or without bselectstate; what the attribute changes
        // here is the frame drawn.
        EXPECT_TRUE(static_cast<CSkinButton*>(e.get())->Chosen());
        EXPECT_EQ(PaintedAt(e.get(), 10, 8), kHoverFrame) << "hovered, the hover frame";
        e->OnMouseLeave();
        // The chosen frame is the fifth, the same one that serves as the hit mask. Column 10 lies
        // past its transparent edge, so the full colour shows. Until the leave, the hover frame
        // took precedence over it.
        EXPECT_EQ(PaintedAt(e.get(), 10, 8), selectState ? kMaskFrame : kNormalFrame);
    }
}

}  // namespace
