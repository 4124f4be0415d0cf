/*
 * Carries out one job from start to end: builds the request, judges the answer and reports a
 * single outcome to the board. RunJob picks one of three handlers, and each path through a handler
 * ends in exactly one FinishProbe or FinishUnit call. Unusable is reported when the source cannot
 * serve this task at all, Failed for other errors, and Cancelled takes precedence over both. A
 * unit's bytes reach the task's file only after their range and hash have been checked.
 */
#include "standins/net/job_runner.h"

#include "standins/common/net_task_file.h"
#include "standins/net/http_range_client.h"
#include "standins/net/seed_manifest.h"

namespace vexo::net {

namespace {

constexpr size_t kMaxManifestBytes = 16u << 20;
constexpr DWORD kConnectTimeoutMs = 3000;

// Holds what the three handlers have in common; each then sets its own body limit before calling
// HttpGet.
HttpGetOptions RequestFor(TaskBoard& board, const Job& job) {
    HttpGetOptions options;
    options.url = job.url;
    options.rangeFirst = job.rangeFirst;
    options.rangeLast = job.rangeLast;
    options.connectTimeoutMs = kConnectTimeoutMs;
    options.idleTimeoutMs = job.idleTimeoutMs;
    options.totalTimeoutMs = job.requestTimeoutMs;
    DownloadTask* task = job.task.get();
    // The lambda keeps a reference to the board and a bare task pointer, so the options must not
    // outlive the board or the job that holds the task.
    options.cancel = [&board, task] { return board.stopping() || task->cancel.load(); };
    return options;
}

// Looks at the flags as well as the response, because a stop may come after the last cancel check
// inside the request. Handlers call it before judging the answer, so a stopped job is not blamed
// on the source.
bool WasCancelled(TaskBoard& board, const Job& job, const HttpResponse& response) {
    return response.failure == HttpFailure::Cancelled || board.stopping() ||
           job.task->cancel.load();
}

// A seed's manifest: the size and piece hashes of the task's hash.
void RunManifestProbe(TaskBoard& board, const Job& job) {
    HttpGetOptions options = RequestFor(board, job);
    options.maxBodyBytes = kMaxManifestBytes;
    HttpResponse response = HttpGet(options);
    if (WasCancelled(board, job, response))
        return board.FinishProbe(job, JobOutcome::Cancelled, nullptr);
    if (!response.completed() || response.status != 200)
        return board.FinishProbe(
            job, response.status == 404 ? JobOutcome::Unusable : JobOutcome::Failed, nullptr);
    ManifestEntry entry;
    switch (FindInManifest(response.body, job.task->hash, &entry)) {
        case ManifestLookup::Found:
            break;
        case ManifestLookup::NotListed:
            return board.FinishProbe(job, JobOutcome::Unusable, nullptr);
        // A list that cannot be read says nothing about whether the hash is offered, so this is
        // Failed and not Unusable.
        case ManifestLookup::Malformed:
            return board.FinishProbe(job, JobOutcome::Failed, nullptr);
    }
    ProbeResult result;
    result.size = entry.size;
    result.hashSpan = entry.pieceSize;
    result.hashes = std::move(entry.pieces);
    // The result is a local, so the pointer is good only for the duration of this call.
    board.FinishProbe(job, JobOutcome::Done, &result);
}

// An http source's size, from the Content-Range of a one-byte range.
void RunSizeProbe(TaskBoard& board, const Job& job) {
    HttpGetOptions options = RequestFor(board, job);
    options.maxBodyBytes = 1;
    HttpResponse response = HttpGet(options);
    if (WasCancelled(board, job, response))
        return board.FinishProbe(job, JobOutcome::Cancelled, nullptr);
    long long first = 0, last = 0, total = -1;
    const std::string* range = response.Header("Content-Range");
    // A total of "*" is parsed as -1 and gives no size, so it ends as Failed even with a
    // well-formed 206.
    if (response.completed() && response.status == 206 && range &&
        ParseContentRange(*range, &first, &last, &total) && first == 0 && total > 0) {
        ProbeResult result;
        result.size = static_cast<unsigned long long>(total);
        return board.FinishProbe(job, JobOutcome::Done, &result);
    }
    // A server that ignores ranges (200) or lacks the file cannot serve pieces.
    bool unusable = response.status == 200 || response.status == 404 || response.status == 410;
    board.FinishProbe(job, unusable ? JobOutcome::Unusable : JobOutcome::Failed, nullptr);
}

void RunUnit(TaskBoard& board, const Job& job) {
    DownloadTask& task = *job.task;
    HttpGetOptions options = RequestFor(board, job);
    // Both ends are inclusive: 0 to 1048575 is 1048576 bytes.
    unsigned long long length = static_cast<unsigned long long>(job.rangeLast - job.rangeFirst + 1);
    options.maxBodyBytes = static_cast<size_t>(length);
    // Counts bytes as they arrive, so the rate also includes pieces that later fail the checks.
    options.onBodyBytes = [&task](size_t n) { task.rate.Add(n); };
    HttpResponse response = HttpGet(options);
    if (WasCancelled(board, job, response)) return board.FinishUnit(job, JobOutcome::Cancelled);
    if (response.completed() && (response.status == 404 || response.status == 410))
        return board.FinishUnit(job, JobOutcome::Unusable);

    // Only the very bytes asked for count: the range the server says it
    // sent, the length, and the hash of the piece.
    long long first = 0, last = 0, total = -1;
    const std::string* range = response.Header("Content-Range");
    // An unknown total (-1) is accepted, but a stated one must equal the layout's size; otherwise
    // the server holds a different file.
    bool framed = response.completed() && response.status == 206 && range &&
                  ParseContentRange(*range, &first, &last, &total) && first == job.rangeFirst &&
                  last == job.rangeLast &&
                  (total < 0 || total == static_cast<long long>(task.layout.size()));
    // Verify must come before Write, so that a bad piece never overwrites anything in the file.
    if (!framed || !task.layout.Verify(job.unit, response.body))
        return board.FinishUnit(job, JobOutcome::Failed);
    if (!task.file.Write(task.layout.UnitOffset(job.unit), response.body))
        return board.FinishUnit(job, JobOutcome::Failed);
    board.FinishUnit(job, JobOutcome::Done);
}

}  // namespace

void RunJob(TaskBoard& board, const Job& job) {
    // Units are told apart first; the task's kind only decides how a probe learns the size.
    if (job.kind == JobKind::Unit) return RunUnit(board, job);
    if (job.task->kind == TaskKind::Seeded) return RunManifestProbe(board, job);
    RunSizeProbe(board, job);
}

}  // namespace vexo::net
