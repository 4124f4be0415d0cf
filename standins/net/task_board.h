// The engine's tasks and the choice of what to fetch next: which task (the
// one being played first), which unit (lowest missing first, as a reader
// goes through the file) and which source (the least busy server that has
// not failed that unit and is not resting after failures). Workers take
// jobs from here and report how they ended.
#pragma once

#include "standins/net/download_task.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace vexo::net {

enum class JobKind { Probe, Unit };

struct Job {
    JobKind kind = JobKind::Unit;
    TaskPtr task;
    size_t source = 0;
    unsigned int unit = 0;
    std::string url;
    long long rangeFirst = -1;  // inclusive; -1: no range
    long long rangeLast = -1;
    DWORD idleTimeoutMs = 0;
    DWORD requestTimeoutMs = 0;
};

enum class JobOutcome {
    Done,
    Failed,     // try again, elsewhere first
    Unusable,   // this source does not have the content
    Cancelled,  // stopped or removed meanwhile: no one's fault
};

// What a probe found: the size and, for hashed content, the hashes.
struct ProbeResult {
    unsigned long long size = 0;
    unsigned int hashSpan = 0;
    std::vector<Sha1Digest> hashes;
};

struct BoardLimits {
    int connections = 4;
    int perServer = 2;
    DWORD idleTimeoutMs = 10000;
    DWORD requestTimeoutMs = 60000;
};

class TaskBoard {
public:
    TaskBoard() = default;
    TaskBoard(const TaskBoard&) = delete;
    TaskBoard& operator=(const TaskBoard&) = delete;

    // Everything below may be called from any thread.
    void SetLimits(const BoardLimits& limits);
    // While not running, no new request starts.
    void SetRunning(bool running);
    // Called about once a second by the workers' loop; false pauses the board
    // (the terminal went away).
    void SetHealthCheck(std::function<bool()> check);
    // Ends Next for every worker.
    void Stop();
    bool stopping() const { return stopping_; }
    bool running() const;

    // A worker's loop: the next job, waiting as long as there is none; false
    // when the board stops.
    bool Next(Job* job);
    void FinishProbe(const Job& job, JobOutcome outcome, const ProbeResult* result);
    void FinishUnit(const Job& job, JobOutcome outcome);

    // The table. Callers hold Lock() while they read or change task fields.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }
    TaskPtr FindLocked(const std::string& hash) const;
    void AddLocked(TaskPtr task);
    // Sets up units and creates the file once size and hashes are known.
    void ApplyLayoutLocked(DownloadTask& task, ContentLayout layout);
    void SetPlayingLocked(const std::string& hash) { playing_ = hash; }
    // Cancels the task's requests, waits until none is in flight, takes the
    // task out of the table and returns it (null when unknown).
    TaskPtr RemoveLocked(std::unique_lock<std::mutex>& lock, const std::string& hash);
    std::vector<TaskPtr> TasksLocked() const { return tasks_; }
    void WakeLocked() { wake_.notify_all(); }

private:
    struct ServerState {
        int inFlight = 0;
        unsigned int failures = 0;  // in a row
        DWORD restUntil = 0;
    };

    bool PickLocked(DWORD now, Job* job);
    bool PickProbeLocked(DWORD now, const TaskPtr& task, Job* job);
    bool PickUnitLocked(DWORD now, const TaskPtr& task, Job* job);
    bool ServerFreeLocked(const std::string& server, DWORD now) const;
    void StartLocked(Job* job);
    void EndLocked(const Job& job, bool success, bool serverFault);
    void MaintainLocked(DWORD now);
    void TryCompleteLocked(DownloadTask& task);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    bool running_ = false;
    BoardLimits limits_;
    std::function<bool()> healthCheck_;
    DWORD lastHealthCheck_ = 0;
    std::vector<TaskPtr> tasks_;
    std::string playing_;
    std::map<std::string, ServerState> servers_;
    int inFlight_ = 0;
};

}  // namespace vexo::net
