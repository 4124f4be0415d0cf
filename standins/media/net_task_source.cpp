/*
 * Answers which bytes of a downloading file can be read, and reads them. Refresh asks the network
 * engine for the task information and, until the download is complete, for the piece map. Has and
 * ContiguousFrom work only from what the last Refresh stored, so before the first useful answer
 * they report nothing as present. ReadAt checks with Has before it touches the file, because a
 * range not yet downloaded may already exist on disk with meaningless contents.
 */
#include "standins/media/net_task_source.h"

#include "standins/media/file_source.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace vexo::media {

namespace {
// Asking the network engine more often than this buys nothing: pieces arrive
// at network speed, and the engine is shared with the player's own polling.
constexpr DWORD kPollIntervalMs = 40;
constexpr int kMaxPieceMapBytes = 16 << 20;
constexpr int kMaxPathChars = 32768;
}  // namespace

NetTaskSource::NetTaskSource(INetEngine* net, std::string taskHash, VexoNetTaskFilePathFn pathOf)
    : net_(net), hash_(std::move(taskHash)), pathOf_(pathOf) {}

void NetTaskSource::Refresh() {
    DWORD now = ::GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps to zero; polled_ lets the
    // first call through whatever the tick count is.
    if (polled_ && now - lastPoll_ < kPollIntervalMs) return;
    polled_ = true;
    lastPoll_ = now;
    if (complete_) return;
    ReadTaskInfo();
    if (!complete_) ReadPieceMap();
}

void NetTaskSource::ReadTaskInfo() {
    TaskInfo info{};
    if (net_->GetTaskInfo(hash_.c_str(), &info) != kEngineOk) return;
    if (info.totalSize) total_ = info.totalSize;
    // Without a known size the source is not called complete, since Has and ContiguousFrom measure
    // against total_ once complete_ is set.
    if (info.progressPermille >= 1000 || (info.totalSize && info.downloadedSize >= info.totalSize))
        complete_ = total_ != 0;
}

void NetTaskSource::ReadPieceMap() {
    int size = static_cast<int>(std::max<size_t>(map_.size(), 4096));
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<unsigned char> buffer(static_cast<size_t>(size));
        int inOut = size;
        int result = net_->GetPieceMap(hash_.c_str(), buffer.data(), &inOut);
        // The engine writes the size it needs into inOut. The retry is bounded in count and size
        // because the map may grow between two calls.
        if (result == kNetBufferTooSmall && inOut > size && inOut <= kMaxPieceMapBytes) {
            size = inOut;
            continue;
        }
        if (result != kEngineOk || inOut < static_cast<int>(sizeof(PieceMapHeader))) return;
        PieceMapHeader head{};
        std::memcpy(&head, buffer.data(), sizeof head);
        // HasPiece indexes the bits by pieceCount_ alone, so a map shorter than its header claims
        // is dropped and the previous one stays in use.
        if (head.pieceSize == 0 ||
            static_cast<uint64_t>(inOut) < PieceMapBufferSize(head.pieceCount))
            return;
        pieceSize_ = head.pieceSize;
        pieceCount_ = head.pieceCount;
        buffer.resize(static_cast<size_t>(inOut));
        map_ = std::move(buffer);
        return;
    }
}

bool NetTaskSource::HasPiece(uint64_t piece) const {
    if (piece >= pieceCount_) return false;
    return PieceMapHasPiece(map_.data() + sizeof(PieceMapHeader), static_cast<unsigned int>(piece));
}

bool NetTaskSource::Has(uint64_t offset, uint64_t length) {
    // Written as a subtraction so that a huge length cannot wrap the sum past the check.
    if (total_ && (offset > total_ || length > total_ - offset)) return false;
    if (complete_) return true;
    if (pieceSize_ == 0) return false;
    if (length == 0) return true;
    // With pieces of 100 bytes, offset 150 and length 100 need pieces 1 and 2, as the last byte is
    // 249. The zero length returned above would make the -1 wrap at offset 0.
    uint64_t first = offset / pieceSize_, last = (offset + length - 1) / pieceSize_;
    for (uint64_t p = first; p <= last; ++p)
        if (!HasPiece(p)) return false;
    return true;
}

uint64_t NetTaskSource::ContiguousFrom(uint64_t offset) {
    if (complete_) return offset < total_ ? total_ - offset : 0;
    if (pieceSize_ == 0) return 0;
    uint64_t piece = offset / pieceSize_;
    while (HasPiece(piece)) ++piece;
    // With pieces of 100 bytes and 0 to 2 present, offset 150 gives end 300 and so 150 bytes. If
    // the piece at offset is missing, end is not beyond offset and the result is 0.
    uint64_t end = piece * pieceSize_;
    if (total_) end = std::min(end, total_);
    return end > offset ? end - offset : 0;
}

bool NetTaskSource::OpenFile() {
    std::wstring path(1024, L'\0');
    int result = pathOf_(hash_.c_str(), &path[0], static_cast<int>(path.size()));
    if (result == kNetBufferTooSmall) {
        path.assign(kMaxPathChars, L'\0');
        result = pathOf_(hash_.c_str(), &path[0], static_cast<int>(path.size()));
    }
    if (result != 0) return false;
    // Cuts the string at the terminator the export wrote; the rest of the buffer is padding.
    path.resize(std::wcslen(path.c_str()));
    // Delete sharing lets the network engine rename the file when it completes.
    file_.reset(::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file_);
}

bool NetTaskSource::ReadAt(uint64_t offset, void* buffer, uint32_t length) {
    if (!Has(offset, length)) return false;
    if (file_ && ReadFileAt(file_.get(), offset, buffer, length)) return true;
    // First read, or the file moved (renamed on completion): look it up again.
    return OpenFile() && ReadFileAt(file_.get(), offset, buffer, length);
}

}  // namespace vexo::media
