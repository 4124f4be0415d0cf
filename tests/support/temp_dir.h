// A fresh folder under the Windows temp folder for one test, removed with
// everything in it when the test ends. Paths end without a backslash.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::test {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::wstring& path() const { return path_; }
    // path() + "\" + name
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// Writes bytes to a file (wide path); false on failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);

// The Windows form (Z:\...) of the tests' data folder given by CTest.
std::wstring TestDataDir();

}  // namespace vexo::test
