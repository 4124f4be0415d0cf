// One task of the engine: what it downloads, from where, and how far it is.
// The TaskBoard's lock guards every plain field; the file and the rate meter
// have locks of their own because workers use them outside the board's lock.
#pragma once

#include "standins/net/content_layout.h"
#include "standins/net/piece_file.h"
#include "standins/net/rate_meter.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vexo::net {

enum class TaskKind {
    Seeded,   // by hash from the seed servers, checked against a seed's manifest
    Http,     // one http address, checked for length only
    Torrent,  // the torrent's web seeds, checked against the torrent's piece hashes
    Live,     // a live channel: exists, reports a rate, never completes
};

// A place a task's bytes come from.
struct TaskSource {
    std::string dataUrl;      // GET with a Range
    std::string manifestUrl;  // Seeded only: the piece hashes
    std::string server;       // "host:port": the key of per-server limits
    bool unusable = false;    // does not have this content (404, other size)
};

enum class UnitState : unsigned char { Missing, InFlight, Have };

struct DownloadTask {
    DownloadTask(std::string hash, TaskKind kind, std::wstring folder, std::wstring name)
        : hash(std::move(hash)), kind(kind), file(std::move(folder), std::move(name)) {}

    const std::string hash;  // 40 characters
    const TaskKind kind;
    std::vector<TaskSource> sources;  // at most kMaxSources

    // Content: known once the size (and for hashed kinds the hashes) are.
    unsigned long long expectedSize = 0;  // from the link; 0 = unknown
    bool layoutKnown = false;
    ContentLayout layout;
    std::vector<UnitState> units;
    std::vector<unsigned long long> failedFrom;  // per unit: bit s = source s failed it
    unsigned long long haveBytes = 0;
    unsigned int haveUnits = 0;

    // Finding the layout (Seeded: a manifest; Http: the size).
    bool probing = false;
    size_t probeNext = 0;  // source to ask next
    DWORD probeAfter = 0;  // tick before which no new probe starts
    unsigned int probeFailures = 0;

    bool paused = false;    // SetTaskPaused(1): no new requests
    bool stopped = false;   // StopTask: nothing runs until added again
    bool removed = false;   // DeleteTask is waiting for the requests in flight
    bool complete = false;  // every unit checked and the file renamed
    bool renamePending = false;
    bool fileFailed = false;  // the downloads folder refused the file
    bool opening = false;     // TaskOpening was called
    int inFlight = 0;
    unsigned int playRateKbps = 0;  // ReportPlayRate
    DWORD createdTick = ::GetTickCount();
    unsigned int liveRate = 0;

    std::atomic<bool> cancel{false};  // requests in flight give up when set
    PieceFile file;
    RateMeter rate;

    bool Runnable() const {
        return !paused && !stopped && !removed && !complete && kind != TaskKind::Live;
    }
};

constexpr size_t kMaxSources = 64;

using TaskPtr = std::shared_ptr<DownloadTask>;

}  // namespace vexo::net
