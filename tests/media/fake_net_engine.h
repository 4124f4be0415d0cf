// A stand-in for the network engine as our media engine sees it: one task
// whose file fills piece by piece when the test says so (directly or by a
// trickle thread), with the piece map and task information to match, and
// renamed from "<name>.!mv" to "<name>" when complete. The test program
// exports VexoNet_TaskFilePath for it, where the media engine looks when no
// VexoNet.dll is loaded.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/thread.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::test {

class FakeNetEngine : public INetEngine {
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

    int Reserved0() override { return kEngineUnsupported; }
    int Reserved1() override { return kEngineUnsupported; }
    int TaskOpening(const char*) override { return kEngineOk; }
    int Reserved3() override { return kEngineUnsupported; }
    int Reserved4() override { return kEngineUnsupported; }
    int SetTaskPaused(const char*, int) override { return kEngineOk; }
    int Reserved6() override { return kEngineUnsupported; }
    int Reserved7() override { return kEngineUnsupported; }
    int QueryCloudStatus(CloudStatus*) override { return kEngineUnsupported; }
    int Start() override { return kEngineOk; }
    int AddTask(const char*, char*, const char*, int) override { return kEngineUnsupported; }
    int Reserved11() override { return kEngineUnsupported; }
    int Reserved12() override { return kEngineUnsupported; }
    int Reserved13() override { return kEngineUnsupported; }
    int GetEngineFlags(EngineFlags*) override { return kEngineUnsupported; }
    int Reserved15() override { return kEngineUnsupported; }
    int Reserved16() override { return kEngineUnsupported; }
    int Reserved17() override { return kEngineUnsupported; }
    int StopTask(const char*, int) override { return kEngineOk; }
    int SetPlayingTask(const char*, int) override { return kEngineOk; }
    int Reserved20() override { return kEngineUnsupported; }
    int Reserved21() override { return kEngineUnsupported; }
    int Reserved22() override { return kEngineUnsupported; }
    int Reserved23() override { return kEngineUnsupported; }
    int Reserved24() override { return kEngineUnsupported; }
    int Reserved26() override { return kEngineUnsupported; }
    int Reserved28() override { return kEngineUnsupported; }
    int Reserved29() override { return kEngineUnsupported; }
    int AddTorrentTask(const wchar_t*, TorrentTaskResult*, int*) override { return kEngineUnsupported; }
    int Reserved31() override { return kEngineUnsupported; }
    int Reserved32() override { return kEngineUnsupported; }
    int Reserved33() override { return kEngineUnsupported; }
    int Reserved34() override { return kEngineUnsupported; }
    int Reserved35() override { return kEngineUnsupported; }
    int BufferAdQuery(int, const char*, int*, wchar_t*) override { return kEngineUnsupported; }
    int Reserved37() override { return kEngineUnsupported; }
    int Reserved38() override { return kEngineUnsupported; }
    int AddLiveTask(const char*, char*, int) override { return kEngineUnsupported; }
    int Reserved40() override { return kEngineUnsupported; }
    int DeleteTask(const char*) override { return kEngineOk; }
    int Reserved42() override { return kEngineUnsupported; }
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
