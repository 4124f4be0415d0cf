/*
 * Finds terminals by window class among the top-level windows, waits for one to appear, or closes
 * them all. Each look enumerates the windows afresh, and the waits for windows go through
 * PumpUntil, so this thread keeps handling messages. EndTerminals has two stages under one time
 * limit: the windows must go, then the processes behind them must end.
 */
#include "tests/player_world/terminals.h"

#include "platform/handle.h"
#include "standins/terminal/terminal_protocol.h"
#include "tests/player_world/message_pump.h"

#include <string>
#include <vector>

namespace vexo::test {

namespace {

BOOL CALLBACK CollectTerminal(HWND hwnd, LPARAM context) {
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    if (std::wstring(className) == terminal::kWindowClass)
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TerminalWindows() {
    std::vector<HWND> windows;
    ::EnumWindows(&CollectTerminal, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace

int CountTerminalWindows() { return static_cast<int>(TerminalWindows().size()); }

HWND WaitForTerminalWindow(DWORD timeoutMs) {
    HWND found = nullptr;
    PumpUntil(
        [&] {
            std::vector<HWND> windows = TerminalWindows();
            found = windows.empty() ? nullptr : windows.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

bool EndTerminals(DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    std::vector<UniqueHandle> processes;
    std::vector<DWORD> seen;
    // A terminal may be starting while the first ones close: ask again until
    // a round finds none. Messages are pumped meanwhile, so a closing
    // terminal's messages to this thread's windows are answered.
    bool windowsGone = PumpUntil(
        [&] {
            std::vector<HWND> windows = TerminalWindows();
            for (HWND hwnd : windows) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(hwnd, &pid);
                bool known = false;
                for (DWORD s : seen) known = known || s == pid;
                if (pid && !known) {
                    seen.push_back(pid);
                    // Opened before WM_CLOSE is posted, while the window still ties the id to its
                    // process; the handle then stays valid after the process ends. A process that
                    // cannot be opened is not waited for.
                    UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
                    if (process) processes.push_back(std::move(process));
                }
                ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
            }
            // Windows just asked to close still count, so success takes a later round that finds
            // none.
            return windows.empty();
        },
        timeoutMs);
    if (!windowsGone) return false;
    for (const UniqueHandle& process : processes) {
        DWORD elapsed = ::GetTickCount() - start;
        // Both stages share the limit: with 15000 ms and windows gone after 4000, 11000 remain for
        // the processes. At 0 the wait only checks whether the process has ended.
        DWORD left = elapsed < timeoutMs ? timeoutMs - elapsed : 0;
        if (::WaitForSingleObject(process.get(), left) != WAIT_OBJECT_0) return false;
    }
    return true;
}

}  // namespace vexo::test
