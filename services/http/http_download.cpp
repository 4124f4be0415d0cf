/*
 * Fetches the whole body into memory before the target file is opened, so a failed request leaves
 * an existing file untouched. The locked block then goes to disk piece by piece, and a failed
 * write removes the file again.
 */
#include "services/http/http_download.h"

#include "platform/handle.h"
#include "services/http/http_get.h"

#include <algorithm>

namespace vexo {

namespace {

// Writes in pieces so that a single failure is reported early and no write
// asks for more than the system takes at once.
constexpr DWORD kWriteBlock = 1u << 20;

bool WriteAll(HANDLE file, const char* data, DWORD size) {
    while (size > 0) {
        // A body of 2,500,000 bytes goes out as two pieces of 1,048,576 and one of 402,848.
        DWORD piece = std::min(size, kWriteBlock);
        DWORD written = 0;
        if (!::WriteFile(file, data, piece, &written, nullptr) || written != piece) return false;
        data += piece;
        size -= piece;
    }
    return true;
}

bool WriteNewFile(const std::wstring& path, const char* data, DWORD size) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    if (WriteAll(file.get(), data, size)) return true;
    // The handle was opened without sharing, so it must be closed before the delete can succeed.
    file.reset();
    ::DeleteFileW(path.c_str());
    return false;
}

}  // namespace

bool HttpDownloadToFile(const std::wstring& url, const std::wstring& path, DWORD timeoutMs) {
    if (url.empty()) return false;
    HGLOBAL block = nullptr;
    DWORD length = 0;
    if (!HttpGetToMemory(url, &block, &length, timeoutMs)) return false;
    UniqueGlobal memory(block);
    // No block comes with an empty body, and locking null would turn this success into a failure.
    if (length == 0) return true;
    const char* bytes = static_cast<const char*>(::GlobalLock(memory.get()));
    if (!bytes) return false;
    bool written = WriteNewFile(path, bytes, length);
    ::GlobalUnlock(memory.get());
    return written;
}

}  // namespace vexo
