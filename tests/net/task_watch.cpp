/*
 * Polls a download task until it completes, fails or runs out of time, and notes whatever a
 * healthy task would not do. WatchTask compares each reading with the one before it, so size and
 * piece map may only grow. The findings are gathered in a report instead of failing at once, and
 * AllPieces judges the last map in it.
 */
#include "tests/net/task_watch.h"

#include <windows.h>

#include <algorithm>

namespace vexo::test {

namespace {
unsigned CountBits(const std::vector<unsigned char>& bits, unsigned count) {
    unsigned n = 0;
    for (unsigned k = 0; k < count; ++k) n += PieceMapHasPiece(bits.data(), k) ? 1 : 0;
    return n;
}
}  // namespace

TaskWatchReport WatchTask(INetEngine* engine, const std::string& hash, unsigned timeoutMs,
                          const std::function<void(const TaskInfo&)>& each) {
    TaskWatchReport report;
    std::vector<unsigned char> buffer(16);
    unsigned long long lastDone = 0;
    DWORD start = ::GetTickCount();
    // The unsigned difference stays right even when the tick count wraps to 0.
    while (::GetTickCount() - start < timeoutMs) {
        TaskInfo info{};
        int result = engine->GetTaskInfo(hash.c_str(), &info);
        if (result != 0) {
            report.violations.push_back("GetTaskInfo answered " + std::to_string(result));
            break;
        }
        if (info.downloadedSize < lastDone)
            report.violations.push_back("downloaded size went back");
        if (info.totalSize && info.downloadedSize > info.totalSize)
            report.violations.push_back("more downloaded than the total");
        lastDone = info.downloadedSize;
        report.maxRate = std::max(report.maxRate, info.downloadRate);
        report.last = info;

        int size = static_cast<int>(buffer.size());
        int map = engine->GetPieceMap(hash.c_str(), buffer.data(), &size);
        // The engine has put the needed size into size, so one retry with a larger buffer is
        // enough. The buffer is kept for later rounds.
        if (map == kNetBufferTooSmall) {
            buffer.resize(static_cast<size_t>(size));
            map = engine->GetPieceMap(hash.c_str(), buffer.data(), &size);
        }
        if (map == 0) {
            PieceMapHeader head;
            // Copied out because a byte buffer is not a PieceMapHeader object to read through a
            // cast pointer.
            std::copy_n(buffer.data(), sizeof head, reinterpret_cast<unsigned char*>(&head));
            std::vector<unsigned char> bits(
                buffer.begin() + sizeof head,
                buffer.begin() + sizeof head + PieceMapBitBytes(head.pieceCount));
            // On the first map report.pieceCount is still 0, so nothing is compared.
            for (unsigned k = 0; k < report.pieceCount && k < head.pieceCount; ++k)
                if (PieceMapHasPiece(report.lastBits.data(), k) &&
                    !PieceMapHasPiece(bits.data(), k))
                    report.violations.push_back("piece " + std::to_string(k) + " left the map");
            report.pieceCount = head.pieceCount;
            report.pieceSize = head.pieceSize;
            report.lastBits = bits;
            unsigned have = CountBits(bits, head.pieceCount);
            // Counts maps that were neither empty nor full, which shows that progress was visible
            // along the way.
            if (have > 0 && have < head.pieceCount) ++report.partialMaps;
        } else if (map != kNetNotReady) {
            report.violations.push_back("GetPieceMap answered " + std::to_string(map));
        }
        if (each) each(info);
        if (info.progressPermille == 1000) {
            report.completed = true;
            if (info.downloadedSize != info.totalSize)
                report.violations.push_back("complete without every byte");
            break;
        }
        ::Sleep(25);
    }
    return report;
}

bool AllPieces(const TaskWatchReport& report) {
    // Without the first test a report that never got a map would pass, as 0 equals 0.
    return report.pieceCount > 0 &&
           CountBits(report.lastBits, report.pieceCount) == report.pieceCount;
}

}  // namespace vexo::test
