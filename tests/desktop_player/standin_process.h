// A stand-in program started by a test: started, its window found, asked to
// close and, if it does not end in time, ended, so no test leaves it behind.
#pragma once

#include "platform/handle.h"

#include <windows.h>

#include <string>

namespace vexo::test {

class StandinProcess {
public:
    StandinProcess() = default;
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;
    ~StandinProcess();

    // CreateProcess with `arguments` after the quoted program path; the child
    // inherits this process's environment.
    bool Start(const std::wstring& exe, const std::wstring& arguments, WORD show = SW_SHOWNORMAL);
    // The shell's way, as the plug-in starts the desktop player.
    bool ShellStart(const std::wstring& exe, const std::wstring& parameters, int show);

    // The first top-level window of `windowClass` that belongs to this
    // process, waiting up to `timeoutMs` for it; null when none appeared.
    HWND WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const;
    // Waits for the process to end; false on time-out.
    bool WaitForExit(DWORD timeoutMs, DWORD* exitCode) const;
    // Closes `window` and waits for the end; false when it had to be killed.
    bool Close(HWND window, DWORD timeoutMs, DWORD* exitCode);

    DWORD pid() const { return pid_; }

private:
    UniqueHandle process_;
    DWORD pid_ = 0;
};

// `text` as one command-line argument (quoted when it has spaces or quotes).
std::wstring QuoteArgument(const std::wstring& text);

}  // namespace vexo::test
