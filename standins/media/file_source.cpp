/*
 * Serves byte ranges of a local file whose length is measured once, in Open, which must succeed
 * before anything is read.
 */
#include "standins/media/file_source.h"

namespace vexo::media {

bool ReadFileAt(HANDLE file, uint64_t offset, void* buffer, uint32_t length) {
    // Each read carries its own offset, split into two 32-bit halves: 0x100000010 becomes
    // OffsetHigh 1 and Offset 0x10.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    return ::ReadFile(file, buffer, length, &got, &at) && got == length;
}

bool FileSource::Open(const std::wstring& path) {
    file_.reset(::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file_.get(), &size) || size.QuadPart < 0) return false;
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool FileSource::Has(uint64_t offset, uint64_t length) {
    // Testing offset first keeps the subtraction from wrapping, where offset + length could
    // overflow. With size 100, offset 90 takes length 10 but not 11.
    return offset <= size_ && length <= size_ - offset;
}

uint64_t FileSource::ContiguousFrom(uint64_t offset) { return offset < size_ ? size_ - offset : 0; }

bool FileSource::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
    if (!Has(offset, length)) return false;
    return ReadFileAt(file_.get(), offset, buffer, length);
}

}  // namespace vexo::media
