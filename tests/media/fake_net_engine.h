// A stand-in for the network engine as our media engine sees it: one task
// whose file fills piece by piece when the test says so (directly or by a
// trickle thread), with the piece map and task information to match, and
// renamed from "<name>.!mv" to "<name>" when complete. The test program
// exports VexoNet_TaskFilePath for it, where the media engine looks when no
// VexoNet.dll is loaded.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/thread.h"
#include "tests/support/unsupported_net_engine.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::test {

class FakeNetEngine : public UnsupportedNetEngine {
public:
    static constexpr char kHash[] = "0123456789ABCDEF0123456789ABCDEF01234567";

    // The task's complete file will be finalPath with these bytes.
    FakeNetEngine(std::wstring finalPath, std::string bytes, uint32_t pieceSize);
    ~FakeNetEngine();

    std::wstring Link() const;  // "hash://<hash>|0|"
    uint32_t pieceCount() const { return pieceCount_; }
    uint32_t PieceOf(uint64_t offset) const { return static_cast<uint32_t>(offset / pieceSize_); }
    void Write(uint32_t piece);
    void WriteRange(uint32_t first, uint32_t last);  // both included
    // Writes first..last in order, one piece every intervalMs, on a thread.
    void Trickle(uint32_t first, uint32_t last, DWORD intervalMs);
    void WaitTrickle();
    bool Complete();
    bool Renamed() { std::lock_guard<std::mutex> lock(mutex_); return renamed_; }
    std::wstring CurrentPath();

    // INetEngine, as far as the media engine uses it.
    int GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) override;
    int GetTaskInfo(const char* taskHash, TaskInfo* info) override;

    // What the player may call around playing; accepted.
    int TaskOpening(const char*) override { return kEngineOk; }
    int SetTaskPaused(const char*, int) override { return kEngineOk; }
    int Start() override { return kEngineOk; }
    int StopTask(const char*, int) override { return kEngineOk; }
    int SetPlayingTask(const char*, int) override { return kEngineOk; }
    int DeleteTask(const char*) override { return kEngineOk; }
    int ReportPlayRate(const char*, int) override { return kEngineOk; }

    // Calls of the media engine, for checks.
    std::atomic<int> pieceMapCalls{0};

private:
    bool IsOurs(const char* taskHash) const;

    const std::wstring finalPath_;
    const std::wstring partialPath_;
    const std::string bytes_;
    const uint32_t pieceSize_;
    const uint32_t pieceCount_;
    std::mutex mutex_;
    std::vector<unsigned char> bits_;
    uint64_t written_ = 0;
    bool complete_ = false;
    bool renamed_ = false;
    Thread trickle_;
    std::atomic<bool> stopTrickle_{false};
};

}  // namespace vexo::test
