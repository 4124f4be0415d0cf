/*
 * Appends text lines to a log shared by threads and processes, and works out where that log lies.
 * AppendLine takes the in-process lock first and the file lock second, then finds the end of the
 * file and writes the line with a single call. The file is opened and closed for every line, so no
 * handle is kept between calls. LogPath prefers an environment variable and falls back to a name
 * inside DataFolder.
 */
#include "standins/common/log_file.h"

#include "platform/handle.h"
#include "platform/text.h"

#include <versionhelpers.h>

namespace vexo::standin {

namespace {

// Threads of one process queue here; other processes wait on the file lock.
SRWLOCK g_appendLock = SRWLOCK_INIT;
// This is 16 bytes below 2 GiB. Windows lets a range beyond the end of a file be locked, so the
// lock does not make the file grow. Every process writing the log must use the same offset, or
// they no longer exclude each other.
constexpr DWORD kLockOffset = 0x7FFFFFF0;

class ExclusiveLock {
public:
    ExclusiveLock() { ::AcquireSRWLockExclusive(&g_appendLock); }
    ~ExclusiveLock() { ::ReleaseSRWLockExclusive(&g_appendLock); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
};

std::wstring ParentOf(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CreateFolders(const std::wstring& folder) {
    std::wstring path = folder;
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    // Two cases share this return: an empty path gives false, an existing folder gives true.
    if (path.empty() || IsFolder(path)) return !path.empty();
    // A drive root ("C:") always exists; stop the recursion there.
    if (path.size() == 2 && path[1] == L':') return true;
    // Parents are made first: for "C:\a\b" the call recurses with "C:\a", because CreateDirectoryW
    // creates just the last level.
    std::wstring parent = ParentOf(path);
    if (!parent.empty() && !CreateFolders(parent)) return false;
    // Another process may create the folder between the check above and this call; the second look
    // counts that as success.
    return ::CreateDirectoryW(path.c_str(), nullptr) || IsFolder(path);
}

bool AppendLine(const std::wstring& path, const std::string& line) {
    ExclusiveLock guard;
    std::wstring parent = ParentOf(path);
    if (!parent.empty()) CreateFolders(parent);
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // One byte far past any log's end serves as the cross-process lock, so
    // readers of the lines are never locked out.
    OVERLAPPED sentinel = {};
    sentinel.Offset = kLockOffset;
    // Without the fail-immediately flag this waits until the other process releases the byte.
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &sentinel)) return false;
    std::string bytes = line + "\n";
    LARGE_INTEGER zero = {};
    DWORD written = 0;
    // The end must be looked up while the lock is held, since another process may have added lines
    // after this one opened the file. A short write counts as failure.
    bool ok = ::SetFilePointerEx(file.get(), zero, nullptr, FILE_END) &&
              ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr) &&
              written == bytes.size();
    ::UnlockFileEx(file.get(), 0, 1, 0, &sentinel);
    return ok;
}

std::wstring DataFolder(HMODULE module) {
    if (IsWindowsVistaOrGreater()) {
        wchar_t profile[MAX_PATH] = {};
        DWORD n = ::GetEnvironmentVariableW(L"ALLUSERSPROFILE", profile, MAX_PATH);
        // Zero means unset or empty, and MAX_PATH or more means the value did not fit; both fall
        // through to the module's folder.
        if (n > 0 && n < MAX_PATH) return std::wstring(profile) + L"\\VexoPlayer\\";
    }
    wchar_t self[MAX_PATH] = {};
    DWORD n = ::GetModuleFileNameW(module, self, MAX_PATH);
    std::wstring folder = ParentOf(std::wstring(self, n < MAX_PATH ? n : 0));
    return folder + L"\\";
}

std::wstring LogPath(const wchar_t* variable, const wchar_t* fileName, HMODULE module) {
    wchar_t value[MAX_PATH] = {};
    DWORD n = ::GetEnvironmentVariableW(variable, value, MAX_PATH);
    // The value is used as the complete file path, so `fileName` is not added to it. A value too
    // long for the buffer is treated like an unset one.
    if (n > 0 && n < MAX_PATH) return value;
    return DataFolder(module) + fileName;
}

std::string UtcTimestamp() {
    SYSTEMTIME t;
    ::GetSystemTime(&t);
    return FormatA("%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", t.wYear, t.wMonth, t.wDay, t.wHour,
                   t.wMinute, t.wSecond, t.wMilliseconds);
}

}  // namespace vexo::standin
