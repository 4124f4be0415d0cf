// The browser's window for one player: a real, visible top-level window of a
// class of its own whose procedure hands every message to the router the
// test installs (the controller's message routing, as both browser hosts do
// it) and falls back to DefWindowProc. Like a browser host, it raises the
// page's state-change event only after the controller handled 0x46D: it
// records that message's play state after the router returned.
#pragma once

#include "tests/media/window_capture.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace vexo::test {

// The play-state message the controller posts to its host window: lParam is
// the new play state; the host then tells the page.
constexpr UINT kHostPlayStateMessage = 0x46D;

// Handles one message: true with *result set when handled, false to let the
// window's default handling run.
using MessageRouter =
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)>;

class HostWindow {
public:
    static constexpr int kDefaultWidth = 640;
    static constexpr int kDefaultHeight = 360;

    // A top-level window of this client size, shown; `style` is
    // WS_OVERLAPPEDWINDOW or WS_POPUP (WS_VISIBLE is added).
    explicit HostWindow(int clientWidth = kDefaultWidth, int clientHeight = kDefaultHeight,
                        DWORD style = WS_OVERLAPPEDWINDOW);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    ~HostWindow();

    HWND hwnd() const { return hwnd_; }

    // Installs the router (null: none). Clear it before what it calls into
    // goes: messages still queued would otherwise reach a dead object.
    void SetRouter(MessageRouter router);

    // The lParam of every 0x46D that reached the window, in arrival order.
    const std::vector<LPARAM>& PlayStates() const { return playStates_; }
    void ClearPlayStates() { playStates_.clear(); }

    // The thread's message loop (see message_pump.h).
    void Pump();
    bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);

    // The client area's pixels as they are on the screen.
    bool Capture(Pixels* out) const { return CaptureClient(hwnd_, out); }
    SIZE ClientSize() const;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    // Shared so a router that replaces itself while it runs stays alive until it returns.
    std::shared_ptr<MessageRouter> router_;
    std::vector<LPARAM> playStates_;
};

}  // namespace vexo::test
