// Every widget of the text and button families together in one real skin
// window, as a control bar would hold them: each one draws into its place in
// the window's back buffer, the round play button takes the mouse only inside
// its circle, and the whole bar is saved as a picture to look at.
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/command_numbers.h"
#include "skin/text/skin_combobox.h"
#include "tests/skin_buttons/button_test_support.h"

#include <cmath>
#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

// The same level goes into red, green and blue under full alpha, so it must stay within 0 to 255:
// Shade(0x70) is 0xFF707070.
ARGB Shade(int level) { return 0xFF000000 | (level << 16) | (level << 8) | level; }

// SetUp writes the pictures, builds the window from markup that names them, then sends the widgets
// their text. Drawn() counts what stands out from the known background, so the colours and places
// chosen in SetUp are also what the tests measure against.
class WidgetPanelTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        UseTemplate(L"<caption face='微软雅黑' size='9' color='FFFFFFFF' alignment='center'/>"
                    L"<label face='宋体' size='9' color='FFE0E0E0' alignment='vcenter'/>");
        // A round play button: a disc per state with a triangle on it; the
        // hit mask is the disc itself.
        const int d = 28;
        const ARGB discs[] = {Shade(0x70), Shade(0xA0), Shade(0x40), Shade(0x38), kWhite};
        // The half-pixel offset puts the centre between pixels 13 and 14, with a radius of 13.5:
        // pixel (1, 1) lies 17.7 away and is transparent, (14, 14) only 0.7. The triangle narrows
        // from 13 rows at fx 10 to 3 at fx 20; the fifth frame has none and stays a plain white
        // disc.
        ASSERT_TRUE(WritePng(SkinFile(L"play.png"), 5 * d, d, [&](int x, int y) -> ARGB {
            const int frame = x / d, fx = x % d;
            const double dx = fx - d / 2.0 + 0.5, dy = y - d / 2.0 + 0.5;
            if (std::sqrt(dx * dx + dy * dy) > d / 2.0 - 0.5) return 0;
            const bool triangle = fx >= 10 && fx <= 20 && std::abs(y - d / 2) <= (20 - fx) / 2 + 1;
            return triangle && frame < 4 ? kWhite : discs[frame];
        }));
        // Row y gets shade 0x30 + 2y, so 0x30 at the top and 0x7E at the bottom. Drawn() works out
        // the same gradient again; change both together.
        ASSERT_TRUE(WritePng(SkinFile(L"bar.png"), 4, 40, [](int, int y) { return Shade(0x30 + y * 2); }));
        // Four columns by three rows of 14-pixel cells. The border is decided first, so no mark
        // covers it; row 0 has no mark, row 1 two diagonal strokes, row 2 a 6 by 6 square.
        ASSERT_TRUE(WritePng(SkinFile(L"box.png"), 4 * 14, 3 * 14, [](int x, int y) -> ARGB {
            const int column = x / 14, row = y / 14, cx = x % 14, cy = y % 14;
            if (cx == 0 || cy == 0 || cx == 13 || cy == 13) return column == 3 ? Shade(0x60) : Shade(0xC0 + column * 0x18);
            if (row == 1 && std::abs((cx - 3) - (cy - 3)) <= 1 && cx < 7) return kGreen;
            if (row == 1 && std::abs((cx - 6) + (cy - 10)) <= 1 && cx >= 6) return kGreen;
            if (row == 2 && cx >= 4 && cx <= 9 && cy >= 4 && cy <= 9) return kGreen;
            return Shade(0x28);
        }));
        ASSERT_TRUE(WriteStrip(SkinFile(L"drop.png"), 12, 12, {Shade(0x80), Shade(0xB0), Shade(0xE0), Shade(0x50),
                                                              Shade(0x50)}));
        harness_.reset(new SkinWindowHarness(owner_));
        ASSERT_TRUE(harness_->ok());
        // These places are repeated by hand in the parts table, in the mouse points and in
        // Drawn(), which relies on the bar starting at y 60 and on the background FF181818. When a
        // widget moves, they have to follow.
        harness_->Build(
            L"<subview width='380' height='100' bgcolor='FF181818'>"
            L"<pic id='bar' image='bar.png' x='0' y='60' width='1' height='40' horizontal='tiled'/>"
            L"<btn id='play' image='play.png' x='8' y='66' width='28' height='28' cursor='hand'/>"
            L"<step_btn id='part_next' style='caption' x='44' y='68' width='50' height='24'/>"
            L"<text id='time' x='100' y='66' width='120' height='28' size='10' color='FFFFFFFF' offcolor='FF000000'"
            L" alignment='vcenter'/>"
            L"<check_btn id='2t3d_rb' image='box.png' x='230' y='73' width='14' height='14' check='1'>"
            L"<text id='txt' style='label' x='18' y='0' width='1' height='1'/></check_btn>"
            L"<linktext id='textad' x='8' y='8' width='200' height='20' size='10' color='FF40C0FF'"
            L" overcolor='FFFFC040' cursor='hand'/>"
            L"<combox id='2t3d_combo' x='230' y='8' width='130' height='20' btImg='drop.png' clrText='FFFFFFFF'"
            L" clrNormalFrame='FF606060' clrHoverFrame='FF40C0FF' clrItemNormal='FF202020' clrItemHover='FF2060A0'"
            L" clrHoverText='FFFFFFFF'/>"
            L"<text_btn id='close' style='caption' x='300' y='68' width='60' height='24'/>"
            L"</subview>");
        ISkin* w = harness_->window();
        w->FindChild(L"part_next")->DoCommand(kCmdText, ArgFromPointer(L"下一集"), 0);
        w->FindChild(L"time")->DoCommand(kCmdText, ArgFromPointer(L"00:12:34 / 01:30:00"), 0);
        w->FindChild(L"2t3d_rb")->DoCommand(kCmdText, ArgFromPointer(L"红蓝"), 0);
        w->FindChild(L"textad")->DoCommand(kCmdSetTitleAndURL, ArgFromPointer(L"精彩推荐：新片抢先看"),
                                           ArgFromPointer(L"http://127.0.0.1/"));
        w->FindChild(L"close")->DoCommand(kCmdText, ArgFromPointer(L"关闭"), 0);
        auto* combo = harness_->Find<CSkinCombobox>(L"2t3d_combo");
        for (const wchar_t* f : {L"未转换", L"2D转3D", L"3D视频播放"}) combo->AddString(f);
        combo->ShowItem(1);
    }
    void TearDown() override {
        // The harness was built on top of the base fixture, so it goes first; left to the
        // destructor, it would outlive ButtonTest::TearDown().
        harness_.reset();
        ButtonTest::TearDown();
    }

    // Pixels of a part of the back buffer that are not the bar or window
    // background behind them.
    int Drawn(const SkinRect& area) {
        // Rendering first makes the count reflect the present state. The lock is then held to the
        // end, while the back buffer is fetched and read.
        harness_->window()->Render();
        CriticalSectionLock lock(harness_->window()->Lock());
        Gdiplus::GpBitmap* back = harness_->window()->BackBuffer();
        int drawn = 0;
        for (int y = area.top; y < area.top + area.height; ++y)
            for (int x = area.left; x < area.left + area.width; ++x) {
                const ARGB c = PixelOf(back, x, y);
                // At y 80 the bar behind is 0x30 + 40 = 0x58; above y 60 it is the window's own
                // colour. A part shaded like the bar goes uncounted: at row 92 the bar is 0x70,
                // the same as the first play disc.
                const ARGB behind = y >= 60 ? Shade(0x30 + (y - 60) * 2) : 0xFF181818;
                drawn += !Near(c, behind, 12);
            }
        return drawn;
    }

    std::unique_ptr<SkinWindowHarness> harness_;
};

TEST_F(WidgetPanelTest, EveryWidgetDrawsInItsPlace) {
    struct Part {
        const char* id;
        SkinRect area;
        int atLeast;
    } parts[] = {
        {"play", {8, 66, 28, 28}, 400},     {"part_next", {44, 68, 50, 24}, 300},
        {"time", {100, 66, 120, 28}, 100},  {"2t3d_rb", {230, 73, 60, 14}, 100},
        {"textad", {8, 8, 200, 20}, 100},   {"2t3d_combo", {230, 8, 130, 20}, 150},
        {"close", {300, 68, 60, 24}, 300},
    };
    // The minimums are floors, not exact counts, and leave room for differences in text rendering.
    // Counting comes before any mouse move, so no hover colour adds to it.
    for (const Part& p : parts) EXPECT_GE(Drawn(p.area), p.atLeast) << p.id;
    harness_->MoveTo(20, 80);  // over the play button
    harness_->MoveTo(240, 18);
    // The moves end over the combo box, so this render is needed for the saved picture to show the
    // state they leave.
    harness_->window()->Render();
    SaveShot(harness_->window()->BackBuffer(), L"panel");
}

TEST_F(WidgetPanelTest, TheRoundButtonTakesTheMouseOnlyInsideItsDisc) {
    const int play = CommandNumberOf(L"play");
    // In the button this is pixel (1, 1), transparent in the picture. Clicking here first lets the
    // later count of one cover both clicks.
    harness_->Click(9, 67);  // the corner of its square, outside the disc
    EXPECT_TRUE(owner_.Of(play).empty());
    harness_->Click(22, 80);
    EXPECT_EQ(owner_.Of(play).size(), 1u);
}

TEST_F(ButtonTest, EveryWidgetSurvivesSizesOfZeroAndLess) {
    ASSERT_TRUE(WriteStrip(SkinFile(L"drop.png"), 12, 12, {kRed, kGreen, kBlue, kYellow, kMagenta}));
    ASSERT_TRUE(WriteStrip(SkinFile(L"arrow.png"), 8, 6, {kGreen, kBlue}));
    ASSERT_TRUE(WriteStrip(SkinFile(L"left.png"), 4, kStripHeight, {kCyan, kCyan, kCyan, kCyan, kCyan}));
    const wchar_t* const elements[] = {
        L"<text size='9'", L"<linktext color='FF000000'", L"<pic image='btn.png' imagenum='0' animate='1'",
        L"<combox btImg='drop.png' clrText='FF000000'",
        L"<btn image='btn.png'", L"<btn", L"<btn image='btn.png' image_left='left.png' image_right='left.png'",
        L"<text_btn", L"<textex_btn image='btn.png' imagearrow='arrow.png'", L"<step_btn image='btn.png'",
        L"<check_btn image='btn.png'",
    };
    // Sizes that leave no room: none at all, or less than none.
    const wchar_t* const sizes[] = {L" width='-120' height='-120'", L" width='-100' height='-100'",
                                    L" width='-130' height='20'"};
    std::vector<std::wstring> cases;
    // Each element is an unclosed tag, completed here with position and size: 11 elements by 3
    // sizes, plus the two tiled pictures below, make 35 cases.
    for (const wchar_t* element : elements)
        for (const wchar_t* size : sizes) cases.push_back(std::wstring(element) + L" x='0' y='0'" + size + L"/>");
    // Tiled, a pixel width is a margin: one wider than the parent leaves less than nothing.
    cases.push_back(L"<pic image='btn.png' horizontal='tiled' vertical='tiled' x='0' y='0' width='150' height='150'/>");
    // The exact limit: a margin of 100 in a parent of 100 leaves a width of 0.
    cases.push_back(L"<pic image='btn.png' horizontal='tiled' x='0' y='0' width='100' height='20'/>");
    for (const std::wstring& xml : cases) {
        {
            SCOPED_TRACE(ToBytes(xml, CP_UTF8));
            ElementPtr e = Make(xml, 100, 100);
            // Guards the case itself: with a positive width, the ink check below would no longer
            // be about an element without room.
            ASSERT_LE(e->Rect().width, 0);
            e->DoCommand(kCmdText, ArgFromPointer(L"播放"), 0);
            for (int i = 0; i < 3; ++i) e->Tick();
            // Entering before the paint and leaving after it means the element is painted with the
            // mouse over it.
            e->OnMouseEnter(0, 0);
            Canvas canvas(100, 100);
            canvas.Paint(e.get());
            e->OnMouseLeave();
            // A text without width is the one that draws unconstrained.
            if (e->Rect().width == 0 && xml.rfind(L"<text ", 0) == 0) continue;
            // The skip above matches the tag name with its trailing space, so text_btn and
            // textex_btn still get here, as does a text of negative width.
            EXPECT_EQ(canvas.InkCount(), 0);
        }
    }
}

}  // namespace
