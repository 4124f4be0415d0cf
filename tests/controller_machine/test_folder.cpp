/*
 * Takes the running program's full path from Windows and cuts it before the last slash, dropping
 * the program's name.
 */
#include "tests/controller_machine/test_folder.h"

#include <windows.h>

namespace vexo::test {

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

}  // namespace vexo::test
