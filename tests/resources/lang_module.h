// Where the test programs find the language resource module the build
// copies next to them.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::test {

inline std::wstring ExeFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    return folder.substr(0, folder.rfind(L'\\'));
}

inline std::wstring LanguageModulePath() { return ExeFolder() + L"\\zh_CN.dll"; }

}  // namespace vexo::test
