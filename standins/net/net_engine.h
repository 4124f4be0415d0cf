// Our network engine behind the INetEngine slots: tasks by hash, fetched in
// pieces over HTTP from the seed servers of VexoNet.ini (or a link's own
// address, or a torrent's web seeds) by a pool of worker threads.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/thread.h"
#include "standins/net/engine_log.h"
#include "standins/net/net_config.h"
#include "standins/net/task_board.h"
#include "standins/net/terminal_link.h"
#include "standins/net/wire_socket.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::net {

// Results of our own besides the contract's.
constexpr int kNetUnknownTask = -20;  // no task of that hash (ends the player's monitoring)
constexpr int kNetBadArgument = -2;
constexpr int kNetNoAddress = -3;  // BufferAdQuery: no address of that kind configured

class NetEngine final : public INetEngine {
public:
    explicit NetEngine(HMODULE module);
    NetEngine(const NetEngine&) = delete;
    NetEngine& operator=(const NetEngine&) = delete;
    ~NetEngine();

    // Stops every download, joins the workers and leaves the terminal.
    void Shutdown();
    // VexoNet_TaskFilePath for this engine's tasks.
    int TaskFilePath(const char* taskHash, wchar_t* path, int chars);

    int Reserved0() override { return kEngineUnsupported; }
    int Reserved1() override { return kEngineUnsupported; }
    int TaskOpening(const char* taskHash) override;
    int Reserved3() override { return kEngineUnsupported; }
    int Reserved4() override { return kEngineUnsupported; }
    int SetTaskPaused(const char* taskHash, int paused) override;
    int Reserved6() override { return kEngineUnsupported; }
    int Reserved7() override { return kEngineUnsupported; }
    int QueryCloudStatus(CloudStatus* status) override;
    int Start() override;
    int AddTask(const char* link, char* taskHash, const char* pageAddress, int flag) override;
    int Reserved11() override { return kEngineUnsupported; }
    int Reserved12() override { return kEngineUnsupported; }
    int Reserved13() override { return kEngineUnsupported; }
    int GetEngineFlags(EngineFlags* flags) override;
    int Reserved15() override { return kEngineUnsupported; }
    int Reserved16() override { return kEngineUnsupported; }
    int Reserved17() override { return kEngineUnsupported; }
    int StopTask(const char* taskHash, int reserved) override;
    int SetPlayingTask(const char* taskHash, int reserved) override;
    int Reserved20() override { return kEngineUnsupported; }
    int Reserved21() override { return kEngineUnsupported; }
    int Reserved22() override { return kEngineUnsupported; }
    int Reserved23() override { return kEngineUnsupported; }
    int Reserved24() override { return kEngineUnsupported; }
    int GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) override;
    int Reserved26() override { return kEngineUnsupported; }
    int GetTaskInfo(const char* taskHash, TaskInfo* info) override;
    int Reserved28() override { return kEngineUnsupported; }
    int Reserved29() override { return kEngineUnsupported; }
    int AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result,
                       int* resultSize) override;
    int Reserved31() override { return kEngineUnsupported; }
    int Reserved32() override { return kEngineUnsupported; }
    int Reserved33() override { return kEngineUnsupported; }
    int Reserved34() override { return kEngineUnsupported; }
    int Reserved35() override { return kEngineUnsupported; }
    int BufferAdQuery(int mode, const char* taskHash, int* size, wchar_t* result) override;
    int Reserved37() override { return kEngineUnsupported; }
    int Reserved38() override { return kEngineUnsupported; }
    int AddLiveTask(const char* channel, char* taskHash, int flag) override;
    int Reserved40() override { return kEngineUnsupported; }
    int DeleteTask(const char* taskHash) override;
    int Reserved42() override { return kEngineUnsupported; }
    int ReportPlayRate(const char* taskHash, int kilobytesPerSecond) override;

private:
    int DoStart();
    int DoAddTask(const char* link, char* taskHash);
    int DoAddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result, int* resultSize);
    int DoAddLiveTask(const char* channel, char* taskHash);
    int DoGetPieceMap(const std::string& hash, unsigned char* buffer, int* bufferSize);
    int DoGetTaskInfo(const std::string& hash, TaskInfo* info);
    int DoBufferAdQuery(int mode, const std::string& hash, int* size, wchar_t* result);
    // Runs `change` on the task of that hash under the board's lock.
    template <typename Change>
    int WithTask(const std::string& hash, Change change);

    // A task's file name in the downloads folder that no other task uses.
    std::wstring UniqueNameLocked(const std::wstring& name, const std::string& hash) const;
    // 0, or why the engine cannot take a task now.
    int CanAdd() const;

    HMODULE module_;
    EngineLog log_;
    WinsockScope winsock_;

    std::mutex startLock_;  // one Start or Shutdown at a time; guards workers_, stopped_
    std::mutex control_;    // held briefly; guards config_ and started_
    NetConfig config_;
    bool started_ = false;
    bool stopped_ = false;
    std::atomic<bool> shutDown_{false};
    TerminalLink terminal_;
    TaskBoard board_;
    std::vector<Thread> workers_;
};

// Reads a hash argument: up to 40 characters or a zero, lower-cased.
std::string ReadHashArgument(const char* taskHash);

}  // namespace vexo::net
