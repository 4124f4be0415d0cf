// The window base: class registration per process, the object bound to its
// window, message maps, subclassing, and a window destroyed behind the
// object's back.
#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexo;

namespace {

// Checks how WindowImpl objects and system windows are tied together and let go of each other,
// whichever of the two ends first. WindowClassUse holds a counted registration, Create or Subclass
// binds an object to a handle, and messages then go through the object's map before the default
// procedure. PingWindow makes this visible by answering one private message and recording the
// creation and destruction messages and the final call. The class has to be held before a window
// of it is created, and the tests release it at their end, so each can start with it unregistered.
constexpr wchar_t kTestClass[] = L"VexoWindowBaseTest";
// Numbers from WM_APP up are free for private use, so DefWindowProc gives this one no meaning and
// an answer must come from a window under test.
constexpr UINT kPing = WM_APP + 1;

WindowClassSpec TestClass() {
    WindowClassSpec layoutRule;
    layoutRule.name = kTestClass;
    layoutRule.procedure = &WindowImpl::StaticProcedure;
    layoutRule.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    return layoutRule;
}

// Asks the system itself, so the counter in WindowClassUse is checked against what is really
// registered.
bool ClassRegistered(const wchar_t* name) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    return ::GetClassInfoExW(ThisModule(), name, &wc) != FALSE;
}

// Answers kPing with its argument doubled and records the last messages.
class PingWindow : public WindowImpl {
public:
    ~PingWindow() override {
        // Doing this in the derived destructor lets WM_DESTROY and the final call still reach the
        // overrides below.
        if (hwnd()) DestroyWindow();
    }
    std::vector<UINT> seen;
    int finalMessages = 0;
    HWND finalHandle = nullptr;

protected:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        // These messages are only noted. The function still returns false for them, so the default
        // handling runs as well.
        if (message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY) seen.push_back(message);
        if (message != kPing) return false;
        result = static_cast<LRESULT>(wParam * 2);
        return true;
    }
    void OnFinalMessage(HWND hwnd) override {
        ++finalMessages;
        // Kept from the argument, because the object's own handle is null once the window is gone.
        finalHandle = hwnd;
    }
};

TEST(WindowBase, AClassIsRegisteredByItsFirstUserAndUnregisteredByItsLast) {
    ASSERT_FALSE(ClassRegistered(kTestClass));
    {
        WindowClassUse first, second;
        ASSERT_TRUE(first.Acquire(TestClass()));
        ASSERT_TRUE(second.Acquire(TestClass()));
        EXPECT_EQ(WindowClassUse::UserCount(kTestClass), 2);
        EXPECT_TRUE(ClassRegistered(kTestClass));
        first.Release();
        EXPECT_TRUE(ClassRegistered(kTestClass)) << "one user is left";
        // Moving hands the hold over without adding a user: one was left after the release above,
        // and the count stays 1. The emptied 'second' must not count down again when the scope
        // ends.
        WindowClassUse moved(std::move(second));
        EXPECT_FALSE(second.held());
        EXPECT_EQ(WindowClassUse::UserCount(kTestClass), 1);
    }
    EXPECT_FALSE(ClassRegistered(kTestClass));
    EXPECT_EQ(WindowClassUse::UserCount(kTestClass), 0);

    WindowClassSpec bad = TestClass();
    // A class without a procedure is refused, and the failed call leaves no hold behind.
    bad.procedure = nullptr;
    WindowClassUse none;
    EXPECT_FALSE(none.Acquire(bad));
    EXPECT_FALSE(none.held());
}

TEST(WindowBase, MessagesReachTheObjectsMapAndTheRestTheDefault) {
    WindowClassUse use;
    ASSERT_TRUE(use.Acquire(TestClass()));
    PingWindow w;
    ASSERT_TRUE(w.Create(kTestClass, nullptr, WS_POPUP));
    ASSERT_NE(w.hwnd(), nullptr);
    EXPECT_EQ(WindowImpl::FromHandle(w.hwnd()), &w);
    EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 21, 0), 42);
    // Unhandled: DefWindowProc answers (a window text round trip).
    ::SetWindowTextW(w.hwnd(), L"title");
    wchar_t text[16] = {};
    ::GetWindowTextW(w.hwnd(), text, 16);
    EXPECT_STREQ(text, L"title");
    ASSERT_FALSE(w.seen.empty());
    // WM_CREATE is sent before the creating call returns, so the object must be bound to its
    // window during creation, not after it.
    EXPECT_EQ(w.seen.front(), static_cast<UINT>(WM_CREATE));

    // Saved first, since the object's handle is null after the destruction.
    HWND hwnd = w.hwnd();
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(w.hwnd(), nullptr);
    EXPECT_EQ(w.finalMessages, 1);
    EXPECT_EQ(w.finalHandle, hwnd);
}

TEST(WindowBase, AWindowDestroyedByItsParentIsForgottenNotTouchedAgain) {
    WindowClassUse use;
    ASSERT_TRUE(use.Acquire(TestClass()));
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // Made on the heap so that it can be deleted at a chosen moment, after its window has gone and
    // another has been created.
    auto* child = new PingWindow();
    ASSERT_TRUE(child->Create(kTestClass, parent, WS_CHILD | WS_VISIBLE));
    HWND hwnd = child->hwnd();

    // The browser destroys the parent first.
    ::DestroyWindow(parent);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(child->hwnd(), nullptr);
    EXPECT_EQ(child->finalMessages, 1);
    EXPECT_FALSE(child->DestroyWindow()) << "nothing left to destroy";

    // A new window may reuse the handle value; the late delete must leave it
    // alone.
    PingWindow other;
    ASSERT_TRUE(other.Create(kTestClass, nullptr, WS_POPUP));
    // The handle in the object is already null, so the destructor has nothing to destroy and the
    // new window keeps answering.
    delete child;
    EXPECT_TRUE(::IsWindow(other.hwnd()));
    EXPECT_EQ(::SendMessageW(other.hwnd(), kPing, 1, 0), 2);
}

TEST(WindowBase, DeletingTheObjectDestroysItsWindowWithoutCallingBack) {
    WindowClassUse use;
    ASSERT_TRUE(use.Acquire(TestClass()));
    // A derived object that does not destroy the window itself: the base
    // must not deliver the last messages to the half-destroyed object.
    class Bare : public WindowImpl {
    protected:
        bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    };
    auto* bare = new Bare();
    ASSERT_TRUE(bare->Create(kTestClass, nullptr, WS_POPUP));
    HWND hwnd = bare->hwnd();
    delete bare;
    EXPECT_FALSE(::IsWindow(hwnd));
}

// A window procedure of somebody else's window class.
LRESULT CALLBACK ForeignProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The answer differs from PingWindow's on purpose: for 5 it is 1005 here and 10 there, so the
    // result tells which procedure replied.
    if (message == kPing) return 1000 + static_cast<LRESULT>(wParam);
    if (message == WM_APP + 2) return 77;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(WindowBase, SubclassingRoutesThroughTheMapAndGivesTheWindowBack) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ForeignProcedure;
    wc.hInstance = ThisModule();
    wc.lpszClassName = L"VexoForeignClass";
    ASSERT_TRUE(::RegisterClassW(&wc));
    HWND foreign = ::CreateWindowExW(0, L"VexoForeignClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     ThisModule(), nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(::SendMessageW(foreign, kPing, 5, 0), 1005);
    {
        PingWindow sub;
        ASSERT_TRUE(sub.Subclass(foreign));
        // The window already belongs to 'sub', so a second object is turned away and the first
        // binding stays, as the next check shows.
        EXPECT_FALSE(PingWindow().Subclass(foreign)) << "one object per window";
        EXPECT_EQ(::SendMessageW(foreign, kPing, 5, 0), 10) << "the map answers first";
        EXPECT_EQ(::SendMessageW(foreign, WM_APP + 2, 0, 0), 77) << "the window's own procedure stays the default";
        EXPECT_TRUE(sub.Unsubclass());
        EXPECT_EQ(sub.hwnd(), nullptr);
        EXPECT_EQ(::SendMessageW(foreign, kPing, 5, 0), 1005);
        // Subclassed once more so that the scope ends with the binding in place. PingWindow's
        // destructor then calls DestroyWindow() on a window it did not create, which must survive
        // that.
        EXPECT_TRUE(sub.Subclass(foreign));
    }
    // The object went while subclassed: the window is given back, not destroyed.
    EXPECT_TRUE(::IsWindow(foreign));
    EXPECT_EQ(::SendMessageW(foreign, kPing, 5, 0), 1005);

    // A subclassed window destroyed by its owner lets go of the object.
    PingWindow sub;
    ASSERT_TRUE(sub.Subclass(foreign));
    ::DestroyWindow(foreign);
    // The window was destroyed from outside, yet the object still gets its final call and a null
    // handle, just as with a window it created itself.
    EXPECT_EQ(sub.hwnd(), nullptr);
    EXPECT_EQ(sub.finalMessages, 1);
    ::UnregisterClassW(L"VexoForeignClass", ThisModule());
}

}  // namespace
