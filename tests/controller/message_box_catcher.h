// Message boxes shown on this thread, recorded and answered "OK" as soon as
// they are up, so that a test pumping messages goes on. The player's
// warnings are modal boxes; nobody would be there to close them.
#pragma once

#include "platform/handle.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vexo::test {

struct HookTraits {
    using Type = HHOOK;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::UnhookWindowsHookEx(h); }
};

class MessageBoxCatcher {
public:
    struct Box {
        HWND owner;
        std::wstring caption;
        std::wstring text;
    };

    // One catcher per thread at a time.
    MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;
    ~MessageBoxCatcher();

    bool active() const { return static_cast<bool>(hook_); }
    // Every box shown so far, in order.
    const std::vector<Box>& boxes() const { return boxes_; }

private:
    static LRESULT CALLBACK AfterWindowProcedure(int code, WPARAM wParam, LPARAM lParam);

    Unique<HookTraits> hook_;
    std::vector<Box> boxes_;
};

}  // namespace vexo::test
