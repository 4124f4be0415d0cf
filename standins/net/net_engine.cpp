// The engine's lifecycle (start with the terminal, shutdown) and its task
// commands; the adding and query slots have files of their own.
#include "standins/net/net_engine.h"

#include "platform/text.h"
#include "standins/net/engine_slot_support.h"
#include "standins/net/job_runner.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vexo::net {

namespace {

// Windows treats file names that differ only in case as one file, so "Film.mp4" and "film.MP4"
// must count as equal here.
bool SameNameNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// A null pointer gives an empty string, which the callers then look up like any other hash. A
// buffer that holds a full-length hash needs no terminating zero.
std::string ReadHashArgument(const char* taskHash) {
    if (!taskHash) return {};
    std::string hash(taskHash, strnlen(taskHash, kTaskHashLength));
    // std::tolower is undefined for negative values, so a char above 127 has to go through
    // unsigned char first.
    for (char& c : hash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

NetEngine::NetEngine(HMODULE module) : module_(module), log_(module) {}

NetEngine::~NetEngine() { Shutdown(); }

void NetEngine::Shutdown() {
    // Set before startLock_ is taken: DoStart holds that lock through its whole wait for the
    // terminal and watches this flag, so setting it later would make Shutdown sit out the wait.
    shutDown_ = true;  // a Start still waiting for the terminal gives up
    std::lock_guard<std::mutex> hold(startLock_);
    // ClearVexoNet calls Shutdown and then deletes the engine, whose destructor calls it again;
    // the second call ends here.
    if (stopped_) return;
    stopped_ = true;
    // A worker leaves its loop only when board_.Next returns false, so the board is stopped before
    // the joins.
    board_.Stop();
    for (Thread& worker : workers_) worker.Join();
    workers_.clear();
    {
        // The files are closed only after the joins, when no worker can still be running a job on
        // them.
        auto lock = board_.Lock();
        for (const TaskPtr& task : board_.TasksLocked()) task->file.Close();
    }
    terminal_.Disconnect();
}

// The caller holds control_, which guards started_. That flag stays set once a Start has
// succeeded, so after a later Start fails to find the terminal it is board_.running() that refuses
// new tasks.
int NetEngine::CanAdd() const {
    return started_ && !shutDown_ && board_.running() ? 0 : kNetAddUnavailable;
}

// `change` runs with the board locked, so it must be short and must not lock the board itself. The
// wake comes after the change and under the same lock. For an unknown hash neither happens.
template <typename Change>
int NetEngine::WithTask(const std::string& hash, Change change) {
    auto lock = board_.Lock();
    TaskPtr task = board_.FindLocked(hash);
    if (!task) return kNetUnknownTask;
    change(*task);
    board_.WakeLocked();
    return kEngineOk;
}

// The caller holds the board's lock and keeps it until the new task is on the board, or two tasks
// could get one name. If "film.mp4" is taken, a hash starting "0a1b2c3d" gives
// "film_0a1b2c3d.mp4".
std::wstring NetEngine::UniqueNameLocked(const std::wstring& name, const std::string& hash) const {
    bool taken = false;
    for (const TaskPtr& task : board_.TasksLocked())
        if (SameNameNoCase(task->file.name(), name)) taken = true;
    if (!taken) return name;
    size_t dot = name.rfind(L'.');
    // A name without a dot, or with its only dot in front like ".film", is all stem, so the suffix
    // goes at its end.
    std::wstring stem = dot == std::wstring::npos || dot == 0 ? name : name.substr(0, dot);
    std::wstring extension = stem.size() == name.size() ? std::wstring() : name.substr(stem.size());
    return stem + L"_" + ToWide(hash.substr(0, 8)) + extension;
}

// The wait for the terminal holds only the start lock, so the other slots
// answer meanwhile.
int NetEngine::DoStart() {
    std::lock_guard<std::mutex> hold(startLock_);
    // Nothing clears shutDown_, so an engine that was shut down cannot be started again.
    if (shutDown_) return kEngineUnsupported;
    // The file is read at every Start, so changed limits and addresses take effect on a restart.
    // The number of workers does not: it is settled by the first Start that creates them.
    NetConfig config = LoadNetConfig(ModuleFolder(module_));
    BoardLimits limits;
    limits.connections = config.connections;
    limits.perServer = config.perSeed;
    limits.idleTimeoutMs = config.idleTimeoutMs;
    limits.requestTimeoutMs = config.requestTimeoutMs;
    board_.SetLimits(limits);
    {
        // control_ is taken inside startLock_ and only for the copy, so slots that read config_ do
        // not wait for the terminal.
        std::lock_guard<std::mutex> configHold(control_);
        config_ = config;
    }
    // Without the terminal nothing may run; Start is asked again to restart.
    if (!terminal_.Connect(config.terminalWaitMs, [this] { return shutDown_.load(); })) {
        // On a repeated Start the workers of the first one still exist; this keeps the board from
        // running while the terminal is absent.
        board_.SetRunning(false);
        return kNetAddUnavailable;
    }
    // The workers outlive a lost terminal. A later Start finds them here and only connects again
    // and sets the board running.
    if (workers_.empty()) {
        board_.SetHealthCheck([this] { return terminal_.Alive(); });
        for (int i = 0; i < config.connections; ++i) {
            workers_.emplace_back();
            bool ok = workers_.back().Start([this]() -> DWORD {
                Job job;
                while (board_.Next(&job)) {
                    // The catch is inside the loop, so a job that throws costs that job and not
                    // the worker thread.
                    try {
                        RunJob(board_, job);
                    } catch (...) {
                        // Out of memory halfway: the job ends as a failure.
                        if (job.kind == JobKind::Unit)
                            board_.FinishUnit(job, JobOutcome::Failed);
                        else
                            board_.FinishProbe(job, JobOutcome::Failed, nullptr);
                    }
                    // Lets go of whatever the finished job holds before Next is asked again,
                    // instead of keeping it until another job arrives.
                    job = Job();
                }
                return 0;
            });
            // Fewer workers than configured are accepted; Start fails only when not one thread
            // could be started.
            if (!ok) workers_.pop_back();
        }
        if (workers_.empty()) return kNetAddUnavailable;
        std::lock_guard<std::mutex> configHold(control_);
        started_ = true;
    }
    // Comes last because CanAdd accepts tasks from here on, when limits, configuration and workers
    // are in place.
    board_.SetRunning(true);
    return kEngineOk;
}

int NetEngine::Start() {
    return Guarded([&] {
        int result = DoStart();
        auto line = log_.Line("Start");
        log_.Write(line, result);
        return result;
    });
}

int NetEngine::TaskOpening(const char* taskHash) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = WithTask(hash, [](DownloadTask& task) { task.opening = true; });
        auto line = log_.Line("TaskOpening");
        line.Text("hash", hash);
        log_.Write(line, result);
        return result;
    });
}

// Any nonzero value pauses and 0 resumes; the log keeps the value as it was passed.
int NetEngine::SetTaskPaused(const char* taskHash, int paused) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = WithTask(hash, [paused](DownloadTask& task) { task.paused = paused != 0; });
        auto line = log_.Line("SetTaskPaused");
        line.Text("hash", hash).Int("paused", paused);
        log_.Write(line, result);
        return result;
    });
}

// The task stays on the board with its file and what it has fetched, so adding the same link or
// torrent again can clear both flags and resume it. DeleteTask is the call that drops it.
int NetEngine::StopTask(const char* taskHash, int reserved) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = WithTask(hash, [](DownloadTask& task) {
            task.stopped = true;
            task.cancel = true;  // requests in flight give up at once
        });
        auto line = log_.Line("StopTask");
        line.Text("hash", hash).Int("reserved", reserved);
        log_.Write(line, result);
        return result;
    });
}

// The playing task is recorded in the board, not in the task, so this does not use WithTask. An
// unknown hash leaves the earlier choice as it was.
int NetEngine::SetPlayingTask(const char* taskHash, int reserved) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = kNetUnknownTask;
        {
            auto lock = board_.Lock();
            if (board_.FindLocked(hash)) {
                board_.SetPlayingLocked(hash);
                board_.WakeLocked();
                result = kEngineOk;
            }
        }
        auto line = log_.Line("SetPlayingTask");
        line.Text("hash", hash).Int("reserved", reserved);
        log_.Write(line, result);
        return result;
    });
}

int NetEngine::DeleteTask(const char* taskHash) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        TaskPtr task;
        {
            auto lock = board_.Lock();
            task = board_.RemoveLocked(lock, hash);
        }
        // The file is removed after the board's lock is released, so disk work does not hold up
        // other slots. The shared pointer keeps the task alive until then.
        if (task) task->file.Remove();
        int result = task ? kEngineOk : kNetUnknownTask;
        auto line = log_.Line("DeleteTask");
        line.Text("hash", hash);
        log_.Write(line, result);
        return result;
    });
}

int NetEngine::ReportPlayRate(const char* taskHash, int kilobytesPerSecond) {
    return Guarded([&] {
        std::string hash = ReadHashArgument(taskHash);
        int result = WithTask(hash, [kilobytesPerSecond](DownloadTask& task) {
            // A negative rate counts as 0; without the max, -5 would turn into 4294967291 in the
            // unsigned field.
            task.playRateKbps = static_cast<unsigned int>(std::max(0, kilobytesPerSecond));
        });
        auto line = log_.Line("ReportPlayRate");
        line.Text("hash", hash).Int("kbps", kilobytesPerSecond);
        log_.Write(line, result);
        return result;
    });
}

}  // namespace vexo::net
