// Follows one task of a running engine as the player's monitor does, but
// closely: GetTaskInfo and GetPieceMap every 25 ms until the task is
// complete, recording what a correct engine must never do on the way.
#pragma once

#include "controller/engine_interfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace vexo::test {

struct TaskWatchReport {
    bool completed = false;
    TaskInfo last{};
    std::vector<unsigned char> lastBits;  // the last piece map's bits
    unsigned int pieceCount = 0;
    unsigned int pieceSize = 0;
    unsigned int maxRate = 0;
    unsigned int partialMaps = 0;         // maps seen with some but not all pieces
    std::vector<std::string> violations;  // what went backwards or did not add up
};

// Watches until complete or `timeoutMs`; `each` (may be empty) runs after
// every poll with the latest info.
TaskWatchReport WatchTask(INetEngine* engine, const std::string& hash, unsigned timeoutMs,
                          const std::function<void(const TaskInfo&)>& each = {});

// True when every piece bit is set.
bool AllPieces(const TaskWatchReport& report);

}  // namespace vexo::test
