/*
 * Hands download jobs to worker threads and books how they ended, all under one mutex. Next loops
 * over maintenance, picking and starting; a task without a known layout first gets a probe, whose
 * result sets up its units and file. Units then go from Missing to InFlight and on to Have, or
 * back to Missing for another try. Every job taken from Next must be reported through the matching
 * Finish method, because the in-flight counts limit new work and RemoveLocked waits for them to
 * reach zero.
 */
#include "standins/net/task_board.h"

#include "standins/common/net_task_file.h"

#include <algorithm>
#include <chrono>

namespace vexo::net {

namespace {

constexpr DWORD kIdleWaitMs = 200;  // a waiting worker looks again this often
constexpr DWORD kHealthEveryMs = 1000;
constexpr size_t kUnitsScanned = 64;  // missing units considered per pick
constexpr DWORD kRestBaseMs = 250;    // a server rests after a failure, doubling
constexpr DWORD kRestMaxMs = 4000;
constexpr DWORD kProbeRetryMs = 500;

// The signed difference survives the wrap of the tick count: now 0xFFFFFFF0 and tick 0x10 differ
// by 32, so the tick still lies ahead. Holds for ticks less than about 24 days apart.
bool Before(DWORD now, DWORD tick) { return static_cast<LONG>(tick - now) > 0; }

}  // namespace

void TaskBoard::SetLimits(const BoardLimits& limits) {
    std::lock_guard<std::mutex> hold(lock_);
    limits_ = limits;
    // A raised limit may allow a job right away, so waiting workers look again.
    wake_.notify_all();
}

void TaskBoard::SetRunning(bool running) {
    std::lock_guard<std::mutex> hold(lock_);
    running_ = running;
    wake_.notify_all();
}

bool TaskBoard::running() const {
    std::lock_guard<std::mutex> hold(lock_);
    return running_;
}

// The check runs with the board's lock held, so it must be quick and must not call a method that
// takes the lock.
void TaskBoard::SetHealthCheck(std::function<bool()> check) {
    std::lock_guard<std::mutex> hold(lock_);
    healthCheck_ = std::move(check);
}

void TaskBoard::Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    wake_.notify_all();
}

TaskPtr TaskBoard::FindLocked(const std::string& hash) const {
    for (const TaskPtr& task : tasks_)
        if (task->hash == hash) return task;
    return nullptr;
}

void TaskBoard::AddLocked(TaskPtr task) {
    tasks_.push_back(std::move(task));
    wake_.notify_all();
}

void TaskBoard::ApplyLayoutLocked(DownloadTask& task, ContentLayout layout) {
    task.layout = std::move(layout);
    task.layoutKnown = true;
    task.units.assign(task.layout.unitCount(), UnitState::Missing);
    // One bit mask per unit: bit s is set once source s has failed that unit.
    task.failedFrom.assign(task.layout.unitCount(), 0);
    task.haveBytes = 0;
    task.haveUnits = 0;
    if (!task.file.Create(task.layout.size())) {
        // The layout stays in place, but PickLocked passes over a task marked like this.
        task.fileFailed = true;
        return;
    }
    // An empty file has no unit whose end could complete it, so it is completed here.
    if (task.layout.unitCount() == 0) TryCompleteLocked(task);
    wake_.notify_all();
}

TaskPtr TaskBoard::RemoveLocked(std::unique_lock<std::mutex>& lock, const std::string& hash) {
    TaskPtr task = FindLocked(hash);
    if (!task) return nullptr;
    // Set before waiting, so jobs that end meanwhile give back their counts but no longer change
    // the task's units or layout.
    task->removed = true;
    task->cancel = true;
    // The wait releases the lock, so the table may change in the meantime; the erase below
    // therefore searches for the task afresh. EndLocked's notification wakes this wait.
    wake_.wait(lock, [&] { return task->inFlight == 0; });
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), task), tasks_.end());
    if (playing_ == hash) playing_.clear();
    return task;
}

bool TaskBoard::Next(Job* job) {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        if (stopping_) return false;
        DWORD now = ::GetTickCount();
        // Runs on each pass, even while paused, so pending renames still get their retries.
        MaintainLocked(now);
        if (running_ && inFlight_ < limits_.connections && PickLocked(now, job)) {
            // Counted under the same lock as the pick, so another worker cannot exceed the limits
            // in between.
            StartLocked(job);
            return true;
        }
        // The timeout matters: a server's rest or a probe delay runs out without anyone notifying.
        wake_.wait_for(lock, std::chrono::milliseconds(kIdleWaitMs));
    }
}

void TaskBoard::MaintainLocked(DWORD now) {
    if (healthCheck_ && now - lastHealthCheck_ >= kHealthEveryMs) {
        lastHealthCheck_ = now;
        // A failed check only pauses. Nothing in the loop sets the flag again; that takes
        // SetRunning(true).
        if (running_ && !healthCheck_()) running_ = false;
    }
    for (const TaskPtr& task : tasks_)
        if (task->renamePending && !task->removed) TryCompleteLocked(*task);
}

bool TaskBoard::PickLocked(DWORD now, Job* job) {
    // The task being played goes first; the rest in the order they came.
    std::vector<TaskPtr> order;
    order.reserve(tasks_.size());
    for (const TaskPtr& task : tasks_)
        if (task->hash == playing_) order.push_back(task);
    for (const TaskPtr& task : tasks_)
        if (task->hash != playing_) order.push_back(task);
    for (const TaskPtr& task : order) {
        if (!task->Runnable() || task->fileFailed) continue;
        // When a task has nothing to start now, say because its servers are busy, the next task
        // gets the chance.
        if (task->layoutKnown ? PickUnitLocked(now, task, job) : PickProbeLocked(now, task, job))
            return true;
    }
    return false;
}

bool TaskBoard::ServerFreeLocked(const std::string& server, DWORD now) const {
    auto it = servers_.find(server);
    // A server gets its entry with its first job, so an unknown one has no load and no failures.
    if (it == servers_.end()) return true;
    return it->second.inFlight < limits_.perServer && !Before(now, it->second.restUntil);
}

bool TaskBoard::PickProbeLocked(DWORD now, const TaskPtr& task, Job* job) {
    // One probe per task at a time; a second would ask for the same facts.
    if (task->probing || Before(now, task->probeAfter) || task->sources.empty()) return false;
    for (size_t i = 0; i < task->sources.size(); ++i) {
        // Starts after the source probed last: with three sources and probeNext 2 the order is 2,
        // 0, 1.
        size_t s = (task->probeNext + i) % task->sources.size();
        const TaskSource& source = task->sources[s];
        if (source.unusable || !ServerFreeLocked(source.server, now)) continue;
        *job = Job();
        job->kind = JobKind::Probe;
        job->task = task;
        job->source = s;
        if (task->kind == TaskKind::Seeded) {
            job->url = source.manifestUrl;
        } else {  // the size, from the answer to a one-byte range
            job->url = source.dataUrl;
            job->rangeFirst = 0;
            job->rangeLast = 0;
        }
        task->probing = true;
        // May equal the number of sources; the modulo above brings it back to 0.
        task->probeNext = s + 1;
        return true;
    }
    return false;
}

bool TaskBoard::PickUnitLocked(DWORD now, const TaskPtr& task, Job* job) {
    size_t scanned = 0;
    for (unsigned int u = 0; u < task->units.size() && scanned < kUnitsScanned; ++u) {
        if (task->units[u] != UnitState::Missing) continue;
        // Only missing units count towards the cap, so a long finished stretch at the front does
        // not use it up.
        ++scanned;
        // Every source that could serve this unit has failed it: start a new
        // round; resting servers keep the retries from racing.
        bool anyLeft = false;
        for (size_t s = 0; s < task->sources.size(); ++s)
            if (!task->sources[s].unusable && !(task->failedFrom[u] >> s & 1)) anyLeft = true;
        if (!anyLeft) task->failedFrom[u] = 0;

        // The number of sources stands for "none found".
        size_t best = task->sources.size();
        int bestLoad = 0;
        for (size_t i = 0; i < task->sources.size(); ++i) {
            // Rotate the starting source so equal servers share the work.
            size_t s = (u + i) % task->sources.size();
            const TaskSource& source = task->sources[s];
            if (source.unusable || (task->failedFrom[u] >> s & 1) ||
                !ServerFreeLocked(source.server, now))
                continue;
            auto it = servers_.find(source.server);
            int load = it == servers_.end() ? 0 : it->second.inFlight;
            // Only a strictly lower load replaces the choice, so a tie goes to the first in
            // rotation. With three sources, unit 1 tries 1, 2, 0.
            if (best == task->sources.size() || load < bestLoad) {
                best = s;
                bestLoad = load;
            }
        }
        // A later unit may still have a free server that has not failed it.
        if (best == task->sources.size()) continue;
        *job = Job();
        job->kind = JobKind::Unit;
        job->task = task;
        job->source = best;
        job->unit = u;
        job->url = task->sources[best].dataUrl;
        job->rangeFirst = static_cast<long long>(task->layout.UnitOffset(u));
        // The range end is inclusive: offset 200 and length 100 give 200 to 299.
        job->rangeLast = job->rangeFirst + task->layout.UnitLength(u) - 1;
        // Keeps other workers off this unit until FinishUnit settles it.
        task->units[u] = UnitState::InFlight;
        return true;
    }
    return false;
}

// Raises the board's, the task's and the server's count; EndLocked lowers the same three. The
// timeouts are copied into the job, so new limits apply to later jobs only.
void TaskBoard::StartLocked(Job* job) {
    ++inFlight_;
    ++job->task->inFlight;
    ++servers_[job->task->sources[job->source].server].inFlight;
    job->idleTimeoutMs = limits_.idleTimeoutMs;
    job->requestTimeoutMs = limits_.requestTimeoutMs;
}

void TaskBoard::EndLocked(const Job& job, bool success, bool serverFault) {
    --inFlight_;
    --job.task->inFlight;
    ServerState& server = servers_[job.task->sources[job.source].server];
    --server.inFlight;
    // An outcome that is neither success nor server fault leaves the run of failures as it was.
    if (success) {
        server.failures = 0;
    } else if (serverFault) {
        ++server.failures;
        // Failures in a row rest the server 250, 500, 1000, 2000, then 4000 ms. Capping the shift
        // at 4 keeps a long run from overflowing.
        DWORD rest = kRestBaseMs << std::min<unsigned int>(server.failures - 1, 4);
        server.restUntil = ::GetTickCount() + std::min(rest, kRestMaxMs);
    }
    // Serves both workers waiting for a free slot and RemoveLocked waiting for the task's last
    // job.
    wake_.notify_all();
}

void TaskBoard::FinishProbe(const Job& job, JobOutcome outcome, const ProbeResult* result) {
    std::lock_guard<std::mutex> hold(lock_);
    DownloadTask& task = *job.task;
    task.probing = false;
    TaskSource& source = task.sources[job.source];
    // An expected size of 0 accepts whatever size the source reports.
    bool fits = outcome == JobOutcome::Done && result &&
                (task.expectedSize == 0 || result->size == task.expectedSize);
    // A different size means different content, so the source is dropped for this task while its
    // server gets no rest.
    if (outcome == JobOutcome::Done && !fits) outcome = JobOutcome::Unusable;
    // Must come before the early return, or a removed task would keep its counts and RemoveLocked
    // would wait on.
    EndLocked(job, outcome == JobOutcome::Done, outcome == JobOutcome::Failed);
    if (task.removed || task.layoutKnown) return;
    switch (outcome) {
        case JobOutcome::Done: {
            // Content without hashes is split by the built-in piece size, hashed content by the
            // span its hashes cover. A result of 0 means no unit size suits, and the source is
            // given up.
            unsigned int unitSize = result->hashes.empty()
                                        ? UnitSizeForHashSpan(VEXO_NET_PIECE_SIZE)
                                        : UnitSizeForHashSpan(result->hashSpan);
            if (unitSize == 0) {
                source.unusable = true;
                return;
            }
            ApplyLayoutLocked(
                task, ContentLayout(result->size, unitSize, result->hashSpan, result->hashes));
            return;
        }
        case JobOutcome::Unusable:
            source.unusable = true;
            return;
        case JobOutcome::Failed:
            ++task.probeFailures;
            // Holds back the task's next probe, whichever source it would use; the server's own
            // rest comes on top.
            task.probeAfter = ::GetTickCount() + kProbeRetryMs;
            return;
        case JobOutcome::Cancelled:
            return;
    }
}

void TaskBoard::FinishUnit(const Job& job, JobOutcome outcome) {
    std::lock_guard<std::mutex> hold(lock_);
    DownloadTask& task = *job.task;
    EndLocked(job, outcome == JobOutcome::Done, outcome == JobOutcome::Failed);
    // The job's counts are already returned here; only the unit's state is left alone.
    if (task.removed || job.unit >= task.units.size()) return;
    switch (outcome) {
        case JobOutcome::Done:
            task.units[job.unit] = UnitState::Have;
            task.haveBytes += task.layout.UnitLength(job.unit);
            ++task.haveUnits;
            if (task.haveUnits == task.units.size()) TryCompleteLocked(task);
            return;
        case JobOutcome::Unusable:
            // Rules the source out for the whole task, whereas a failure below marks it for this
            // unit only.
            task.sources[job.source].unusable = true;
            task.units[job.unit] = UnitState::Missing;
            return;
        case JobOutcome::Failed:
            // Source 2 sets the bit worth 4. PickUnitLocked then prefers other sources and clears
            // the mask once no usable one is left.
            task.failedFrom[job.unit] |= 1ull << job.source;
            task.units[job.unit] = UnitState::Missing;
            return;
        case JobOutcome::Cancelled:
            // No failure bit, so the same source may be picked again.
            task.units[job.unit] = UnitState::Missing;
            return;
    }
}

// The task counts as complete only after the rename. If that fails, renamePending makes
// MaintainLocked call this again on later passes.
void TaskBoard::TryCompleteLocked(DownloadTask& task) {
    if (task.file.Finish()) {
        task.complete = true;
        task.renamePending = false;
    } else {
        task.renamePending = true;
    }
}

}  // namespace vexo::net
