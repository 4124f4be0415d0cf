// CSkinLinkText: shortening to its box, its colours and commands, where it
// takes the mouse, and a click in a real skin window reporting the URL.
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_cursor.h"
#include "skin/text/skin_link_text.h"
#include "skin/text/text_elements.h"
#include "tests/skin_text/widget_test_support.h"

using namespace vexo;
using namespace vexo::test;

namespace {

// At 10 pixels a character the rule can be worked by hand: a text stays whole if its width plus 20
// is within the box. Otherwise the longest beginning that fits with the 20 is kept and the dots
// are added without being measured. In a box of 45, 25 pixels are left, so two letters stay and
// "ab..." results. An empty text stays empty even in a box smaller than the margin.
TEST(ShortenToFit, KeepsRoomForTheMarginAndEndsACutTextWithDots) {
    auto tenPerCharacter = [](const std::wstring& s) { return 10.0f * static_cast<float>(s.size()); };
    struct Case {
        const wchar_t* text;
        int width;
        const wchar_t* shown;
    } cases[] = {
        {L"abcdefg", 100, L"abcdefg"},         // 70 + 20 fits
        {L"abcdefgh", 100, L"abcdefgh"},       // 80 + 20 fits exactly
        {L"abcdefghi", 100, L"abcdefgh..."},   // 90 + 20 does not
        {L"abcdefghijkl", 45, L"ab..."},
        {L"abc", 10, L"..."},                  // nothing of it fits
        {L"", 10, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenToFit(c.text, c.width, tenPerCharacter), c.shown) << c.width;
}

class LinkTextTest : public WidgetTest {
protected:
    void RegisterTags() override { RegisterTextElements(); }
    // The cast is unchecked, so it suits only elements made from a linktext tag.
    CSkinLinkText* Link(const ElementPtr& e) { return static_cast<CSkinLinkText*>(e.get()); }
    void SetTitleAndUrl(ISkin* e, const wchar_t* title, const wchar_t* url) {
        // Both strings travel as pointers packed into the command's arguments, title first and URL
        // second.
        e->DoCommand(kCmdSetTitleAndURL, ArgFromPointer(title), ArgFromPointer(url));
    }
};

TEST_F(LinkTextTest, ColoursAndCommands) {
    ElementPtr e = Make(L"<linktext id='textad' color='FF0000FF' overcolor='FFFF0000' size='10'/>");
    EXPECT_EQ(Link(e)->NormalColour(), 0xFF0000FFu);
    EXPECT_EQ(Link(e)->HoverColour(), 0xFFFF0000u);
    ElementPtr bare = Make(L"<linktext/>");
    EXPECT_EQ(Link(bare)->NormalColour(), 0u) << "what the skin leaves out reads 0";

    SetTitleAndUrl(e.get(), L"新片抢先看", L"http://127.0.0.1/ad?id=7");
    EXPECT_EQ(Link(e)->Url(), L"http://127.0.0.1/ad?id=7");
    EXPECT_EQ(Link(e)->Text(), L"新片抢先看");
    EXPECT_GT(Link(e)->TextWidth(), 30);
    EXPECT_TRUE(e->Tick());

    // The first argument picks the colour: 1 is the hover colour, 0 the normal one. The cast is
    // needed because a colour with alpha FF does not fit a signed int.
    e->DoCommand(kCmdSetColor, 1, static_cast<int>(0xFF00FF00));
    e->DoCommand(kCmdSetColor, 0, static_cast<int>(0xFF101010));
    EXPECT_EQ(Link(e)->HoverColour(), 0xFF00FF00u);
    EXPECT_EQ(Link(e)->NormalColour(), 0xFF101010u);

    e->DoCommand(kCmdText, 0, 0);  // no text clears it
    EXPECT_EQ(Link(e)->Text(), L"");
    // With a width of 0 there is no text area left to hit, which the next check relies on.
    EXPECT_EQ(Link(e)->TextWidth(), 0);
    EXPECT_FALSE(e->HitTest(5, 5)) << "no text, no link";
}

TEST_F(LinkTextTest, HoveredItIsUnderlinedInItsHoverColour) {
    ElementPtr e = Make(L"<linktext x='0' y='0' width='200' height='24' size='12' color='FF0000FF'"
                        L" overcolor='FFFF0000'/>",
                        200, 24);
    SetTitleAndUrl(e.get(), L"IIII精彩推荐", L"http://127.0.0.1/");
    Canvas canvas(200, 24);
    canvas.Paint(e.get());
    canvas.Save(L"link_normal");
    EXPECT_GT(canvas.CountNear(kBlue, 60), 20);
    EXPECT_EQ(canvas.CountNear(kRed, 60), 0);
    // The bounds of the plain text are kept as the reference for where the underline may lie.
    const SkinRect plain = canvas.BoundsNear(kBlue, 60);

    // The element is entered directly, without a window, so the test does not depend on the real
    // cursor.
    ASSERT_TRUE(e->OnMouseEnter(5, 10));
    canvas.Paint(e.get());
    canvas.Save(L"link_hover");
    EXPECT_EQ(canvas.CountNear(kBlue, 60), 0);
    const SkinRect hover = canvas.BoundsNear(kRed, 60);
    ASSERT_GT(hover.height, 0);
    // The underline: a full row of the hover colour under the glyphs.
    const int underline = hover.top + hover.height - 1;
    // The lowest row in the hover colour may be at most one row above the plain text's last row.
    EXPECT_GE(underline, plain.top + plain.height - 2);
    // Glyph feet alone would leave gaps in that row. Requiring more than three quarters of the
    // text's width tells a line from letters.
    EXPECT_GT(canvas.CountNear(SkinRect{0, underline, 200, 1}, kRed, 60), hover.width * 3 / 4);

    e->OnMouseLeave();
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.CountNear(kRed, 60), 0);
}

TEST_F(LinkTextTest, ALongTextIsCutToItsBox) {
    ElementPtr e = Make(L"<linktext x='10' y='0' width='120' height='20' color='FF000000'/>", 300, 20);
    SetTitleAndUrl(e.get(), L"今日热门影视剧集免费在线观看高清无广告", L"http://127.0.0.1/");
    // Makes sure the uncut text is far wider than the 120-pixel box, otherwise the limits below
    // would prove nothing.
    ASSERT_GT(Link(e)->TextWidth(), 200);
    Canvas canvas(300, 20);
    canvas.Paint(e.get());
    canvas.Save(L"link_cut");
    const SkinRect ink = canvas.InkBounds();
    EXPECT_GE(ink.left, 10);
    EXPECT_GT(ink.width, 60);
    // The box ends at x 130. The kept beginning leaves 20 pixels free, and the dots added after it
    // may use part of them, so the limit is 125 rather than 110.
    EXPECT_LE(ink.left + ink.width, 10 + 120 - 5) << "the margin stays free";
}

TEST_F(LinkTextTest, ItTakesTheMouseOverItsTextAsAlignedAndShowsItsCursor) {
    struct Case {
        const wchar_t* horizontal;
        // A code for the alignment, not a coordinate: 0 is left, 1 right, 2 centred. The loop
        // works out the real start from it and the text width.
        int start;  // where the text starts in a 200-pixel element at x 0
    } cases[] = {{L"left", 0}, {L"right", 1}, {L"center", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.horizontal, CP_UTF8));
        // Centred and right-aligned elements place themselves; a fixed place
        // inside a 200-pixel parent keeps the numbers simple.
        ElementPtr e = Make(std::wstring(L"<linktext x='0' y='0' width='1' height='20' cursor='hand' horizontal='") +
                                c.horizontal + L"'/>",
                            200, 20);
        SetTitleAndUrl(e.get(), L"点击这里", L"http://127.0.0.1/");
        const int tw = Link(e)->TextWidth();
        ASSERT_GT(tw, 20);
        // With a text 60 pixels wide, the start is 0 for left, 140 for right and 70 for centred.
        const int left = c.start == 0 ? 0 : c.start == 1 ? 200 - tw : (200 - tw) / 2;
        ::SetCursor(SkinCursor(kSkinCursorArrow));
        // The cursor was set to the arrow just before, so finding the hand afterwards shows that
        // this hit test changed it.
        EXPECT_TRUE(e->HitTest(left + 1, 10));
        EXPECT_EQ(::GetCursor(), SkinCursor(kSkinCursorHand)) << "a hit shows the element's cursor";
        EXPECT_TRUE(e->HitTest(left + tw - 1, 10));
        // The text covers left up to left + tw - 1; the column at left + tw is already outside.
        EXPECT_FALSE(e->HitTest(left + tw, 10));
        // Left-aligned text starts at 0, so there is no column inside the element before it to
        // try.
        if (left > 0) {
            EXPECT_FALSE(e->HitTest(left - 1, 10));
        }
        // The rows are 0..19, so y 20 is the first one below the element.
        EXPECT_FALSE(e->HitTest(left + 1, 20));
    }
}

TEST_F(LinkTextTest, AClickInTheWindowReportsTheUrlToTheOwner) {
    SkinWindowHarness harness(owner_);
    ASSERT_TRUE(harness.ok());
    harness.Build(L"<subview width='300' height='40'>"
                  L"<linktext id='textad' x='10' y='10' width='200' height='20' color='FF0000FF' overcolor='FFFF0000'/>"
                  L"</subview>");
    ISkin* link = harness.window()->FindChild(L"textad");
    ASSERT_NE(link, nullptr);
    SetTitleAndUrl(link, L"精彩推荐", L"http://127.0.0.1/page?x=1");
    const int number = CommandNumberOf(L"textad");
    std::vector<std::wstring> urls;
    owner_.onEvent = [&](const RecordingOwner::Event& e) {
        // The first argument carries the URL as a pointer. It is copied into a wstring during the
        // event, so the comparison after the release does not depend on the pointer's lifetime.
        if (e.code == number) urls.push_back(PointerFromArg<const wchar_t>(e.wParam));
    };

    // The move comes before the press, as with a real mouse: the link is hovered first, then
    // pressed, and the URL is reported on release.
    harness.MoveTo(15, 15);
    EXPECT_EQ(harness.window()->HoverElement(), link);
    EXPECT_TRUE(static_cast<CSkinLinkText*>(AsSkinCtrl(link))->IsHovered());
    harness.Press(15, 15);
    EXPECT_TRUE(urls.empty()) << "a press alone opens nothing";
    harness.Release(15, 15);
    EXPECT_EQ(urls, std::vector<std::wstring>{L"http://127.0.0.1/page?x=1"});
    // The second argument is unused for a link and has to be 0.
    for (const auto& e : owner_.Of(number)) EXPECT_EQ(e.lParam, 0);

    // The element covers x 10..209, so 250 is outside its box as well, and the window is left with
    // no hovered element.
    harness.MoveTo(250, 15);  // past the text: the link is left
    EXPECT_EQ(harness.window()->HoverElement(), nullptr);
    EXPECT_FALSE(static_cast<CSkinLinkText*>(AsSkinCtrl(link))->IsHovered());
}

}  // namespace
