/*
 * Hands page host runs to RunProgram and finds the probe library beside the running test
 * executable.
 */
#include "tests/pagehost/pagehost_process.h"

#include <windows.h>

namespace vexo::test {

PageHostRun RunPageHost(const std::vector<std::wstring>& arguments, const std::wstring& outputFile) {
    return RunProgram(VEXO_PAGEHOST_PROGRAM, arguments, outputFile);
}

std::wstring ProbePluginPath() {
    wchar_t self[MAX_PATH];
    DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    // The + 1 keeps the backslash, so the file name can follow directly.
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"npprobe.dll";
}

}  // namespace vexo::test
