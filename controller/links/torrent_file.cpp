/*
 * Turns an http link into an engine task by way of a temporary file. AddTorrentLink reserves a new
 * file, fills it by download, lets AddTorrentFile pass its path to the engine, and hands the file
 * to its caller only if the task was added. From reservation on, one DownloadedTorrent owns the
 * file, so an early return deletes it through the destructor.
 */
#include "controller/links/torrent_file.h"

#include "controller/links/folder_module.h"
#include "controller/links/torrent_file_name.h"
#include "platform/handle.h"
#include "services/http/http_download.h"

#include <cstring>
#include <utility>
#include <vector>

namespace vexo {

namespace {

constexpr int kMaxNameTries = 99;

bool IsHashText(const char* text) {
    for (int i = 0; i < kTaskHashLength; ++i)
        if (text[i] < '!' || text[i] > '~') return false;
    return true;
}

// CREATE_NEW makes the existence test and the creation one step, so two players cannot both take a
// name. The handle closes on return, since its share mode 0 would keep the download from opening
// the file.
bool CreateNewFile(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

bool HasContent(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           (data.nFileSizeLow != 0 || data.nFileSizeHigh != 0);
}

}  // namespace

// Empties the source explicitly: a path left in it would make its destructor delete the file the
// new object now owns.
DownloadedTorrent::DownloadedTorrent(DownloadedTorrent&& other) noexcept
    : path_(std::exchange(other.path_, std::wstring())) {}

DownloadedTorrent& DownloadedTorrent::operator=(DownloadedTorrent&& other) noexcept {
    if (this != &other) {
        Delete();
        path_ = std::exchange(other.path_, std::wstring());
    }
    return *this;
}

void DownloadedTorrent::Delete() {
    if (path_.empty()) return;
    ::DeleteFileW(path_.c_str());
    path_.clear();
}

DownloadedTorrent ReserveTorrentFile(const std::wstring& folder, const std::wstring& link) {
    const std::wstring name = TorrentFileName(link);
    // TorrentFileName ends its result in ".torrent", so the last dot splits it: "a.b.torrent"
    // gives the stem "a.b" and, for n = 2, "a.b_2.torrent".
    const std::wstring stem = name.substr(0, name.rfind(L'.'));
    const std::wstring suffix = name.substr(stem.size());
    for (int n = 0; n <= kMaxNameTries; ++n) {
        const std::wstring path =
            PathInFolder(folder, n == 0 ? name : stem + L"_" + std::to_wstring(n) + suffix);
        if (CreateNewFile(path)) return DownloadedTorrent(path);
        // Another error, such as a missing folder, would meet the next name too, so only a taken
        // name is worth a retry.
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return DownloadedTorrent();
}

TorrentTask AddTorrentFile(INetEngine& engine, const std::wstring& path) {
    TorrentTask task;
    std::vector<unsigned char> buffer(sizeof(TorrentTaskResult));
    for (int attempt = 0; attempt < kTorrentResultAttempts; ++attempt) {
        int size = static_cast<int>(buffer.size());
        // Taken anew on each pass, because growing the buffer may move it.
        auto* result = reinterpret_cast<TorrentTaskResult*>(buffer.data());
        const int outcome = engine.AddTorrentTask(path.c_str(), result, &size);
        if (outcome == kEngineOk) {
            // Checks all 40 characters before the copy, since assign takes that many even if a
            // zero comes earlier.
            if (!IsHashText(result->taskHash)) return task;
            task.added = true;
            task.taskHash.assign(result->taskHash, kTaskHashLength);
            task.finishedItem.assign(result->finishedItem,
                                     strnlen(result->finishedItem, kTaskHashLength));
            return task;
        }
        // Only a bigger room within the bound is worth another call.
        if (outcome != kNetBufferTooSmall || size <= static_cast<int>(buffer.size()) ||
            size > kTorrentResultMaxBytes)
            return task;
        buffer.assign(static_cast<size_t>(size), 0);
    }
    return task;
}

TorrentLinkTask AddTorrentLink(INetEngine& engine, const std::wstring& link,
                               const std::wstring& folder) {
    TorrentLinkTask out;
    DownloadedTorrent file = ReserveTorrentFile(folder, link);
    if (file.path().empty()) return out;
    if (!HttpDownloadToFile(link, file.path()) || !HasContent(file.path())) return out;
    out.task = AddTorrentFile(engine, file.path());
    if (out.task.added) out.file = std::move(file);
    return out;
}

}  // namespace vexo
