// CSkinText: where its font and colours come from, the "text" command and its
// measurement, and what it paints in boxes that hold the text, that are too
// small for it, or that have no room at all.
#include "platform/handle.h"
#include "platform/thread.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/skin_message.h"
#include "skin/text/skin_font.h"
#include "skin/text/skin_text.h"
#include "skin/text/text_elements.h"
#include "tests/skin_text/widget_test_support.h"

#include <clocale>
#include <cwchar>

using namespace vexo;
using namespace vexo::test;

namespace {

constexpr wchar_t kLongText[] = L"网络播放器正在缓冲数据，请稍候片刻";  // far wider than 100 pixels at 9 points

class TextTest : public WidgetTest {
protected:
    void RegisterTags() override { RegisterTextElements(); }

    CSkinText* Text(const ElementPtr& e) { return static_cast<CSkinText*>(e.get()); }
    // Sends the text as a command whose argument carries the pointer, and returns the command's
    // result, which is the measured width in pixels. The flags go through unchanged: 1 sets the
    // text without a repaint and without leave to cut it.
    int SetText(const ElementPtr& e, const wchar_t* text, int flags = 0) {
        return e->DoCommand(kCmdText, ArgFromPointer(text), flags);
    }
};

TEST_F(TextTest, FontAndColoursComeFromTheNamedStyleOrFromTheElement) {
    // The template is kept before any element is made, so that the case naming the style caption
    // finds it.
    UseTemplate(L"<caption face='微软雅黑' size='10.5' color='FFFFFFFF' bold='1' alignment='right'"
                L" offcolor='FF000000' colorDN='FF00FF00'/>");
    struct Case {
        const wchar_t* xml;
        const wchar_t* face;
        float size;
        uint32_t colour, offset, pressed, alignment;
        bool bold;
    } cases[] = {
        // Nothing given: the defaults.
        {L"<text/>", L"宋体", 9.0f, 0xFF000000, 0, 0, 0, false},
        {L"<text face='Tahoma' size='12' color='80112233' bold='2' alignment='VCENTER' offcolor='FF0000FF'"
         L" colorDN='FFFF0000'/>",
         L"Tahoma", 12.0f, 0x80112233, 0xFF0000FF, 0xFFFF0000, kTextAlignVCenter, true},
        // A style replaces the element's own attributes.
        {L"<text style='caption' face='Tahoma' size='20' color='FF123456'/>", L"微软雅黑", 10.5f, 0xFFFFFFFF,
         0xFF000000, 0xFF00FF00, kTextAlignRight, true},
        // A style the template lacks leaves no face and no size: the skin error shows.
        {L"<text style='nosuchstyle' face='Tahoma' size='12'/>", L"", 0.0f, 0xFF000000, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        ElementPtr e = Make(c.xml);
        EXPECT_EQ(e->GetKind(), kSkinKindText);
        EXPECT_EQ(Text(e)->Face(), c.face);
        EXPECT_FLOAT_EQ(Text(e)->Size(), c.size);
        EXPECT_FLOAT_EQ(Text(e)->CurrentSize(), c.size);
        EXPECT_EQ(Text(e)->Colour(), c.colour);
        EXPECT_EQ(Text(e)->OffsetColour(), c.offset);
        EXPECT_EQ(Text(e)->PressedColour(), c.pressed);
        EXPECT_EQ(Text(e)->TextAlignment(), c.alignment);
        EXPECT_EQ(Text(e)->Bold(), c.bold);
        EXPECT_TRUE(Text(e)->EllipsisAllowed());
    }
}

TEST_F(TextTest, AlignmentWords) {
    struct Case {
        const wchar_t* word;
        uint32_t bits;
    } cases[] = {
        {L"hcenter", kTextAlignHCenter}, {L"Right", kTextAlignRight}, {L"VCENTER", kTextAlignVCenter},
        {L"center", kTextAlignHCenter | kTextAlignVCenter}, {L"left", 0}, {L"", 0}, {L"middle", 0},
    };
    // Case does not matter, center sets both axes at once, and left, an empty word or an unknown
    // one gives 0.
    for (const Case& c : cases) EXPECT_EQ(TextAlignmentOf(c.word), c.bits) << ToBytes(c.word, CP_UTF8);
}

TEST_F(TextTest, SizesAreReadTheSameWhateverTheLocaleSays) {
    // A locale whose decimal mark is a comma; the skin's "10.5" must stay 10.5.
    const wchar_t* previous = _wsetlocale(LC_ALL, nullptr);
    // The pointer may refer to storage that the next _wsetlocale call overwrites, so the name is
    // copied before the locale is changed.
    std::wstring restore = previous ? previous : L"C";
    if (!_wsetlocale(LC_ALL, L"German") && !_wsetlocale(LC_ALL, L"de-DE"))
        GTEST_SKIP() << "no comma-decimal locale here";
    ASSERT_DOUBLE_EQ(std::wcstod(L"10,5", nullptr), 10.5) << "the locale is in effect";
    // The size is read while the comma locale is in force. A conversion that followed the locale
    // would stop at the point and give 10.
    ElementPtr e = Make(L"<text size='10.5'/>");
    _wsetlocale(LC_ALL, restore.c_str());
    EXPECT_FLOAT_EQ(Text(e)->Size(), 10.5f);
}

TEST_F(TextTest, TheTextCommandStoresTheTextMeasuresItAndAsksForARepaint) {
    ElementPtr e = Make(L"<text/>");
    owner_.Clear();
    const int width = SetText(e, L"播放中");
    EXPECT_EQ(Text(e)->Text(), L"播放中");
    EXPECT_GT(width, 20) << "three Chinese characters at 9 points";
    EXPECT_LT(width, 80);
    EXPECT_EQ(width, Text(e)->TextWidth());
    EXPECT_GE(owner_.Count(kSkinMsgGetWindow), 1) << "measured in the owner's window";
    EXPECT_TRUE(e->Tick()) << "a new text asks for one repaint";
    EXPECT_FALSE(e->Tick());

    EXPECT_EQ(SetText(e, L"播放中"), width) << "the same text is measured again";
    EXPECT_FALSE(e->Tick()) << "but changes nothing";
    EXPECT_EQ(SetText(e, nullptr), width) << "no text keeps the one there";
    EXPECT_EQ(Text(e)->Text(), L"播放中");

    // Flag 1: no repaint, and no ellipsis when it does not fit.
    const int longer = SetText(e, L"播放中播放中", 1);
    EXPECT_GT(longer, width);
    // The text has changed, as the greater width shows, yet the flag holds the repaint back.
    EXPECT_FALSE(e->Tick());
    EXPECT_FALSE(Text(e)->EllipsisAllowed());
    // The flag is applied even when no text comes with the command, so this gives back the leave
    // to cut while the text stays.
    SetText(e, nullptr, 0);
    EXPECT_TRUE(Text(e)->EllipsisAllowed());

    // Shown hot-key marks are not measured.
    const int plain = SetText(e, L"Play");
    // At first the & is measured like any other character. After the command below, the same
    // string must give the width of plain Play, so the width kept from before cannot be reused.
    EXPECT_GT(SetText(e, L"&Play"), plain);
    e->DoCommand(kCmdSetLocalUnderLine, 0, 1);
    EXPECT_EQ(SetText(e, L"&Play"), plain);

    // The same text in a bigger font is measured anew.
    Text(e)->SetFontSize(18.0f);
    // The string has not changed since the last call; only the size went from 9 to 18 points.
    // Returning the earlier width would leave this equal to plain.
    EXPECT_GT(SetText(e, L"&Play"), plain);
}

TEST_F(TextTest, ChineseTextIsDrawnInTheFacesTheSkinNames) {
    for (const wchar_t* face : {L"宋体", L"微软雅黑", L"NoSuchFace"}) {
        SCOPED_TRACE(ToBytes(face, CP_UTF8));
        // An unknown face must also give a family name, since its text is to be drawn in a
        // substitute.
        EXPECT_FALSE(SkinFontFamilyName(face).empty()) << "some family draws it";
        ElementPtr e = Make(std::wstring(L"<text face='") + face + L"' size='12' color='FF000000'/>", 200, 40);
        SetText(e, L"正在缓冲：50 %");
        Canvas canvas(200, 40);
        canvas.Paint(e.get());
        canvas.Save(std::wstring(L"text_chinese_") + (face[0] == L'N' ? L"fallback" : face == std::wstring(L"宋体") ? L"song" : L"yahei"));
        SkinRect ink = canvas.InkBounds();
        EXPECT_GT(canvas.CountNear(kBlack, 60), 40) << "dark glyph pixels";
        // Ink over more than half the measured width shows that the string was drawn and not just
        // a first glyph or two; the next line lets it end at most 2 pixels past that width.
        EXPECT_GT(ink.width, Text(e)->TextWidth() / 2);
        EXPECT_LE(ink.left + ink.width, Text(e)->TextWidth() + 2);
    }
}

TEST_F(TextTest, AFittingTextIsPlacedByItsAlignment) {
    struct Case {
        const wchar_t* alignment;
        int expectedLeft;     // where the text box starts: -1 left, 0 centred, 1 right
        bool verticallyCentred;
    } cases[] = {
        {L"", -1, false}, {L"right", 1, false}, {L"hcenter", 0, false}, {L"vcenter", -1, true}, {L"center", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.alignment, CP_UTF8));
        ElementPtr e = Make(std::wstring(L"<text x='10' y='5' width='200' height='50' size='10' alignment='") +
                                c.alignment + L"'/>",
                            240, 70);
        // The measured width is the box that the alignment moves. With a width of 60, right
        // alignment starts it at 10 + 200 - 60 = 150 and centring at 10 + 140 / 2 = 80.
        const int width = SetText(e, L"播放进度");
        Canvas canvas(240, 70);
        canvas.Paint(e.get());
        const SkinRect ink = canvas.InkBounds();
        ASSERT_GT(ink.width, 0);
        // The measured box carries a little room on both sides of the glyphs.
        const int boxLeft = c.expectedLeft < 0 ? 10 : c.expectedLeft > 0 ? 10 + 200 - width : 10 + (200 - width) / 2;
        EXPECT_GE(ink.left, boxLeft);
        EXPECT_LE(ink.left, boxLeft + 6);
        EXPECT_LE(ink.left + ink.width, boxLeft + width);
        const int middle = ink.top + ink.height / 2;
        if (c.verticallyCentred) {
            // The element's middle is at 5 + 50 / 2 = 30. Glyph ink need not be centred on its
            // line, hence the 4 pixels of play.
            EXPECT_NEAR(middle, 5 + 25, 4);
        } else {
            EXPECT_LT(ink.top, 5 + 8);
        }
    }
}

TEST_F(TextTest, ATextTooWideForItsBoxIsCutWithAnEllipsisOrWrapsWhenTheBoxIsHigh) {
    // One line high: the text is cut to the box, with an ellipsis...
    ElementPtr line = Make(L"<text x='0' y='0' width='100' height='20'/>", 300, 80);
    ASSERT_GT(SetText(line, kLongText), 150);
    Canvas canvas(300, 80);
    canvas.Paint(line.get());
    canvas.Save(L"text_ellipsis");
    SkinRect ink = canvas.InkBounds();
    EXPECT_GT(ink.width, 50);
    EXPECT_LE(ink.left + ink.width, 100);
    EXPECT_LE(ink.top + ink.height, 20);
    // ...and nothing at all when the text was set without leave to cut it.
    SetText(line, kLongText, 1);
    canvas.Paint(line.get());
    EXPECT_EQ(canvas.InkCount(), 0);

    // Higher than a line by more than 10 pixels: the text wraps in the box.
    ElementPtr high = Make(L"<text x='0' y='0' width='100' height='60'/>", 300, 80);
    SetText(high, kLongText);
    canvas.Paint(high.get());
    canvas.Save(L"text_wrapped");
    SkinRect wrapped = canvas.InkBounds();
    EXPECT_LE(wrapped.left + wrapped.width, 100);
    // ink.height is the height of the single cut line: if that were 12, the wrapped text would
    // have to be more than 18 high.
    EXPECT_GT(wrapped.height, ink.height * 3 / 2) << "more than one line";
    EXPECT_LE(wrapped.top + wrapped.height, 60);

    // A box of 3 pixels or less shows nothing of a text that does not fit.
    ElementPtr narrow = Make(L"<text x='0' y='0' width='3' height='20'/>", 300, 80);
    SetText(narrow, kLongText);
    canvas.Paint(narrow.get());
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST_F(TextTest, ABoxWithoutWidthDrawsTheWholeTextUnlessItIsStretchedAndANegativeWidthDrawsNothing) {
    // A negative width, or a pixel width that is stretched, is taken off the parent's 200 pixels:
    // 200 - 200 leaves 0 and 200 - 250 leaves -50.
    struct Case {
        const wchar_t* xml;
        bool drawn;
    } cases[] = {
        // A width of -200 leaves no room in a 200-pixel parent (cx 0).
        {L"<text x='0' y='0' width='-200' height='20'/>", true},
        {L"<text x='0' y='0' width='200' height='20' horizontal='stretch'/>", false},  // cx 0, stretched
        {L"<text x='0' y='0' width='-250' height='20'/>", false},                      // cx -50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        ElementPtr e = Make(c.xml, 200, 40);
        SetText(e, kLongText);
        // The canvas is twice as wide as the parent, so a text running past its box is painted
        // where it can be measured.
        Canvas canvas(400, 40);
        canvas.Paint(e.get());
        if (c.drawn) {
            EXPECT_GE(canvas.InkBounds().width, Text(e)->TextWidth() * 3 / 4) << "the whole text, past the box";
        } else {
            EXPECT_EQ(canvas.InkCount(), 0);
        }
    }
}

TEST_F(TextTest, AnOffsetColourDrawsASecondCopyOnePixelLowerUnderTheText) {
    // The three boxes are one with ample room, one left with no width because 200 - 200 is 0, and
    // one 60 pixels wide. The shadow must come out the same in each.
    for (const wchar_t* box : {L"width='200' height='30'", L"width='-200' height='30'", L"width='60' height='20'"}) {
        SCOPED_TRACE(ToBytes(box, CP_UTF8));
        ElementPtr e = Make(std::wstring(L"<text x='0' y='0' ") + box +
                                L" size='14' bold='1' color='FFFF0000' offcolor='FF0000FF'/>",
                            200, 40);
        SetText(e, L"IIII缓冲");
        Canvas canvas(240, 40);
        canvas.Paint(e.get());
        canvas.Save(L"text_offset");
        const SkinRect red = canvas.BoundsNear(kRed, 60), blue = canvas.BoundsNear(kBlue, 60);
        ASSERT_GT(red.height, 0);
        ASSERT_GT(blue.height, 0) << "the shadow shows below the text";
        // Only the bottom edges are compared, because the text covers much of the shadow and its
        // upper parts may not show. If the red ends in row 20, the blue must end in row 21.
        EXPECT_EQ(blue.top + blue.height, red.top + red.height + 1) << "one pixel lower";
        EXPECT_GT(canvas.CountNear(kRed, 60), canvas.CountNear(kBlue, 60)) << "the text is on top";
    }
}

TEST_F(TextTest, BigFontAddsOnePointAndGoesBack) {
    // The box has no width left (200 - 200), and such a box shows the whole text, so growth
    // appears in the ink instead of being cut off.
    ElementPtr e = Make(L"<text x='0' y='0' width='-200' height='30' size='10'/>", 200, 40);
    SetText(e, L"00:12:34");
    Canvas canvas(300, 40);
    canvas.Paint(e.get());
    const SkinRect normal = canvas.InkBounds();
    e->DoCommand(kCmdSetBigFont, 1, 0);
    EXPECT_FLOAT_EQ(Text(e)->CurrentSize(), 11.0f);
    canvas.Paint(e.get());
    EXPECT_GT(canvas.InkBounds().width, normal.width);
    e->DoCommand(kCmdSetBigFont, 0, 0);
    EXPECT_FLOAT_EQ(Text(e)->CurrentSize(), 10.0f);
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.InkBounds(), normal);
}

TEST_F(TextTest, ColourCommandsAndThePressedColourOfTheParentButton) {
    ElementPtr e = Make(L"<text x='0' y='0' width='200' height='30' size='14' bold='1' colorDN='FF00FF00'/>", 200, 40);
    SetText(e, L"IIII暂停");
    // Uses up the repaint the new text asked for, so that the next true can come only from the
    // colour.
    e->Tick();
    // The colour travels in the int argument. 0xFFFF0000 lies above the largest int, so it is
    // cast, and its 32 bits arrive unchanged.
    e->DoCommand(kCmdSetFontColor, 0, static_cast<int>(0xFFFF0000));
    EXPECT_TRUE(e->Tick()) << "a new colour repaints";
    Canvas canvas(200, 40);
    canvas.Paint(e.get());
    EXPECT_GT(canvas.CountNear(kRed, 60), 20);
    Text(e)->SetParentPressed(true);
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.CountNear(kRed, 60), 0);
    EXPECT_GT(canvas.CountNear(kGreen, 60), 20);

    // "SetState" reaches SetState; a hidden text paints nothing.
    e->DoCommand(kCmdSetState, 0, 7);
    EXPECT_FALSE(e->IsVisible());
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST_F(TextTest, ACommandFromOutsideWaitsForTheWindowsLock) {
    SkinWindowHarness harness(owner_);
    ASSERT_TRUE(harness.ok());
    harness.Build(L"<subview width='200' height='50'><text id='status' x='0' y='0' width='200' height='20'/></subview>");
    ISkin* text = harness.window()->FindChild(L"status");
    ASSERT_NE(text, nullptr);

    // While another thread holds the lock (as the animation thread does while
    // it paints), a command from a third thread does not get through.
    UniqueHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Thread painter;
    // The painter reports through held once it has the lock and keeps it until release is set. Its
    // wait ends after 10 seconds at the latest, so a test that fails before setting release does
    // not leave it waiting forever.
    ASSERT_TRUE(painter.Start([&]() -> DWORD {
        CriticalSectionLock lock(harness.window()->Lock());
        ::SetEvent(held.get());
        ::WaitForSingleObject(release.get(), 10000);
        return 0;
    }));
    // Without this wait the commander could be first to the lock and finish at once, and the test
    // would show nothing about blocking.
    ASSERT_EQ(::WaitForSingleObject(held.get(), 10000), WAIT_OBJECT_0);
    std::atomic<bool> done{false};
    Thread commander;
    ASSERT_TRUE(commander.Start([&]() -> DWORD {
        text->DoCommand(kCmdSetFontColor, 0, static_cast<int>(0xFF00FF00));
        done = true;
        return 0;
    }));
    EXPECT_EQ(::WaitForSingleObject(commander.handle(), 200), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(done);
    ::SetEvent(release.get());
    // Returning from the painter's function gives up the lock, which lets the commander through.
    // Both threads are joined before done and the colour are read.
    painter.Join();
    commander.Join();
    EXPECT_TRUE(done);
    // The command must have waited and then taken effect; a command dropped for want of the lock
    // would also return, but leave the old colour.
    EXPECT_EQ(static_cast<CSkinText*>(AsSkinCtrl(text))->Colour(), 0xFF00FF00u);
}

}  // namespace
