/*
 * Keeps a clip's bytes in a string or in a Win32 file, behind the same append, patch and shorten
 * operations. An overwrite must lie wholly inside what is already stored, so it never grows the
 * clip. The file version tracks its end in size_ and seeks before each write, so patches and
 * appends can be mixed.
 */
#include "tools/avigen/byte_sink.h"

namespace vexo::avigen {

bool MemorySink::Append(const std::string& bytes) {
    bytes_ += bytes;
    return true;
}

bool MemorySink::Overwrite(uint64_t offset, const std::string& bytes) {
    if (offset + bytes.size() > bytes_.size()) return false;
    bytes_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    return true;
}

bool MemorySink::Truncate(uint64_t size) {
    if (size < bytes_.size()) bytes_.resize(static_cast<size_t>(size));
    return true;
}

FileSink::FileSink(const std::wstring& path)
    : path_(path),
      file_(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {}

bool FileSink::Seek(uint64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN) != FALSE;
}

bool FileSink::Append(const std::string& bytes) {
    // An earlier Overwrite leaves the file pointer in mid-file, hence the seek. A short write
    // leaves size_ alone, so the next append starts at the same offset.
    if (!file_ || !Seek(size_)) return false;
    DWORD written = 0;
    if (!::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) ||
        written != bytes.size())
        return false;
    size_ += written;
    return true;
}

bool FileSink::Overwrite(uint64_t offset, const std::string& bytes) {
    if (!file_ || offset + bytes.size() > size_ || !Seek(offset)) return false;
    DWORD written = 0;
    return ::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

bool FileSink::Truncate(uint64_t size) {
    if (!file_) return false;
    if (size >= size_) return true;
    if (!Seek(size) || !::SetEndOfFile(file_.get())) return false;
    size_ = size;
    return true;
}

void FileSink::Discard() {
    // The file was opened without sharing, so the handle must close before the delete can succeed.
    file_.reset();
    ::DeleteFileW(path_.c_str());
}

}  // namespace vexo::avigen
