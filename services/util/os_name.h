// Names the running Windows version for statistics and feature choices: a
// pure classification of the version numbers, and GetOsName over the system.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

struct OsClass {
    std::wstring name;         // "Windows XP", ... or "unknown Windows version"
    int code = 0;              // 1..7 (9x), 101..107 (NT), 201 (CE), 0 unknown
    std::wstring versionText;  // "major.minor.build", build cut to 16 bits
    int servicePack = 0;       // 1..3 for "Service Pack 1".."Service Pack 3", else 0
};

// Classifies what GetVersionExW reports (platform id, major, minor, build
// number, service-pack text).
OsClass ClassifyOs(DWORD platform, DWORD major, DWORD minor, DWORD build,
                   const std::wstring& servicePackText);

// Fills all four outputs from the running system. With any output missing
// nothing is done. When the system query fails, name and code stay as
// "unknown Windows version" and 0 and the other two are left untouched.
void GetOsName(std::wstring* name, int* code, std::wstring* versionText, int* servicePack);

}  // namespace vexo
