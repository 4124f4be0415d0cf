// A real skin window on a real parent: painting into the back buffer and the
// window, mouse routing and notifications, tooltips, the animation thread,
// window shapes, and the window's own messages.
#include "platform/gdi/device_context.h"
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "skin/skin_window.h"
#include "tests/skin/skin_test_support.h"

#include <commctrl.h>

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

// Checks a skin window by what shows from outside: pixels, the events a recording owner collects,
// and what the system says about handles, capture and regions. The fixture makes a borderless
// parent, a skin window inside it and an owner; tests then build an element tree from XML, send
// messages and read the results. Sent messages are handled before the call returns, so their
// effects can be checked at once, while posted messages and animation ticks arrive later and have
// to be pumped or waited for. Teardown goes from the inside out: the tree, the skin window, the
// tooltip control, then the parent.
constexpr wchar_t kParentClass[] = L"VexoSkinTestParent";
// The parent has no border, so its client area starts exactly here. Taking these values off a
// child's screen rectangle gives its place in the parent: 320 - 300 = 20.
constexpr int kParentLeft = 300, kParentTop = 200;

// The browser's window in these tests: it records the keys its children post.
class ParentWindow : public WindowImpl {
public:
    ~ParentWindow() override {
        // Destroying the window here, while this class is still whole, lets the last messages
        // reach its override. The handle is already null when the fixture's TearDown has run.
        if (hwnd()) DestroyWindow();
    }
    std::vector<WPARAM> keys;

protected:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        // False passes the message on to the default handling, so the parent otherwise behaves
        // like an ordinary window.
        if (message != WM_KEYDOWN) return false;
        keys.push_back(wParam);
        result = 0;
        return true;
    }
};

class SkinWindowTest : public SkinTest {
protected:
    // A failed ASSERT returns from here at once. If that happens before the skin window is made,
    // window_ is still null, and TearDown relies on that.
    void SetUp() override {
        SkinTest::SetUp();
        WindowClassSpec layoutRule;
        layoutRule.name = kParentClass;
        layoutRule.procedure = &WindowImpl::StaticProcedure;
        ASSERT_TRUE(parentClass_.Acquire(layoutRule));
        RECT rc = {kParentLeft, kParentTop, kParentLeft + 400, kParentTop + 300};
        ASSERT_TRUE(parent_.Create(kParentClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc));
        owner_.window = parent_.hwnd();
        window_ = new CSkinWindow();
        ASSERT_TRUE(window_->CreateSkinWindow(parent_.hwnd(), kSkinWindowVisibleStyle));
        window_->SetOwner(&owner_);
    }
    // A null window_ means that set-up stopped early or that the test has already destroyed the
    // window itself. Unload comes before Destroy so that the tree and its thread go while the
    // window object is still there.
    void TearDown() override {
        if (window_) {
            window_->Unload();
            window_->Destroy();
        }
        if (tooltip_) ::DestroyWindow(tooltip_);
        parent_.DestroyWindow();
        SkinTest::TearDown();
    }

    // Parses the window from a "subview" element and lays it out in the parent.
    void Build(const std::wstring& xml) {
        CXmlNode node = ParseNode(xml);
        window_->Parse(node, &owner_);
        // This is the size of the parent's client area. The window's own place and size within it
        // come from the attributes that Parse has read.
        window_->Layout(400, 300);
    }
    // The cast is unchecked, so ask only for ids of block elements. An id that is not found gives
    // null, which the cast passes through.
    TestBlock* Block(const wchar_t* id) { return static_cast<TestBlock*>(window_->FindChild(id)); }

    // The pointer really goes there, and the window hears of it.
    void MoveTo(int x, int y, WPARAM keys = 0) {
        // x and y are relative to the skin window, while the cursor is set in screen coordinates.
        // Sending the message instead of waiting for the system's own means the handler has
        // finished when this returns.
        POINT pt = {x, y};
        ::ClientToScreen(window_->hwnd(), &pt);
        ::SetCursorPos(pt.x, pt.y);
        ::SendMessageW(window_->hwnd(), WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    }
    // Leaves the real pointer where it is and passes x and y on unchanged. It suits messages that
    // carry client coordinates, which the wheel message does not.
    void Send(UINT message, int x, int y, WPARAM keys = 0) {
        ::SendMessageW(window_->hwnd(), message, keys, MAKELPARAM(x, y));
    }
    // The block events (code, value) that carried a command number.
    std::vector<std::pair<int, int>> BlockEvents(int number) {
        // The range test drops other notifications sent under the same number, so the block codes
        // must stay numbered without strangers between kBlockEnter and kBlockRUp. The second value
        // is the x position for moves and buttons, the step count for the wheel and 0 for a leave.
        std::vector<std::pair<int, int>> events;
        for (const auto& e : owner_.Of(number))
            if (e.wParam >= kBlockEnter && e.wParam <= kBlockRUp) events.emplace_back(e.wParam, e.lParam);
        return events;
    }

    HWND MakeTooltipControl() {
        // The tooltip class has to be registered before a window of it can be created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                     parent_.hwnd(), nullptr, nullptr, nullptr);
        // The skin window gets at the control through its owner. A test that does not call this
        // helper runs without tooltips.
        owner_.tooltip = tooltip_;
        return tooltip_;
    }
    // Counts registered tools, not tips visible on the screen: 1 means a tooltip is set for the
    // hovered element, 0 that it was removed or never added.
    int ToolCount() { return static_cast<int>(::SendMessageW(tooltip_, TTM_GETTOOLCOUNT, 0, 0)); }
    std::wstring ToolText() {
        // Zeroed, so the result is an empty string when the control has no such tool and writes
        // nothing.
        wchar_t text[260] = {};
        TOOLINFOW ti = {};
        // The control refuses a structure size it does not know. The V2 size leaves out the newest
        // field and is accepted by older and newer common controls alike.
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        // The control finds a tool by window and id together, so both must match what the skin
        // window registered.
        ti.hwnd = window_->hwnd();
        ti.uId = 0;
        ti.lpszText = text;
        ::SendMessageW(tooltip_, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&ti));
        return text;
    }

    // Members are destroyed in reverse order, so the class registration outlives the parent window
    // object. A class cannot be unregistered while a window of it still exists.
    WindowClassUse parentClass_;
    ParentWindow parent_;
    RecordingOwner owner_;
    CSkinWindow* window_ = nullptr;
    HWND tooltip_ = nullptr;
};

// The first block covers x 10 to 59 and the second x 100 to 149, both y 10 to 39. Points such as
// (5, 5) and (80, 80) therefore hit only the background, and many tests count on that.
const wchar_t kTwoBlocks[] =
    L"<subview id='w' x='20' y='10' width='200' height='100' bgcolor='FF000080'>"
    L"  <block id='play' x='10' y='10' width='50' height='30' bgcolor='FFFF0000'/>"
    L"  <block id='pause' x='100' y='10' width='50' height='30' bgcolor='FF00FF00'/>"
    L"</subview>";

// Waits, handling the window's messages, until it has painted itself, and
// checks that it shows kTwoBlocks.
void ExpectPaintedWithTwoBlocks(CSkinWindow* window) {
    // The window belongs to this thread, so its queued messages run only when this thread takes
    // them out; a wait without pumping would never see the paint.
    ASSERT_TRUE(WaitUntil([&] {
        PumpMessages();
        return window->BackBuffer() != nullptr;
    })) << "never painted once it could be seen";
    // One point in the red block and one in the background tell a real painting of the tree from a
    // plain fill.
    EXPECT_EQ(RgbOf(ScreenPixel(window->hwnd(), 10, 10), 0), 0xFF0000u);
    EXPECT_EQ(RgbOf(ScreenPixel(window->hwnd(), 5, 5), 0), 0x000080u);
}

TEST_F(SkinWindowTest, RenderPaintsTheTreeIntoTheBackBufferAndTheWindow) {
    Build(kTwoBlocks);
    RECT rc;
    ::GetWindowRect(window_->hwnd(), &rc);
    EXPECT_EQ(rc.left - kParentLeft, 20);
    EXPECT_EQ(rc.top - kParentTop, 10);
    EXPECT_EQ(rc.right - rc.left, 200);

    window_->Render();
    Gdiplus::GpBitmap* back = window_->BackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetImageSize(back).width, 200u);
    EXPECT_EQ(GetImageSize(back).height, 100u);
    // Right and bottom edges are exclusive: from x 10 with width 50 the block ends at 59, so 59 is
    // red and 60 is already background.
    struct Probe {
        int x, y;
        unsigned rgb;
    } probes[] = {
        {10, 10, 0xFF0000}, {59, 39, 0xFF0000},  // the first block's corners
        {60, 10, 0x000080}, {10, 40, 0x000080},  // just outside it: background
        {100, 10, 0x00FF00}, {149, 39, 0x00FF00}, {150, 39, 0x000080}, {0, 0, 0x000080}, {199, 99, 0x000080},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // Checking the same point in the buffer and on the screen shows that the copy to the
        // window is complete and not shifted.
        EXPECT_EQ(RgbOf(PixelOf(back, p.x, p.y)), p.rgb) << "back buffer";
        EXPECT_EQ(RgbOf(ScreenPixel(window_->hwnd(), p.x, p.y), 0), p.rgb) << "window";
    }
}

// The blocks share x 40 to 69 and y 20 to 49. At (50, 30) the later one is seen but the earlier
// one is hit, so painting and hit testing settle an overlap in opposite ways. (90, 50) lies in the
// later block alone.
TEST_F(SkinWindowTest, LaterChildrenCoverEarlierOnesButTheEarlierOneTakesTheMouse) {
    Build(L"<subview width='200' height='100'>"
          L"  <block id='play' x='10' y='10' width='60' height='40' bgcolor='FFFF0000'/>"
          L"  <block id='pause' x='40' y='20' width='60' height='40' bgcolor='FF0000FF'/>"
          L"</subview>");
    window_->Render();
    EXPECT_EQ(RgbOf(PixelOf(window_->BackBuffer(), 50, 30)), 0x0000FFu);
    MoveTo(50, 30);
    EXPECT_EQ(window_->HoverElement(), window_->FindChild(L"play"));
    MoveTo(90, 50);
    EXPECT_EQ(window_->HoverElement(), window_->FindChild(L"pause"));
}

TEST_F(SkinWindowTest, HiddenChildrenAreNeitherPaintedNorHit) {
    Build(kTwoBlocks);
    window_->FindChild(L"play")->SetState(kSkinStateHide);
    window_->Render();
    // (20, 20) lies inside the hidden block, so the background colour here and the null hover
    // element below both show that it was skipped.
    EXPECT_EQ(RgbOf(PixelOf(window_->BackBuffer(), 20, 20)), 0x000080u);
    MoveTo(20, 20);
    EXPECT_EQ(window_->HoverElement(), nullptr);
}

TEST_F(SkinWindowTest, TheMouseIsRoutedToTheElementUnderItAndToTheOneThatHoldsIt) {
    Build(kTwoBlocks);
    const int play = CommandNumberOf(L"play"), pause = CommandNumberOf(L"pause");
    // The first move onto an element is reported as an enter only, so 15 appears as kBlockEnter
    // and 16 as the first kBlockMove.
    MoveTo(15, 15);
    MoveTo(16, 15);
    MoveTo(120, 20);
    Send(WM_LBUTTONDOWN, 121, 20, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), window_->hwnd());
    EXPECT_EQ(window_->CaptureElement(), window_->FindChild(L"pause"));
    // (180, 90) is outside both blocks, so the event can reach 'pause' only because that element
    // holds the mouse.
    MoveTo(180, 90, MK_LBUTTON);  // dragged off the element
    Send(WM_LBUTTONUP, 180, 90);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(window_->CaptureElement(), nullptr);
    // The capture ends with the button, but the pressed element is still remembered; the two must
    // not be cleared together.
    EXPECT_EQ(window_->PressedElement(), window_->FindChild(L"pause")) << "kept after the release";
    // This message carries no position, so the zeros are only filler. 'pause' has had its leave by
    // now and must not get a second one.
    Send(WM_MOUSELEAVE, 0, 0);

    EXPECT_EQ(BlockEvents(play), (std::vector<std::pair<int, int>>{
                                     {kBlockEnter, 15}, {kBlockMove, 16}, {kBlockLeave, 0}}));
    // The order is checked too: the leave comes before the up, and the up still reports the
    // release position 180 although it lies off the element.
    EXPECT_EQ(BlockEvents(pause), (std::vector<std::pair<int, int>>{
                                      {kBlockEnter, 120}, {kBlockDown, 121}, {kBlockCaptureMove, 180},
                                      {kBlockLeave, 0}, {kBlockUp, 180}}));
    EXPECT_EQ(window_->HoverElement(), nullptr);
    EXPECT_EQ(owner_.Count(kSkinMsgDragWindow), 0) << "a press on an element never drags the window";
}

TEST_F(SkinWindowTest, APressOnEmptySpaceLetsTheOwnerDragTheWindow) {
    Build(kTwoBlocks);
    // (80, 80) is below both blocks, which end at y 39, so the press finds no element.
    MoveTo(80, 80);
    Send(WM_LBUTTONDOWN, 80, 80, MK_LBUTTON);
    EXPECT_NE(::GetCapture(), window_->hwnd()) << "no element, no capture";
    MoveTo(82, 81, MK_LBUTTON);
    MoveTo(85, 83, MK_LBUTTON);
    std::vector<RecordingOwner::Event> drags = owner_.Of(kSkinMsgDragWindow);
    ASSERT_EQ(drags.size(), 2u);
    // The event carries the window's handle and the pointer position packed as in the mouse
    // message, one event for each move with the button held.
    EXPECT_EQ(drags[0].wParam, ArgFromPointer(window_->hwnd()));
    EXPECT_EQ(drags[1].lParam, static_cast<int>(MAKELPARAM(85, 83)));
    // No WM_LBUTTONUP is sent, so the missing MK_LBUTTON in this move must be enough to end the
    // dragging.
    MoveTo(86, 83);  // button up: no more drags
    EXPECT_EQ(owner_.Count(kSkinMsgDragWindow), 2);
}

TEST_F(SkinWindowTest, OtherButtonsAndTheWheel) {
    Build(kTwoBlocks);
    const int play = CommandNumberOf(L"play");
    MoveTo(20, 20);
    // Drops the enter event, so the list checked below starts with the double click.
    owner_.Clear();
    Send(WM_LBUTTONDBLCLK, 21, 20, MK_LBUTTON);
    Send(WM_LBUTTONUP, 21, 20);
    Send(WM_RBUTTONDOWN, 22, 20, MK_RBUTTON);
    // Releasing the right button is followed by a move at the same place, hence the {kBlockMove,
    // 23} at the end of the list. The left release adds none.
    Send(WM_RBUTTONUP, 23, 20);
    // A double click the element does not take is a second press.
    EXPECT_EQ(BlockEvents(play), (std::vector<std::pair<int, int>>{
                                     {kBlockDblClk, 21}, {kBlockDown, 21}, {kBlockUp, 21},
                                     {kBlockRDown, 22}, {kBlockRUp, 23}, {kBlockMove, 23}}));

    // The wheel goes to the element under the pointer, in whole notches.
    RECT outer;
    ::GetWindowRect(window_->hwnd(), &outer);
    // Steps are the delta divided by 120, cut towards zero: 240 gives 2, and both 60 and -60 give
    // 0. The element still hears of a zero step.
    struct Case {
        short delta;
        int steps;
    } cases[] = {{120, 1}, {-120, -1}, {240, 2}, {60, 0}, {-60, 0}};
    for (const Case& c : cases) {
        // Wheel messages carry screen coordinates, so the window's screen origin is added: (30,
        // 20) within the window is inside 'play'.
        owner_.Clear();
        ::SendMessageW(window_->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta),
                       MAKELPARAM(outer.left + 30, outer.top + 20));
        EXPECT_EQ(BlockEvents(play), (std::vector<std::pair<int, int>>{{kBlockWheel, c.steps}})) << c.delta;
    }
}

TEST_F(SkinWindowTest, TheWindowsOwnMessages) {
    Build(kTwoBlocks);
    // WM_CLOSE leaves the window alone.
    ::SendMessageW(window_->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(window_->hwnd()));
    // Keys go to the parent.
    ::SendMessageW(window_->hwnd(), WM_KEYDOWN, VK_SPACE, 0);
    // The key is posted to the parent and not sent, so it is recorded only once the queue has been
    // handled.
    PumpMessages();
    EXPECT_EQ(parent_.keys, (std::vector<WPARAM>{VK_SPACE}));
    // Child controls' commands and notifications in range reach the owner.
    owner_.Clear();
    ::SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(300, 7), 0);
    ::SendMessageW(window_->hwnd(), WM_COMMAND, MAKEWPARAM(299, 7), 0);
    NMHDR header = {nullptr, 350, 5};
    ::SendMessageW(window_->hwnd(), WM_NOTIFY, 350, reinterpret_cast<LPARAM>(&header));
    // 401 lies just above the accepted ids, as 299 lies just below them; 300 and 350 are inside.
    NMHDR outside = {nullptr, 401, 5};
    ::SendMessageW(window_->hwnd(), WM_NOTIFY, 401, reinterpret_cast<LPARAM>(&outside));
    std::vector<RecordingOwner::Event> commands = owner_.Of(kSkinMsgChildCommand);
    ASSERT_EQ(commands.size(), 1u);
    // The low word of WM_COMMAND is the control's id and the high word its code. The owner gets
    // them the other way round: code 7 first, id 300 second.
    EXPECT_EQ(commands[0].wParam, 7);
    EXPECT_EQ(commands[0].lParam, 300);
    std::vector<RecordingOwner::Event> notes = owner_.Of(kSkinMsgChildNotify);
    ASSERT_EQ(notes.size(), 1u);
    // The owner receives the address of the caller's structure, which is valid only while the
    // notification is being sent. Here it is compared, not read.
    EXPECT_EQ(notes[0].lParam, ArgFromPointer(&header));
    // 4268 is answered by the window itself.
    EXPECT_EQ(window_->OnEngineEvent(kSkinMsgGetWindow, 0, 0), ArgFromPointer(window_->hwnd()));
}

TEST_F(SkinWindowTest, ShowAndHideMoveTheWindowItself) {
    Build(kTwoBlocks);
    window_->SetState(kSkinStateHide);
    EXPECT_FALSE(::IsWindowVisible(window_->hwnd()));
    EXPECT_FALSE(window_->IsVisible());
    window_->SetState(kSkinStateShow);
    // IsWindowVisible also requires every parent to be visible, which holds because the fixture's
    // parent was created with WS_VISIBLE.
    EXPECT_TRUE(::IsWindowVisible(window_->hwnd()));
    EXPECT_TRUE(window_->IsVisible());
}

// Laid out while hidden, a window skips the paint nobody would see; showing
// it must then paint it.
TEST_F(SkinWindowTest, AWindowSizedWhileHiddenIsPaintedWhenShown) {
    window_->SetState(kSkinStateHide);
    Build(kTwoBlocks);
    // The back buffer comes with the first painting, so a null one proves that nothing has been
    // painted yet.
    EXPECT_EQ(window_->BackBuffer(), nullptr) << "painted while hidden";
    window_->SetState(kSkinStateShow);
    ExpectPaintedWithTwoBlocks(window_);
}

// The same for a window whose parent has no size yet, as when a skin is laid
// out from the inside out: it is painted once the parent grows around it.
TEST_F(SkinWindowTest, AWindowSizedInsideAnEmptyParentIsPaintedWhenTheParentGrows) {
    HWND middle = ::CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                    parent_.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(middle, nullptr);
    // Inside a 0 x 0 parent the window is clipped away completely, although its own size and
    // visible style are in order.
    ASSERT_NE(::SetParent(window_->hwnd(), middle), nullptr);
    Build(kTwoBlocks);
    EXPECT_EQ(window_->BackBuffer(), nullptr) << "painted inside a 0 x 0 parent";
    // Growing the parent does not change the child's size, so the child gets no size message. It
    // has to react to the area that has become visible.
    ASSERT_TRUE(::SetWindowPos(middle, nullptr, 0, 0, 400, 300, SWP_NOZORDER));
    // A failed ASSERT in the helper leaves only the helper, so the lines below still run. The
    // window must go back to its old parent before 'middle' is destroyed, or it would be destroyed
    // with it.
    ExpectPaintedWithTwoBlocks(window_);
    ::SetParent(window_->hwnd(), parent_.hwnd());
    ::DestroyWindow(middle);
}

TEST_F(SkinWindowTest, TooltipsShowTheOwnersTextForTheHoveredElement) {
    MakeTooltipControl();
    ASSERT_NE(tooltip_, nullptr);
    // The skin window picks the string numbers by element id: 'play' shows 393, while 'unmute'
    // joins 10207 and 399, giving 取消 + 静音 = 取消静音.
    owner_.strings[393] = L"播放";
    owner_.strings[10207] = L"取消";
    owner_.strings[399] = L"静音";
    Build(L"<subview width='300' height='100'>"
          L"  <block id='play' x='0' y='0' width='50' height='50'/>"
          L"  <block id='unmute' x='50' y='0' width='50' height='50'/>"
          L"  <block id='fb_2t3d' x='100' y='0' width='50' height='50'/>"
          L"  <block id='close' x='150' y='0' width='50' height='50'/>"
          L"</subview>");
    Block(L"fb_2t3d")->tip = L"X";  // its own one-character text

    MoveTo(10, 10);  // entering: no tooltip yet
    EXPECT_EQ(ToolCount(), 0);
    // The tooltip is added by a move within the element, not by the one that enters it, which is
    // why the visits below come as pairs of moves.
    MoveTo(11, 10);
    EXPECT_EQ(ToolCount(), 1);
    EXPECT_EQ(ToolText(), L"播放");
    EXPECT_TRUE(window_->TooltipShown());
    // The owner is also told the text, as a pointer in lParam; the last event is the one for the
    // current element.
    std::vector<RecordingOwner::Event> told = owner_.Of(kSkinMsgTooltipText);
    ASSERT_FALSE(told.empty());
    EXPECT_STREQ(PointerFromArg<const wchar_t>(told.back().lParam), L"播放");

    MoveTo(60, 10);  // leaving an element removes its tooltip
    EXPECT_EQ(ToolCount(), 0);
    MoveTo(61, 10);
    EXPECT_EQ(ToolText(), L"取消静音");

    MoveTo(110, 10);
    MoveTo(111, 10);
    EXPECT_EQ(ToolCount(), 0) << "a one-character text is never shown";
    MoveTo(160, 10);
    MoveTo(161, 10);
    EXPECT_EQ(ToolCount(), 0) << "no text, no tooltip";

    MoveTo(10, 10);
    MoveTo(11, 10);
    EXPECT_EQ(ToolCount(), 1) << "coming back shows it again";
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ToolCount(), 0);
    EXPECT_FALSE(window_->TooltipShown());
}

TEST_F(SkinWindowTest, WithoutATooltipControlEverythingElseWorks) {
    // The text is there, so the missing control alone accounts for the missing tooltip.
    owner_.strings[393] = L"播放";
    Build(kTwoBlocks);
    MoveTo(15, 15);
    MoveTo(16, 15);
    EXPECT_FALSE(window_->TooltipShown());
    EXPECT_EQ(BlockEvents(CommandNumberOf(L"play")).size(), 2u);
}

TEST_F(SkinWindowTest, TheAnimationThreadTicksAndRepaintsOnRequest) {
    Build(kTwoBlocks);
    ASSERT_TRUE(window_->AnimationRunning());
    TestBlock* play = Block(L"play");
    // Waiting for rest as well as for the tick lets the thread finish its round before the block
    // is changed from this thread.
    ASSERT_TRUE(WaitUntil([&] { return play->ticks >= 1 && window_->Animation().Resting(); }));
    ::SendMessageW(window_->hwnd(), WM_ERASEBKGND, 0, 0);
    // A change the element does not ask to be repainted stays unseen...
    play->fill = 0xFFFFFF00;
    // Read before the wake-up: a tick that came in between would otherwise be missed by the wait
    // below.
    const int seen = play->ticks;
    window_->WakeAnimation();
    ASSERT_TRUE(WaitUntil([&] { return play->ticks > seen && window_->Animation().Resting(); }));
    // The block has ticked with its new fill, yet the buffer still holds the old red, so a tick
    // alone does not paint.
    EXPECT_EQ(RgbOf(PixelOf(window_->BackBuffer(), 15, 15)), 0xFF0000u);
    // ...until a tick asks for it: the thread renders the window.
    play->repaintOnTick = true;
    play->MarkDirty();
    // Nothing in this test calls Render, so yellow on the screen has to come from the animation
    // thread.
    ASSERT_TRUE(WaitUntil([&] { return RgbOf(ScreenPixel(window_->hwnd(), 15, 15), 0) == 0xFFFF00u; }));
    EXPECT_EQ(RgbOf(PixelOf(window_->BackBuffer(), 15, 15)), 0xFFFF00u);

    // Unload stops the thread before the tree goes.
    window_->Unload();
    EXPECT_FALSE(window_->AnimationRunning());
    EXPECT_EQ(window_->ChildCount(), 0u);
}

TEST_F(SkinWindowTest, AHiddenWindowIsNotTickedAndTicksAgainOnceShown) {
    Build(kTwoBlocks);
    TestBlock* play = Block(L"play");
    ASSERT_TRUE(WaitUntil([&] { return play->ticks >= 1; }));
    window_->SetState(kSkinStateHide);
    // A round already under way when the window is hidden may still add a tick. The count is
    // stable only once the thread rests.
    ASSERT_TRUE(WaitUntil([&] { return window_->Animation().Resting(); }));
    const int hidden = play->ticks;
    // Gives the thread a reason to tick, which it must not follow while the window is hidden. The
    // sleep leaves a wrong tick time to show up.
    play->MarkDirty();
    ::Sleep(250);
    EXPECT_EQ(play->ticks, hidden) << "a hidden window's elements were ticked";
    window_->SetState(kSkinStateShow);
    EXPECT_TRUE(WaitUntil([&] { return play->ticks > hidden; })) << "ticking never came back";
}

TEST_F(SkinWindowTest, AWindowOfSubviewsOnlyRunsNoAnimationThread) {
    Build(L"<subview width='100' height='100'/>");
    // The tests with blocks find the thread running after the same Build steps, so it is the
    // content of the tree that decides whether one is started.
    EXPECT_FALSE(window_->AnimationRunning());
}

TEST_F(SkinWindowTest, TheBrowserDestroyingTheWindowFirstStopsTheThreadAndTheLateTeardownIsSafe) {
    Build(kTwoBlocks);
    TestBlock* play = Block(L"play");
    play->repaintOnTick = true;
    // Two ticks and a back buffer show that the thread is really at work when the window is taken
    // away from it.
    ASSERT_TRUE(WaitUntil([&] { return play->ticks >= 2 && window_->BackBuffer() != nullptr; }));

    parent_.DestroyWindow();  // the page goes: the browser destroys its window and ours with it
    EXPECT_EQ(window_->hwnd(), nullptr);
    EXPECT_FALSE(window_->AnimationRunning());
    // The element tree outlives the window handle and goes only with Unload, so 'play' may still
    // be read here but not after that call.
    const int ticks = play->ticks;
    ::Sleep(50);
    EXPECT_EQ(play->ticks, ticks) << "the thread has ended";

    // The owner's teardown comes later and must not touch the dead handle.
    window_->Render();
    window_->Unload();
    window_->Destroy();
    // Keeps TearDown from unloading and destroying the same object a second time.
    window_ = nullptr;
}

TEST_F(SkinWindowTest, AnOwnerThatUnloadsTheWindowFromANotificationDoesNotDeadlock) {
    Build(kTwoBlocks);
    // The owner reacts to the hover notification by unloading the window,
    // while the mouse-move handler holds the window's lock; the animation
    // thread must still end.
    const int play = CommandNumberOf(L"play");
    owner_.onEvent = [&](const RecordingOwner::Event& e) {
        // This runs inside the window's own mouse handler, so on return the handler finds its tree
        // gone and must not use an element it looked up earlier.
        if (e.code == play && e.wParam == kBlockEnter) window_->Unload();
    };
    MoveTo(15, 15);
    // Cleared before the tree is built again, and because the lambda refers to locals of this test
    // that are gone by the time TearDown runs.
    owner_.onEvent = nullptr;
    EXPECT_FALSE(window_->AnimationRunning());
    EXPECT_EQ(window_->ChildCount(), 0u);
    EXPECT_EQ(window_->HoverElement(), nullptr);

    // Unloaded while the old element leaves: the element that was hit is gone
    // with the tree and hears nothing.
    Build(kTwoBlocks);
    MoveTo(15, 15);
    owner_.onEvent = [&](const RecordingOwner::Event& e) {
        if (e.code == play && e.wParam == kBlockLeave) window_->Unload();
    };
    owner_.Clear();
    // (120, 20) hits 'pause', but 'play' is told to leave first. That call removes the tree, so
    // the enter for 'pause' must be dropped.
    MoveTo(120, 20);
    owner_.onEvent = nullptr;
    EXPECT_EQ(owner_.Count(CommandNumberOf(L"pause")), 0);
    EXPECT_EQ(window_->HoverElement(), nullptr);
}

TEST_F(SkinWindowTest, RedrawModeZeroDrawsTheElementStraightIntoTheWindow) {
    Build(kTwoBlocks);
    {
        // Blackens what Build may have painted, so any colour found later comes from Redraw. The
        // block ends here to release the device context before Redraw draws.
        WindowDC dc(window_->hwnd());
        RECT all = {0, 0, 200, 100};
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    // Redraw draws into the owner's window; here the skin window is it.
    AsSkinCtrl(window_->FindChild(L"pause"))->SetOwner(window_);
    window_->FindChild(L"pause")->Redraw(0);
    EXPECT_EQ(RgbOf(ScreenPixel(window_->hwnd(), 120, 20), 0), 0x00FF00u);
    EXPECT_EQ(RgbOf(ScreenPixel(window_->hwnd(), 20, 20), 0), 0u) << "only that element";
    // 99 is the last column before 'pause', which starts at x 100: the drawing must not spill over
    // its edge.
    EXPECT_EQ(RgbOf(ScreenPixel(window_->hwnd(), 99, 20), 0), 0u);
}

TEST_F(SkinWindowTest, ShapesCutTheWindowRegion) {
    // The 'out' points must be cut off by the shape and the 'in' points must stay in the window.
    struct Case {
        const wchar_t* rounded;
        POINT out[2];
        POINT in[3];
    } cases[] = {
        {L"triangle_all", {{0, 0}, {199, 99}}, {{100, 50}, {0, 40}, {50, 0}}},
        {L"triangle_lb", {{0, 99}, {2, 97}}, {{0, 0}, {199, 0}, {199, 99}}},
        {L"round_l", {{0, 0}, {0, 99}}, {{199, 0}, {199, 99}, {100, 50}}},
    };
    // Every turn ends by taking the region off again, so a shape that sets none fails at
    // GetWindowRgn instead of passing with the region of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.rounded, CP_UTF8));
        Build(std::wstring(L"<subview width='200' height='100' roundW='10' rounded='") + c.rounded + L"'/>");
        window_->UpdateRegion();
        // GetWindowRgn copies into a region that must already exist, so an empty one is made
        // first. It returns ERROR when the window has no region.
        UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(window_->hwnd(), region.get()), ERROR);
        for (const POINT& p : c.out) EXPECT_FALSE(::PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
        for (const POINT& p : c.in) EXPECT_TRUE(::PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
        ::SetWindowRgn(window_->hwnd(), nullptr, FALSE);
    }
    EXPECT_EQ(ShapeOf(L"", 19), kShapeRectangle);
    EXPECT_EQ(ShapeOf(L"wobbly", 19), 19) << "an unknown word keeps the shape";
    // The known word is 'irregular' in lower case, as the next test uses it. With a capital it
    // counts as unknown, and the 0 passed in comes back.
    EXPECT_EQ(ShapeOf(L"Irregular", 0), 0) << "words are compared exactly";
}

TEST_F(SkinWindowTest, TheIrregularShapeFollowsTheOpaquePixels) {
    // The background is the key colour: only the block stays.
    Build(L"<subview width='200' height='100' bgcolor='FFFF00FF' rounded='irregular' transcolor='FFFF00FF'>"
          L"  <block id='play' x='50' y='20' width='40' height='30' bgcolor='FF00FF00'/>"
          L"</subview>");
    // The shape is taken from painted pixels, so there must be a painting before UpdateRegion.
    window_->Render();
    window_->UpdateRegion();
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(window_->hwnd(), region.get()), ERROR);
    EXPECT_TRUE(::PtInRegion(region.get(), 50, 20));
    EXPECT_TRUE(::PtInRegion(region.get(), 89, 49));
    // The block's last pixel is (89, 49), so (90, 50) belongs to the region only through the
    // widening, while x 92 and y 52 are beyond it.
    EXPECT_TRUE(::PtInRegion(region.get(), 90, 50)) << "runs are widened by a pixel";
    EXPECT_FALSE(::PtInRegion(region.get(), 10, 10));
    EXPECT_FALSE(::PtInRegion(region.get(), 92, 25));
    EXPECT_FALSE(::PtInRegion(region.get(), 60, 52));
}

TEST_F(SkinWindowTest, LoadViewBuildsTheWindowsOwnViewFromTheSkinFile) {
    SkinFolder folder;
    ASSERT_TRUE(folder.WriteSkin(
        "<skin><template/><views>"
        "  <view><block id='main'/></view>"
        "  <subview id='panel' width='120' height='80'><block id='own' bgcolor='FF0000FF'/>"
        "    <subview id='nested' width='10' height='10'/></subview>"
        "</views></skin>"));
    // Without a skin location the call reports 0 and leaves the window usable, so the same object
    // can load successfully below.
    EXPECT_EQ(window_->LoadView(), 0) << "no skin loaded yet";
    SetSkinLocation(folder.installDir());
    // The id selects the view: LoadView takes the element named 'panel' and leaves the content of
    // the other view, 'main', out.
    window_->SetId(L"panel");
    EXPECT_EQ(window_->LoadView(), 1);
    EXPECT_NE(window_->FindChild(L"own"), nullptr);
    EXPECT_EQ(window_->FindChild(L"main"), nullptr);
    ASSERT_NE(window_->Registry().Find(L"nested"), nullptr) << "its subviews go into its own registry";
    // A nested subview becomes a real child window of this one, not just an entry in the registry.
    EXPECT_EQ(::GetParent(window_->Registry().Find(L"nested")->hwnd()), window_->hwnd());
}

}  // namespace
