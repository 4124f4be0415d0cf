/*
 * Finds files that lie in the same folder as the running test program.
 */
#include "tests/net/module_paths.h"

#include <windows.h>

namespace vexo::test {

std::wstring BesideTestProgram(const wchar_t* fileName) {
    wchar_t self[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    // Keeps the trailing separator; with none found, npos + 1 is 0 and fileName stands alone.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + fileName;
}

}  // namespace vexo::test
