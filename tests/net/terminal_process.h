// VexoTerminal.exe for tests: started (with no inheritable handles of the
// test, so CTest never waits on it), its window found, and a registration
// of the test process that keeps it alive while downloads are tested.
#pragma once

#include "platform/handle.h"

#include <windows.h>

#include <string>

namespace vexo::test {

// The terminal window of our class, or null.
HWND FindTerminalWindow();

// Starts the terminal beside the test program with `arguments` as a child
// of this process: for terminals that end before the test does.
UniqueHandle StartTerminal(const std::wstring& arguments);

// Starts a terminal that may outlive this test. Under Wine a child keeps the
// Unix standard error of its parent whatever its Win32 handles say, and
// CTest waits until every holder of a test's output pipe has gone; so a Unix
// shell starts this one with /dev/null for all three and leaves at once.
bool StartLastingTerminal(const std::wstring& arguments);

// The process of a terminal window, to wait for its end; empty on failure.
UniqueHandle TerminalProcess(HWND window);

// Asks every terminal window to close and waits (bounded) until none is
// left; false when one stayed.
bool CloseAllTerminals(DWORD timeoutMs);

// Polls `condition` every 20 ms until it holds or `timeoutMs` passes.
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount() - start >= timeoutMs) return false;
        ::Sleep(20);
    }
}

// Makes sure a terminal runs and holds a registration for this process
// until destroyed, so the terminal cannot end while a test uses it.
class TerminalKeeper {
public:
    TerminalKeeper() = default;
    TerminalKeeper(const TerminalKeeper&) = delete;
    TerminalKeeper& operator=(const TerminalKeeper&) = delete;
    ~TerminalKeeper();

    bool Ensure(DWORD timeoutMs);
    // Ends the registration (the terminal may then go).
    void Release();

private:
    HWND window_ = nullptr;
    LRESULT cookie_ = 0;
};

}  // namespace vexo::test
