// An http link to a torrent: the torrent is downloaded into the temporary
// folder and handed to the network engine, which names the task.
#pragma once

#include "controller/engine_interfaces.h"

#include <string>

namespace vexo {

// The engine's answer may grow this many times before the player gives up,
// and never past this size.
constexpr int kTorrentResultAttempts = 8;
constexpr int kTorrentResultMaxBytes = 16 << 20;

// A file this code created, deleted when the object goes; nothing else is
// ever deleted by it.
class DownloadedTorrent {
public:
    DownloadedTorrent() = default;
    explicit DownloadedTorrent(std::wstring path) : path_(std::move(path)) {}
    DownloadedTorrent(const DownloadedTorrent&) = delete;
    DownloadedTorrent& operator=(const DownloadedTorrent&) = delete;
    DownloadedTorrent(DownloadedTorrent&& other) noexcept;
    DownloadedTorrent& operator=(DownloadedTorrent&& other) noexcept;
    ~DownloadedTorrent() { Delete(); }

    // Empty when there is no file.
    const std::wstring& path() const { return path_; }
    void Delete();

private:
    std::wstring path_;
};

// Creates a new, empty file for the link in `folder` under TorrentFileName;
// when that name is taken, under "<stem>_<n>.torrent" (n from 1 to 99).
// Empty when none can be created.
DownloadedTorrent ReserveTorrentFile(const std::wstring& folder, const std::wstring& link);

// What AddTorrentTask asks: the task hash and the finished-item text.
struct TorrentTask {
    bool added = false;
    std::string taskHash;      // 40 characters when added
    std::string finishedItem;  // at most 40 characters
};

// AddTorrentTask for `path`, asked first with room for the result's head
// alone and again, with the size the engine names, while it answers
// kNetBufferTooSmall with more than it was given (kTorrentResultAttempts
// calls at most, kTorrentResultMaxBytes of room at most).
TorrentTask AddTorrentFile(INetEngine& engine, const std::wstring& path);

struct TorrentLinkTask {
    TorrentTask task;
    // The downloaded torrent, kept until the caller has added the task by its
    // path too; empty unless the task was added.
    DownloadedTorrent file;
};

// Downloads the link into a reserved file of `folder` (HttpDownloadToFile)
// and adds its task. A failed download, an empty body or a task the engine
// does not add deletes the file and gives added false.
TorrentLinkTask AddTorrentLink(INetEngine& engine, const std::wstring& link,
                               const std::wstring& folder);

}  // namespace vexo
