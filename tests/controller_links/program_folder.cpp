/*
 * Cuts the running program's full path at its last backslash, so the folder comes back without
 * one.
 */
#include "tests/controller_links/program_folder.h"

#include <windows.h>

namespace vexo::test {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    const std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L'\\'));
}

}  // namespace vexo::test
