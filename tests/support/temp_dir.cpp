/*
 * Gives tests a folder of their own that disappears with its TempDir object, plus small helpers to
 * write, read and find files. The constructor creates a uniquely named folder under the system's
 * temporary path, and the destructor deletes it with everything inside. The file helpers report
 * failure through false or an empty string.
 */
#include "tests/support/temp_dir.h"

#include "platform/handle.h"

#include <cstdlib>
#include <cwchar>

namespace vexo::test {

namespace {
// Works from the bottom up, since RemoveDirectoryW only removes empty folders. Attributes are
// reset first because a read-only file cannot be deleted.
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    UniqueFind find(::FindFirstFileW((dir + L"\\*").c_str(), &fd));
    if (find) {
        do {
            std::wstring name = fd.cFileName;
            // Following these two entries would recurse into the folder itself or its parent.
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                ::DeleteFileW(full.c_str());
        } while (::FindNextFileW(find.get(), &fd));
    }
    ::SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(dir.c_str());
}
}  // namespace

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The process id separates parallel test programs, the counter separates objects within one. A
    // name left over from an earlier run just moves on to the next number.
    static LONG counter = 0;
    for (;;) {
        wchar_t name[MAX_PATH];
        std::swprintf(name, MAX_PATH, L"%lsvexo-test-%lu-%ld", base, ::GetCurrentProcessId(),
                      ::InterlockedIncrement(&counter));
        if (::CreateDirectoryW(name, nullptr)) {
            path_ = name;
            return;
        }
        // Any other error would repeat forever; path_ stays empty and the destructor then deletes
        // nothing.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) RemoveTree(path_);
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr);
    // A short write counts as failure too.
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path) {
    // Sharing for writing lets a file be read while another handle still has it open for writing.
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    return out;
}

// True for folders as well as files.
bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring TestDataDir() {
    const char* unix = std::getenv("VEXO_TEST_DATA");
    if (!unix || !*unix) return {};
    std::wstring out = L"Z:";
    for (const char* p = unix; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

}  // namespace vexo::test
