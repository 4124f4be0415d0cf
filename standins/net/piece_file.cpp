/*
 * Keeps one download on disk: a partial file is set to its full length up front, filled by writes
 * at any offset and renamed once complete. Create opens the handle that Write uses; Finish, Remove
 * and Close give it up. One mutex covers the handle and the finished flag, so CurrentPath never
 * reports a name in the middle of a rename.
 */
#include "standins/net/piece_file.h"

#include <utility>

namespace vexo::net {

bool MakeFolders(const std::wstring& folder) {
    DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t slash = folder.find_last_of(L"\\/");
    // Parents come first, since CreateDirectoryW makes one level only. For "C:\a\b" the slash at 4
    // recurses into "C:\a", whose slash at 2 ends the recursion at the drive. A failed parent
    // shows up as a failure below.
    if (slash != std::wstring::npos && slash > 2) MakeFolders(folder.substr(0, slash));
    // Another thread may create the folder between the check above and this call.
    return ::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

PieceFile::PieceFile(std::wstring folder, std::wstring name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

bool PieceFile::Create(unsigned long long size) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!MakeFolders(folder_)) return false;
    finished_ = false;
    // Readers (the media engine) open the file while it grows; they may
    // share deletion so the final rename need not wait for them.
    file_.reset(::CreateFileW(PartialPath().c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    // Extending the file now lets pieces land in any order.
    if (!::SetFilePointerEx(file_.get(), end, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file_.get())) {
        file_.reset();
        ::DeleteFileW(PartialPath().c_str());
        return false;
    }
    return true;
}

bool PieceFile::Write(unsigned long long offset, const std::string& bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!file_) return false;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN)) return false;
    DWORD written = 0;
    // The lock keeps seek and write together, as all writers share one file pointer. A short write
    // counts as failure.
    return ::WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

bool PieceFile::Finish() {
    std::lock_guard<std::mutex> hold(lock_);
    // After a successful rename the partial name is gone, so a second move would fail.
    if (finished_) return true;
    if (file_) ::FlushFileBuffers(file_.get());
    file_.reset();
    finished_ =
        ::MoveFileExW(PartialPath().c_str(), FinalPath().c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    return finished_;
}

void PieceFile::Remove() {
    std::lock_guard<std::mutex> hold(lock_);
    file_.reset();
    ::DeleteFileW(PartialPath().c_str());
    // Without a finished rename, a file under the final name is not this download's and stays.
    if (finished_) ::DeleteFileW(FinalPath().c_str());
    finished_ = false;
}

void PieceFile::Close() {
    std::lock_guard<std::mutex> hold(lock_);
    file_.reset();
}

std::wstring PieceFile::CurrentPath() const {
    std::lock_guard<std::mutex> hold(lock_);
    return finished_ ? FinalPath() : PartialPath();
}

}  // namespace vexo::net
