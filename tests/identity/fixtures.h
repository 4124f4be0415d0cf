// Paths of the identity fixtures the build puts in "fixtures" next to the
// test program, and a tampered copy of a signed one.
#pragma once

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace vexo::test {

inline std::wstring IdentityFixtureFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path, n);
    return exe.substr(0, exe.rfind(L'\\')) + L"\\fixtures\\";
}

// A missing fixture would make the "no" answers pass for the wrong reason.
inline std::wstring IdentityFixture(const std::wstring& name) {
    std::wstring path = IdentityFixtureFolder() + name;
    if (!FileExists(path)) ADD_FAILURE() << "fixture not built: " << path;
    return path;
}

// A program that is not there.
inline std::wstring MissingProgram() { return IdentityFixtureFolder() + L"no_such_program.exe"; }

// Copies a fixture into `dir` with one byte of its DOS stub flipped: the
// signature stays in place but no longer matches the file. Empty on failure.
inline std::wstring TamperedCopy(const TempDir& dir, const std::wstring& name) {
    std::string bytes = ReadFileBytes(IdentityFixture(name));
    if (bytes.size() < 0x100) return {};
    unsigned peOffset = 0;  // e_lfanew: the DOS stub ends where the PE header starts
    std::memcpy(&peOffset, &bytes[0x3C], sizeof peOffset);
    if (peOffset <= 0x40) return {};
    bytes[0x40] = static_cast<char>(bytes[0x40] ^ 0x5A);
    std::wstring copy = dir.File(L"tampered_" + name);
    return WriteFileBytes(copy, bytes) ? copy : std::wstring();
}

}  // namespace vexo::test
