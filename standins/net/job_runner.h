// What a worker does with one job, outside the board's lock: the request,
// the checks of the answer, and for a unit the write into the task's file.
#pragma once

#include "standins/net/task_board.h"

namespace vexo::net {

// Runs `job` and reports its end to `board`.
void RunJob(TaskBoard& board, const Job& job);

}  // namespace vexo::net
