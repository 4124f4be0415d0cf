// The browser's window as the controller meets it: its messages reach the
// router, posted or sent from another thread, and the play states are seen
// in order, each after the router has handled it.
#include "platform/gdi/gdi_object.h"
#include "tests/player_world/host_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vexo::test {
namespace {

constexpr UINT kPrivateMessage = WM_APP + 0x509;
constexpr UINT kQuestion = WM_APP + 0x50A;
constexpr DWORD kBoundMs = 10000;  // keeps a broken loop from hanging the test

TEST(HostWindow, RoutesMessagesAndRecordsPlayStatesAfterTheRouter) {
    HostWindow host;
    ASSERT_NE(host.hwnd(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(host.hwnd()));
    EXPECT_EQ(host.ClientSize().cx, 640);
    EXPECT_EQ(host.ClientSize().cy, 360);

    std::vector<LPARAM> privateValues;
    std::vector<size_t> recordedWhenRouted;
    host.SetRouter([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        switch (message) {
            case kPrivateMessage:
                privateValues.push_back(lParam);
                return true;
            case kHostPlayStateMessage:
                recordedWhenRouted.push_back(host.PlayStates().size());
                return true;
            case kQuestion:
                *result = 1234;
                return true;
            default:
                return false;
        }
    });

    ASSERT_TRUE(::PostMessageW(host.hwnd(), kPrivateMessage, 0, 77));
    for (LPARAM state : {10, 4, 3, 2}) ::PostMessageW(host.hwnd(), kHostPlayStateMessage, 0, state);
    ASSERT_TRUE(host.PumpUntil([&] { return host.PlayStates().size() == 4; }, kBoundMs));
    EXPECT_EQ(privateValues, std::vector<LPARAM>{77});
    EXPECT_EQ(host.PlayStates(), (std::vector<LPARAM>{10, 4, 3, 2}));
    EXPECT_EQ(recordedWhenRouted, (std::vector<size_t>{0, 1, 2, 3}));

    // What the router leaves alone gets the default handling.
    ::SetWindowTextW(host.hwnd(), L"page title");
    wchar_t title[32] = {};
    ::GetWindowTextW(host.hwnd(), title, 32);
    EXPECT_STREQ(title, L"page title");

    // An engine thread's sent message is answered while the loop waits.
    std::atomic<bool> answered{false};
    DWORD_PTR answer = 0;
    std::thread engine([&] {
        ::SendMessageTimeoutW(host.hwnd(), kQuestion, 0, 0, SMTO_NORMAL, kBoundMs, &answer);
        answered = true;
    });
    bool done = host.PumpUntil([&] { return answered.load(); }, kBoundMs);
    engine.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(answer, 1234u);

    // Without a router the states are still recorded and nothing else is routed.
    host.SetRouter(nullptr);
    ::PostMessageW(host.hwnd(), kPrivateMessage, 0, 78);
    ::PostMessageW(host.hwnd(), kHostPlayStateMessage, 0, 6);
    host.Pump();
    EXPECT_EQ(privateValues.size(), 1u);
    EXPECT_EQ(host.PlayStates().back(), 6);
}

TEST(HostWindow, CaptureShowsWhatTheRouterPainted) {
    HostWindow host(320, 200, WS_POPUP);
    ASSERT_NE(host.hwnd(), nullptr);
    const COLORREF kColor = RGB(10, 120, 200);
    host.SetRouter([&](UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_ERASEBKGND) {
            *result = 1;
            return true;
        }
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        HDC dc = ::BeginPaint(host.hwnd(), &paint);
        UniqueBrush brush(::CreateSolidBrush(kColor));
        RECT client;
        ::GetClientRect(host.hwnd(), &client);
        ::FillRect(dc, &client, brush.get());
        ::EndPaint(host.hwnd(), &paint);
        *result = 0;
        return true;
    });
    ::InvalidateRect(host.hwnd(), nullptr, TRUE);
    ::UpdateWindow(host.hwnd());

    Pixels pixels;
    ASSERT_TRUE(host.Capture(&pixels));
    EXPECT_EQ(pixels.width, 320);
    EXPECT_EQ(pixels.height, 200);
    EXPECT_EQ(pixels.At(160, 100), 0xFF0A78C8u);
    EXPECT_EQ(pixels.At(0, 0), 0xFF0A78C8u);
    EXPECT_EQ(pixels.At(319, 199), 0xFF0A78C8u);
}

}  // namespace
}  // namespace vexo::test
