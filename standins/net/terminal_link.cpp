/*
 * Ties the engine to a terminal window that is recognised by its title. Connect searches the
 * top-level windows until one of our class answers a registration with a non-zero cookie, or
 * settles for a foreign window with the same title. The window and cookie are shared between
 * threads under lock_, and a cookie of 0 means there is nothing for Disconnect to unregister.
 */
#include "standins/net/terminal_link.h"

#include "controller/engine_interfaces.h"
#include "standins/terminal/terminal_protocol.h"

#include <cwchar>
#include <utility>
#include <vector>

namespace vexo::net {

namespace {

constexpr DWORD kPollMs = 50;
constexpr UINT kSendTimeoutMs = 2000;

struct Found {
    std::vector<HWND> ours;
    HWND foreign = nullptr;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM context) {
    auto* found = reinterpret_cast<Found*>(context);
    wchar_t title[64] = {};
    ::GetWindowTextW(hwnd, title, 64);
    if (std::wcscmp(title, vexo::kTerminalWindowTitle) != 0) return TRUE;
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    if (std::wcscmp(className, terminal::kWindowClass) == 0)
        found->ours.push_back(hwnd);
    else if (!found->foreign)
        found->foreign = hwnd;
    return TRUE;
}

}  // namespace

bool TerminalLink::Connect(DWORD waitMs, const std::function<bool()>& cancelled) {
    if (Alive()) return true;
    Disconnect();
    DWORD start = ::GetTickCount();
    for (;;) {
        Found found;
        ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&found));
        // A window that hangs, times out or answers 0 is passed over, so one that is just closing
        // doesn't end the search.
        for (HWND hwnd : found.ours) {
            DWORD_PTR cookie = 0;
            if (::SendMessageTimeoutW(hwnd, terminal::kMsgRegister, ::GetCurrentProcessId(), 0,
                                      SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &cookie) &&
                cookie != 0) {
                std::lock_guard<std::mutex> hold(lock_);
                window_ = hwnd;
                cookie_ = static_cast<LRESULT>(cookie);
                return true;
            }
        }
        if (found.foreign) {
            std::lock_guard<std::mutex> hold(lock_);
            window_ = found.foreign;
            cookie_ = 0;
            return true;
        }
        // Checked after the search, so even a wait of 0 looks once. The unsigned subtraction stays
        // right when the tick count wraps.
        if (::GetTickCount() - start >= waitMs || (cancelled && cancelled())) return false;
        ::Sleep(kPollMs);
    }
}

bool TerminalLink::Alive() const {
    std::lock_guard<std::mutex> hold(lock_);
    return window_ && ::IsWindow(window_);
}

void TerminalLink::Disconnect() {
    HWND window = nullptr;
    LRESULT cookie = 0;
    {
        // Taken out under the lock but messaged after it is released: the send may block for up to
        // 2 seconds, and Alive would wait that long too.
        std::lock_guard<std::mutex> hold(lock_);
        window = std::exchange(window_, nullptr);
        cookie = std::exchange(cookie_, 0);
    }
    if (window && cookie && ::IsWindow(window)) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, terminal::kMsgUnregister, static_cast<WPARAM>(cookie), 0,
                              SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &ignored);
    }
}

}  // namespace vexo::net
