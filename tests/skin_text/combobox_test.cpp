// CSkinCombobox and its pop-up list, in a real skin window: the pop-up and
// the list box it makes, the list operations, opening and closing, picking
// an item, and what the combobox and the list draw.
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/text/skin_combobox.h"
#include "skin/text/text_elements.h"
#include "tests/skin_text/widget_test_support.h"

#include <functional>
#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

// These values repeat the clr attributes that SetUp writes into the skin, so a colour has to be
// changed in both places. For example, kFrameHover is clrHoverFrame='FF00C0FF'.
constexpr ARGB kFrameNormal = 0xFF404040, kFrameHover = 0xFF00C0FF, kItem = 0xFF202020, kItemHover = 0xFF0060A0,
               kText = 0xFFFFFFFF, kHoverText = 0xFFFFFF00;
// The order fixes the indices 0 to 3 that the tests pass around, and the count fixes the expected
// list height of 4 * 16 pixels. Two of the texts begin with "3D", which the FindString check
// relies on.
const wchar_t* const kFormats[] = {L"未转换", L"2D转3D", L"3D视频播放", L"3D转2D"};

class ComboboxTest : public WidgetTest {
protected:
    void RegisterTags() override { RegisterTextElements(); }

    // The button strip is written before the skin is built, because the skin names drop.png. A
    // failed ASSERT here keeps the test body from running, so the tests use combo_ without
    // checking it for null.
    void SetUp() override {
        WidgetTest::SetUp();
        // The drop button: 5 frames of 12 x 12, one colour each.
        ASSERT_TRUE(WriteStrip(SkinFile(L"drop.png"), 12, 12, {kRed, kGreen, kBlue, kYellow, kMagenta}));
        harness_.reset(new SkinWindowHarness(owner_));
        ASSERT_TRUE(harness_->ok());
        harness_->Build(
            L"<subview width='300' height='100' bgcolor='FF000000'>"
            L"<combox id='2t3d_combo' x='20' y='10' width='120' height='20' btImg='drop.png'"
            L" clrBK='FF101010' clrText='FFFFFFFF' clrNormalFrame='FF404040' clrHoverFrame='FF00C0FF'"
            L" clrHoverText='FFFFFF00' clrItemNormal='FF202020' clrItemHover='FF0060A0'/>"
            L"</subview>");
        combo_ = harness_->Find<CSkinCombobox>(L"2t3d_combo");
        ASSERT_NE(combo_, nullptr);
        for (const wchar_t* f : kFormats) ASSERT_TRUE(combo_->AddString(f));
    }
    // The window goes first, while the fixture state it was built on, such as owner_, is still in
    // place. After the reset combo_ must not be used.
    void TearDown() override {
        harness_.reset();
        WidgetTest::TearDown();
    }

    // Sends the press straight to the list box, so the real cursor stays where it is. Rows are 16
    // pixels high and the press lands mid-row: row 2 gives y 40, inside 32..47. SendMessage
    // returns after the press is handled, so results can be checked at once.
    void ClickRow(int row) {
        ::SendMessageW(combo_->ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row * 16 + 8));
    }
    // The screen point of a point of the skin window.
    POINT OnScreen(int x, int y) {
        POINT pt = {x, y};
        ::ClientToScreen(harness_->hwnd(), &pt);
        return pt;
    }
    // The cursor is shared with every test program running at the same
    // time: an act whose outcome depends on where it is runs again (after
    // its preparation) until the cursor stayed where the test put it.
    bool WithCursorAt(POINT at, const std::function<void()>& prepare, const std::function<void()>& act) {
        // Both steps can run up to 20 times, so prepare has to restore whatever act changes, such
        // as a list closed by the previous try. The cursor is compared after act, because a move
        // during act is what would spoil the outcome. False means no try was undisturbed.
        for (int attempt = 0; attempt < 20; ++attempt) {
            prepare();
            ::SetCursorPos(at.x, at.y);
            act();
            POINT now;
            if (::GetCursorPos(&now) && now.x == at.x && now.y == at.y) return true;
        }
        return false;
    }
    // A press on an open combobox closes it, so the state is checked first. The point (30, 20)
    // lies inside the combobox, which covers x 20..139 and y 10..29.
    void Open() {
        if (!combo_->IsOpen()) harness_->Click(30, 20);
    }

    std::unique_ptr<SkinWindowHarness> harness_;
    // Found in the skin that harness_ built, not owned here.
    CSkinCombobox* combo_ = nullptr;
};

TEST_F(ComboboxTest, ParsingMakesAHiddenTopMostPopUpWithAnOwnerDrawnListBox) {
    EXPECT_EQ(combo_->GetKind(), kSkinKindCombobox);
    HWND popup = combo_->PopupWindow(), list = combo_->ListWindow();
    ASSERT_TRUE(::IsWindow(popup));
    ASSERT_TRUE(::IsWindow(list));
    EXPECT_FALSE(::IsWindowVisible(popup));
    EXPECT_FALSE(combo_->IsOpen());
    // The mask is cast because WS_POPUP is the top bit: GetWindowLongW returns a signed LONG, and
    // the two sides have to compare with the same type.
    EXPECT_EQ(::GetWindowLongW(popup, GWL_STYLE) & WS_POPUP, static_cast<LONG>(WS_POPUP));
    EXPECT_EQ(::GetWindowLongW(popup, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
              static_cast<LONG>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    // A pop-up window has an owner rather than a parent, and the owner is a top-level window,
    // hence the GA_ROOT ancestor of the skin window.
    EXPECT_EQ(::GetWindow(popup, GW_OWNER), ::GetAncestor(harness_->hwnd(), GA_ROOT)) << "owned by the owner's window";
    EXPECT_EQ(::GetParent(list), popup);
    wchar_t cls[32] = {};
    ::GetClassNameW(list, cls, 32);
    EXPECT_EQ(_wcsicmp(cls, L"ListBox"), 0);
    // An owner-drawn list box keeps its strings itself only with LBS_HASSTRINGS. Masking with the
    // wanted bits leaves other styles free to be set.
    const DWORD wanted = WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(list, GWL_STYLE)) & wanted, wanted);
    EXPECT_EQ(combo_->List().Colours().frame, kFrameHover) << "the list's frame is the hover frame colour";
    EXPECT_EQ(combo_->List().Colours().itemHover, kItemHover);
}

TEST_F(ComboboxTest, ListOperations) {
    EXPECT_EQ(combo_->ItemCount(), 4);
    EXPECT_EQ(combo_->FindString(L"3D视频播放"), 2);
    // The match is on the whole text: "3D" begins items 2 and 3 and still finds nothing.
    EXPECT_EQ(combo_->FindString(L"3D"), -1);
    EXPECT_EQ(combo_->GetItemText(1), L"2D转3D");
    // Index 4 is one past the last item and reads as empty text.
    EXPECT_EQ(combo_->GetItemText(4), L"");
    combo_->ShowItem(3);
    EXPECT_EQ(combo_->CurrentText(), L"3D转2D");
    combo_->ShowItem(7);
    EXPECT_EQ(combo_->CurrentText(), L"未转换") << "out of range shows the first item";
    EXPECT_TRUE(owner_.Of(CommandNumberOf(L"2t3d_combo")).empty()) << "showing tells nobody";
    combo_->ClearList();
    EXPECT_EQ(combo_->ItemCount(), 0);
    EXPECT_EQ(combo_->FindString(L"未转换"), -1);
}

TEST_F(ComboboxTest, APressOpensTheListUnderTheComboboxAndASecondPressClosesIt) {
    harness_->MoveTo(30, 20);
    harness_->Press(30, 20);
    harness_->Release(30, 20);
    HWND popup = combo_->PopupWindow();
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_TRUE(combo_->IsOpen());
    RECT rc;
    ::GetWindowRect(popup, &rc);
    // The combobox's lower left corner: x 20, and y 10 + 20 = 30, turned into screen coordinates
    // because GetWindowRect reports those.
    const POINT below = OnScreen(20, 30);
    EXPECT_EQ(rc.left, below.x);
    EXPECT_EQ(rc.top, below.y);
    // One pixel wider than the combobox's 120, and one 16-pixel row for each of the four items.
    EXPECT_EQ(rc.right - rc.left, 121);
    EXPECT_EQ(rc.bottom - rc.top, 4 * 16);
    EXPECT_EQ(::GetFocus(), combo_->ListWindow());

    // The same press again, now with the list open and holding the focus, has to act as a toggle.
    harness_->Press(30, 20);
    harness_->Release(30, 20);
    EXPECT_FALSE(::IsWindowVisible(popup));
    EXPECT_FALSE(combo_->IsOpen());
}

TEST_F(ComboboxTest, PickingAnItemShowsItsTextThenTellsTheOwnerAndClosesTheList) {
    const int number = CommandNumberOf(L"2t3d_combo");
    std::vector<std::pair<int, std::wstring>> told;
    std::wstring shownWhenTold;
    // The shown text is read inside the callback, since a check after the pick could not tell
    // whether the text changed before or after the owner was told. The item text is copied into a
    // wstring, so the later comparison does not depend on the pointer still being valid.
    owner_.onEvent = [&](const RecordingOwner::Event& e) {
        if (e.code != number) return;
        told.emplace_back(e.wParam, PointerFromArg<const wchar_t>(e.lParam));
        shownWhenTold = combo_->CurrentText();
    };
    // The mouse went down into the list, away from the combobox.
    ASSERT_TRUE(WithCursorAt(POINT{5, 5}, [&] { Open(); told.clear(); }, [&] { ClickRow(2); }));
    EXPECT_EQ(told, (std::vector<std::pair<int, std::wstring>>{{2, L"3D视频播放"}}));
    EXPECT_EQ(shownWhenTold, L"3D视频播放") << "the owner reads the choice back from the shown text";
    EXPECT_EQ(combo_->CurrentText(), L"3D视频播放");
    EXPECT_EQ(combo_->List().SelectedIndex(), 2);
    EXPECT_FALSE(::IsWindowVisible(combo_->PopupWindow()));
    EXPECT_FALSE(combo_->IsOpen());

    // Below the last item is no item: nothing happens.
    harness_->Click(30, 20);
    // The list was opened again by the click above. The press that follows is at y 66, just below
    // the last row, which ends at 63.
    told.clear();
    ::SendMessageW(combo_->ListWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 4 * 16 + 2));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(combo_->IsOpen());
}

TEST_F(ComboboxTest, WithTheMouseOverTheComboboxAPickLeavesTheListOpen) {
    // The counterpart of the previous test: here the cursor rests on the combobox, which spans x
    // 20..139, while the row is picked. The text still changes, but the list stays open.
    ASSERT_TRUE(WithCursorAt(OnScreen(60, 20), [&] { Open(); }, [&] { ClickRow(1); }));
    EXPECT_EQ(combo_->CurrentText(), L"2D转3D");
    EXPECT_TRUE(combo_->IsOpen());
    EXPECT_TRUE(::IsWindowVisible(combo_->PopupWindow()));
}

// SelectItem reports the choice, unlike ShowItem. They also differ out of range: ShowItem falls
// back to the first item, while SelectItem(9) changes nothing and sends no event.
TEST_F(ComboboxTest, SelectingFromCodeTellsTheOwnerToo) {
    combo_->SelectItem(3);
    std::vector<RecordingOwner::Event> told = owner_.Of(CommandNumberOf(L"2t3d_combo"));
    // Fatal on failure, because the next line reads told[0].
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, 3);
    EXPECT_EQ(combo_->CurrentText(), L"3D转2D");
    combo_->SelectItem(9);
    EXPECT_EQ(owner_.Of(CommandNumberOf(L"2t3d_combo")).size(), 1u) << "no item, no choice";
}

TEST_F(ComboboxTest, TheListDrawsItsRowsWithTheHoverRowInTheHoverColours) {
    // Choosing row 1 before opening makes it the highlighted row in the first picture.
    combo_->SelectItem(1);
    harness_->Click(30, 20);
    HWND list = combo_->ListWindow();
    RECT client;
    ASSERT_TRUE(::GetClientRect(list, &client));
    // The canvas and the PaintList calls below use this same size, 121 by 64, so the pixel
    // positions match the real list.
    ASSERT_EQ(client.right, 121);
    ASSERT_EQ(client.bottom, 4 * 16);
    // Read from what the list draws rather than from the screen, which the
    // pop-ups of other tests running at the same time may cover.
    Canvas canvas(121, 4 * 16, kBlack);
    canvas.Clear();
    combo_->List().PaintList(canvas.graphics(), 121, 4 * 16);
    EXPECT_EQ(canvas.At(0, 0), kFrameHover) << "the frame";
    EXPECT_EQ(canvas.At(60, 1), kFrameHover);
    // The frame colour is still there at y 1, so the item colour is probed further in, at (2, 3).
    EXPECT_EQ(canvas.At(2, 3), kItem) << "row 0, inside the frame";
    // Row 1 covers y 16..31, so y 24 is its middle. The probe sits at the right end, beyond the
    // area the text counts use, which stops at x 115.
    EXPECT_EQ(canvas.At(118, 16 + 8), kItemHover) << "row 1 is the selected one";

    ::SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(30, 3 * 16 + 4));
    // The move was to y 52, inside row 3 at 48..63. It changes the hover row without changing the
    // selection.
    EXPECT_EQ(combo_->List().HoverIndex(), 3);
    canvas.Clear();
    combo_->List().PaintList(canvas.graphics(), 121, 4 * 16);
    canvas.Save(L"combo_list");
    SaveWindowShot(list, L"combo_list_window");
    // Row 1 is still selected but loses its highlight: the hover colours follow the hover row, not
    // the selection.
    EXPECT_EQ(canvas.At(118, 16 + 8), kItem);
    EXPECT_EQ(canvas.At(118, 3 * 16 + 8), kItemHover);
    // Each row's text is drawn: the hover row's in the hover text colour.
    EXPECT_GT(canvas.CountNear(SkinRect{4, 0, 112, 3 * 16}, kText, 60), 60) << "three rows of text";
    EXPECT_GT(canvas.CountNear(SkinRect{4, 3 * 16, 112, 16}, kHoverText, 60), 20);
    EXPECT_EQ(canvas.CountNear(SkinRect{4, 3 * 16, 112, 16}, kText, 60), 0);

    // Losing the focus: the hover row goes back to the selected one.
    ::SendMessageW(list, WM_KILLFOCUS, reinterpret_cast<WPARAM>(harness_->hwnd()), 0);
    EXPECT_EQ(combo_->List().HoverIndex(), 1);
}

TEST_F(ComboboxTest, LosingTheFocusToNoWindowClosesTheList) {
    harness_->Click(30, 20);
    const POINT over = OnScreen(60, 20);
    ::SetCursorPos(over.x, over.y);
    ::SendMessageW(combo_->ListWindow(), WM_KILLFOCUS, 0, 0);  // wherever the mouse is
    // A WM_KILLFOCUS with wParam 0 says that no window receives the focus. The list closes
    // although the cursor was put over the combobox.
    EXPECT_FALSE(combo_->IsOpen());
    EXPECT_FALSE(::IsWindowVisible(combo_->PopupWindow()));

    // To another window, it closes only when the mouse is not over the combobox.
    auto focusToWindow = [&] {
        ::SendMessageW(combo_->ListWindow(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(harness_->hwnd()), 0);
    };
    ASSERT_TRUE(WithCursorAt(over, [&] { Open(); }, focusToWindow));
    // The list is still open here, so the next prepare step clicks only if a disturbed try has
    // closed it.
    EXPECT_TRUE(combo_->IsOpen());
    ASSERT_TRUE(WithCursorAt(POINT{5, 5}, [&] { Open(); }, focusToWindow));
    EXPECT_FALSE(combo_->IsOpen());
}

TEST_F(ComboboxTest, ADisabledComboboxDoesNotOpen) {
    // The first argument switches: 1 disables, 0 enables again. Repeating the same click at the
    // end shows that the command, not the position, kept the list shut.
    combo_->DoCommand(kCmdDisable, 1, 0);
    EXPECT_FALSE(combo_->IsEnabled());
    harness_->Click(30, 20);
    EXPECT_FALSE(combo_->IsOpen());
    EXPECT_FALSE(::IsWindowVisible(combo_->PopupWindow()));
    combo_->DoCommand(kCmdDisable, 0, 0);
    harness_->Click(30, 20);
    EXPECT_TRUE(combo_->IsOpen());
}

TEST_F(ComboboxTest, ItDrawsItsFrameDropButtonAndText) {
    combo_->ShowItem(1);
    struct Case {
        const char* state;
        ARGB frame;
        ARGB button;
    };
    Canvas canvas(300, 100, kBlack);
    // The inner block frees the lock as soon as painting is done, so saving and probing the
    // picture do not hold up the window.
    auto probe = [&](const Case& c) {
        SCOPED_TRACE(c.state);
        {
            // As the window's animation thread paints: under its lock.
            CriticalSectionLock lock(harness_->window()->Lock());
            canvas.Paint(combo_);
        }
        canvas.Save(std::wstring(L"combo_") + ToWide(c.state));
        EXPECT_EQ(canvas.At(20, 20), c.frame) << "left edge";
        EXPECT_EQ(canvas.At(80, 10), c.frame) << "top edge";
        EXPECT_EQ(canvas.At(80, 29), c.frame) << "bottom edge";
        // The button at the right end, 1 pixel in, vertically centred.
        EXPECT_EQ(canvas.At(120 + 20 - 12 - 1 + 6, 10 + 4 + 6), c.button);
        // The searched area ends at x 121, short of the button at 127.
        const SkinRect text = canvas.BoundsNear(SkinRect{22, 12, 100, 18}, kText, 60);
        EXPECT_GT(text.width, 20) << "the current text";
        EXPECT_GE(text.left, 22);
    };
    harness_->MoveTo(200, 80);  // wherever the shared cursor was when the window was made
    // The button colours follow the strip's order: red is frame 0, green frame 1 and blue frame 2.
    probe({"normal", kFrameNormal, kRed});
    harness_->MoveTo(30, 20);
    probe({"hover", kFrameHover, kGreen});
    harness_->MoveTo(200, 80);
    harness_->Click(30, 20);
    // Moving away after the click shows that the open list, not the mouse, keeps the frame in its
    // hover colour.
    harness_->MoveTo(200, 80);
    probe({"open", kFrameHover, kBlue});
}

TEST_F(ComboboxTest, UnloadDestroysThePopUpAndAnOwnerWithoutAWindowGetsOneThatNeverOpens) {
    // The handle is taken before Unload, so that the check afterwards needs nothing from the
    // combobox.
    HWND popup = combo_->PopupWindow();
    harness_->window()->Unload();
    EXPECT_FALSE(::IsWindow(popup));

    RecordingOwner windowless;  // answers 4268 with 0
    // Declared after its owner, the element is destroyed before it.
    ElementPtr e = Make(L"<combox x='0' y='0' width='100' height='20'/>", &windowless);
    CSkinCombobox* lone = static_cast<CSkinCombobox*>(e.get());
    EXPECT_TRUE(lone->AddString(L"未转换")) << "the list can still be filled";
    // The press is inside the 100 by 20 box, yet it is not taken, since there is no pop-up to
    // open.
    EXPECT_FALSE(lone->OnLButtonDown(5, 5));
    EXPECT_FALSE(lone->IsOpen());
}

}  // namespace
