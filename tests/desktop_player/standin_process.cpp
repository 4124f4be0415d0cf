/*
 * Starts a program, finds its window by class name and process id, and waits for it to exit. Both
 * ways of starting store the process handle and id that the later calls depend on, so one of them
 * must succeed first. The destructor ends a process that is still running.
 */
#include "tests/desktop_player/standin_process.h"

#include <shellapi.h>

#include <vector>

namespace vexo::test {

namespace {

struct WindowSearch {
    const wchar_t* windowClass;
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    // A class name of 64 characters or more is cut to fit and so would not match.
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (owner == search->pid && wcscmp(name, search->windowClass) == 0) {
        search->found = hwnd;
        // FALSE ends the enumeration, which keeps the first match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring QuoteArgument(const std::wstring& text) {
    // Empty text goes on to be quoted, since otherwise the argument would vanish from the command
    // line. For example, a b becomes "a b".
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos) return text;
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

StandinProcess::~StandinProcess() {
    // A zero wait only asks whether the process still runs. TerminateProcess returns before the
    // process is gone, hence the second wait.
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.get(), 99);
        ::WaitForSingleObject(process_.get(), 5000);
    }
}

bool StandinProcess::Start(const std::wstring& exe, const std::wstring& arguments, WORD show) {
    std::wstring commandLine = QuoteArgument(exe) + L" " + arguments;
    // CreateProcessW may write to its command line, so it gets a modifiable, terminated copy.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    // Without this flag wShowWindow is ignored.
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
    return true;
}

bool StandinProcess::ShellStart(const std::wstring& exe, const std::wstring& parameters,
                                int show) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // The first flag makes the shell return the process handle, which this object then owns; the
    // second suppresses error boxes.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = exe.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = show;
    // The shell can succeed without starting a process, which leaves no handle to wait on and
    // counts as failure here.
    if (!::ShellExecuteExW(&info) || !info.hProcess) return false;
    process_.reset(info.hProcess);
    pid_ = ::GetProcessId(info.hProcess);
    return true;
}

HWND StandinProcess::WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const {
    DWORD start = ::GetTickCount();
    for (;;) {
        WindowSearch search{windowClass, pid_, nullptr};
        ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::GetTickCount() - start > timeoutMs) return nullptr;
        // Serves as the 10 ms pause between searches and gives up early once the process has
        // ended.
        if (process_ && ::WaitForSingleObject(process_.get(), 10) == WAIT_OBJECT_0) return nullptr;
    }
}

// `exitCode` is written only when the process has ended.
bool StandinProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (!process_ || ::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    ::GetExitCodeProcess(process_.get(), exitCode);
    return true;
}

bool StandinProcess::Close(HWND window, DWORD timeoutMs, DWORD* exitCode) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs, exitCode);
}

}  // namespace vexo::test
