// The engine's query slots: piece map, task information, the task file for
// our media engine, ad addresses, engine flags and cloud status.
#include "standins/net/net_engine.h"

#include "standins/common/net_task_file.h"
#include "standins/net/engine_slot_support.h"

#include <algorithm>
#include <cstring>

namespace vexo::net {

// The map always counts in pieces of VEXO_NET_PIECE_SIZE, whatever units the task is fetched in. A
// null or short buffer gets the needed size in *bufferSize.
int NetEngine::DoGetPieceMap(const std::string& hash, unsigned char* buffer, int* bufferSize) {
    if (!bufferSize) return kNetBadArgument;
    auto lock = board_.Lock();
    TaskPtr task = board_.FindLocked(hash);
    if (!task) return kNetUnknownTask;
    if (task->kind == TaskKind::Live) return kNetNotReady;
    // Until the layout is known, the size given with the link serves, so the player can get an
    // empty map early.
    unsigned long long size = task->layoutKnown ? task->layout.size() : task->expectedSize;
    // Only an unknown size is refused; a known layout of 0 bytes goes on and gives a map of 0
    // pieces.
    if (!task->layoutKnown && size == 0) return kNetNotReady;
    // Rounds up, so a last partial piece counts: 3 full pieces and 1 byte make 4.
    unsigned int pieces =
        static_cast<unsigned int>((size + VEXO_NET_PIECE_SIZE - 1) / VEXO_NET_PIECE_SIZE);
    int needed = static_cast<int>(PieceMapBufferSize(pieces));
    if (!buffer || *bufferSize < needed) {
        *bufferSize = needed;
        return kNetBufferTooSmall;
    }
    // Every piece starts as missing, and without a layout it stays so. With one, a piece is set
    // once the unit that holds it is complete.
    std::memset(buffer, 0, static_cast<size_t>(needed));
    PieceMapHeader head{VEXO_NET_PIECE_SIZE, pieces};
    std::memcpy(buffer, &head, sizeof head);
    unsigned char* bits = buffer + sizeof head;
    if (task->layoutKnown)
        for (unsigned int p = 0; p < pieces; ++p)
            if (task->units[task->layout.UnitOfPiece(p)] == UnitState::Have)
                PieceMapSetPiece(bits, p);
    *bufferSize = needed;
    return kEngineOk;
}

int NetEngine::GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) {
    return Guarded([&] {
        // DoGetPieceMap may overwrite *bufferSize, so the caller's value is kept for the log.
        int size = bufferSize ? *bufferSize : -1;
        std::string hash = ReadHashArgument(taskHash);
        int result = DoGetPieceMap(hash, buffer, bufferSize);
        auto line = log_.Line("GetPieceMap");
        line.Text("hash", hash).Int("size", size).Int("sizeOut", bufferSize ? *bufferSize : -1);
        log_.Write(line, result);
        return result;
    });
}

// On any failure *info is left untouched. The sizes are in bytes and the progress is in
// thousandths.
int NetEngine::DoGetTaskInfo(const std::string& hash, TaskInfo* info) {
    if (!info) return kNetBadArgument;
    // Comes before the lookup: while the engine is not running, even an unknown hash gets
    // kNetNotReady and not kNetUnknownTask, which would end the player's monitoring.
    if (!board_.running()) return kNetNotReady;
    auto lock = board_.Lock();
    TaskPtr task = board_.FindLocked(hash);
    if (!task) return kNetUnknownTask;
    std::memset(info, 0, sizeof *info);
    info->fileCount = 1;
    info->kind = kTaskKindSingleFile;
    if (task->kind == TaskKind::Live) {
        // A live channel grows for as long as it runs; the picture itself is
        // made by our media engine.
        DWORD elapsed = ::GetTickCount() - task->createdTick;
        info->downloadRate = task->liveRate;
        // Widened to 64 bits before multiplying: 65536 bytes per second over 70000 ms is
        // 4587520000, too much for 32 bits, and gives 4587520 bytes. The total and the progress
        // stay 0.
        info->downloadedSize = static_cast<unsigned long long>(task->liveRate) * elapsed / 1000;
        return kEngineOk;
    }
    unsigned long long total = task->layoutKnown ? task->layout.size() : task->expectedSize;
    info->downloadRate = task->rate.Rate();
    info->totalSize = total;
    info->downloadedSize = task->haveBytes;
    // Only `complete` gives 1000. Otherwise the value stops at 999, even when all bytes are there
    // but the task is not yet marked complete: 1500000 of 2000000 bytes give 750. An unknown total
    // leaves 0.
    if (task->complete)
        info->progressPermille = 1000;
    else if (total > 0)
        info->progressPermille = static_cast<unsigned int>(
            std::min<unsigned long long>(999, task->haveBytes * 1000 / total));
    return kEngineOk;
}

int NetEngine::GetTaskInfo(const char* taskHash, TaskInfo* info) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = DoGetTaskInfo(hash, info);
        auto line = log_.Line("GetTaskInfo");
        line.Text("hash", hash);
        // The fields are read only on success; otherwise `info` may be null or hold whatever the
        // caller left in it.
        if (result == kEngineOk)
            line.UInt("rate", info->downloadRate)
                .UInt("total", info->totalSize)
                .UInt("done", info->downloadedSize)
                .UInt("permille", info->progressPermille);
        log_.Write(line, result);
        return result;
    });
}

int NetEngine::TaskFilePath(const char* taskHash, wchar_t* path, int chars) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        auto lock = board_.Lock();
        TaskPtr task = board_.FindLocked(hash);
        // VexoNet_TaskFilePath goes on to the next engine only on -1, so any other result, even a
        // short buffer, ends its search.
        if (!task || task->kind == TaskKind::Live) return -1;
        std::wstring current = task->file.CurrentPath();
        // `chars` counts the terminating zero: a path of 20 characters needs 21.
        if (!path || chars < static_cast<int>(current.size()) + 1) return kNetBufferTooSmall;
        std::memcpy(path, current.c_str(), (current.size() + 1) * sizeof(wchar_t));
        return kEngineOk;
    });
}

int NetEngine::DoBufferAdQuery(int mode, const std::string& hash, int* size, wchar_t* result) {
    // The range test relies on the three modes being consecutive numbers, with the text ad last.
    if (!size || mode < kAdQueryBufferAd || mode > kAdQueryTextAd) return kNetBadArgument;
    std::wstring address;
    {
        // The address is copied out so that control_ is released before the board is locked.
        std::lock_guard<std::mutex> hold(control_);
        address = mode == kAdQueryBufferAd  ? config_.bufferAd
                  : mode == kAdQueryPauseAd ? config_.pauseAd
                                            : config_.textAd;
    }
    if (address.empty()) return kNetNoAddress;
    {
        // The engine learns a task's ads with its details: not before the
        // task's size is known.
        auto lock = board_.Lock();
        TaskPtr task = board_.FindLocked(hash);
        // A hash without a task does not stop the query, nor does a live task, which has no size
        // to wait for.
        if (task && task->kind != TaskKind::Live && !task->layoutKnown && task->expectedSize == 0)
            return kNetNotKnownYet;
    }
    // *size goes out without the terminating zero, though the room must include it: an address of
    // 30 characters reports 30 and needs 31, so the caller adds one.
    int length = static_cast<int>(address.size());
    if (!result || *size < length + 1) {
        *size = length;
        return kNetBufferTooSmall;
    }
    std::memcpy(result, address.c_str(), (address.size() + 1) * sizeof(wchar_t));
    *size = length;
    return kEngineOk;
}

int NetEngine::BufferAdQuery(int mode, const char* taskHash, int* size, wchar_t* result) {
    return Guarded([&] {
        int room = size ? *size : -1;
        std::string hash = ReadHashArgument(taskHash);
        int outcome = DoBufferAdQuery(mode, hash, size, result);
        auto line = log_.Line("BufferAdQuery");
        line.Int("mode", mode)
            .Text("hash", hash)
            .Int("size", room)
            .Int("sizeOut", size ? *size : -1);
        // `result` is sure to be non-null and filled only after kEngineOk.
        if (outcome == kEngineOk) line.Wide("address", result);
        log_.Write(line, outcome);
        return outcome;
    });
}

int NetEngine::QueryCloudStatus(CloudStatus* status) {
    return Guarded([&] {
        int result = kNetBadArgument;
        if (status) {
            std::lock_guard<std::mutex> hold(control_);
            std::memset(status, 0, sizeof *status);
            // State and return value run opposite ways: an offered cloud gives state 1 and
            // kEngineOk, otherwise state 0 and a return of 1. Before the first Start the defaults
            // answer.
            status->state = config_.cloudOffered ? 1 : 0;
            result = config_.cloudOffered ? kEngineOk : 1;
        }
        auto line = log_.Line("QueryCloudStatus");
        log_.Write(line, result);
        return result;
    });
}

int NetEngine::GetEngineFlags(EngineFlags* flags) {
    return Guarded([&] {
        int result = kNetBadArgument;
        if (flags) {
            std::lock_guard<std::mutex> hold(control_);
            // Cleared first, so without announceOpening the caller gets 0 and not its own old
            // contents.
            std::memset(flags, 0, sizeof *flags);
            if (config_.announceOpening) flags->flags = kEngineFlagAnnounceOpening;
            result = kEngineOk;
        }
        auto line = log_.Line("GetEngineFlags");
        if (flags) line.UInt("flags", flags->flags);
        log_.Write(line, result);
        return result;
    });
}

}  // namespace vexo::net
