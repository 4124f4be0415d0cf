/*
 * Starts, finds, holds and closes terminal processes for tests. Windows are the only link to a
 * running terminal: its process, its registration and its closing are all reached through the
 * window handle. TerminalKeeper::Ensure polls until it has found or started a terminal and
 * registered this process with it; the cookie it gets back is what Release later hands in.
 */
#include "tests/net/terminal_process.h"

#include "controller/engine_interfaces.h"
#include "standins/terminal/terminal_protocol.h"
#include "tests/net/module_paths.h"
#include "tools/seed/seed_launcher.h"

#include <vector>

namespace vexo::test {

namespace {

BOOL CALLBACK CollectTerminals(HWND hwnd, LPARAM context) {
    wchar_t className[64] = {};
    ::GetClassNameW(hwnd, className, 64);
    if (std::wstring(className) == terminal::kWindowClass)
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(hwnd);
    // TRUE keeps the enumeration going; stopping at the first match would leave further terminals
    // open.
    return TRUE;
}

}  // namespace

// Needs class and title to match, while CloseAllTerminals goes by class alone.
HWND FindTerminalWindow() { return ::FindWindowW(terminal::kWindowClass, kTerminalWindowTitle); }

UniqueHandle StartTerminal(const std::wstring& arguments) {
    std::wstring exe = BesideTestProgram(kTerminalExecutable);
    // CreateProcessW may write to its command line, hence a mutable string.
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    // The child gets NUL for its standard handles and inherits nothing else.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile nul(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                                 nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    // The handle has to stay open until CreateProcessW returns; the child then has its own.
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process))
        return UniqueHandle();
    UniqueHandle thread(process.hThread);
    return UniqueHandle(process.hProcess);
}

bool StartLastingTerminal(const std::wstring& arguments) {
    std::wstring exe = seed::UnixPath(BesideTestProgram(kTerminalExecutable));
    if (exe.empty() || exe[0] != L'/')
        return static_cast<bool>(StartTerminal(arguments));  // not Wine
    // The redirection comes first so that wine inherits /dev/null, and the & lets the shell exit
    // without waiting for it.
    std::wstring line = L"\"Z:\\bin\\sh\" -c \"exec </dev/null >/dev/null 2>&1; /usr/bin/wine '" +
                        exe + L"' " + arguments + L" &\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        return false;
    UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    // Says only that the shell started; whether a terminal came up shows when its window is found.
    return true;
}

UniqueHandle TerminalProcess(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return UniqueHandle(pid ? ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid)
                            : nullptr);
}

// Posting does not wait, so true can only come from a later poll that finds no window, or from a
// first one with nothing to close.
bool CloseAllTerminals(DWORD timeoutMs) {
    return WaitFor(
        [] {
            std::vector<HWND> windows;
            ::EnumWindows(&CollectTerminals, reinterpret_cast<LPARAM>(&windows));
            for (HWND hwnd : windows) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return windows.empty();
        },
        timeoutMs);
}

TerminalKeeper::~TerminalKeeper() { Release(); }

// Clears both fields even when the terminal did not answer, so a second call does nothing.
void TerminalKeeper::Release() {
    if (window_ && cookie_) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, terminal::kMsgUnregister, static_cast<WPARAM>(cookie_), 0,
                              SMTO_ABORTIFHUNG, 2000, &ignored);
    }
    window_ = nullptr;
    cookie_ = 0;
}

bool TerminalKeeper::Ensure(DWORD timeoutMs) {
    bool started = false;
    return WaitFor(
        [&] {
            HWND hwnd = FindTerminalWindow();
            if (!hwnd) {
                // A closing terminal may vanish just as it is found; start
                // one (a second one simply ends) until a registration holds.
                if (!started) started = StartLastingTerminal(L"");
                return false;
            }
            DWORD_PTR cookie = 0;
            if (!::SendMessageTimeoutW(hwnd, terminal::kMsgRegister, ::GetCurrentProcessId(), 0,
                                       SMTO_ABORTIFHUNG, 2000, &cookie) ||
                cookie == 0) {
                // A refused or unanswered registration allows another start, since the window
                // found may have belonged to a closing terminal.
                started = false;
                return false;
            }
            window_ = hwnd;
            cookie_ = static_cast<LRESULT>(cookie);
            return true;
        },
        timeoutMs);
}

}  // namespace vexo::test
