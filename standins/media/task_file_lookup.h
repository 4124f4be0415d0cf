// Finds how to ask the network engine where a task's file lies on disk: the
// export of VexoNet.dll when that library is loaded, else the same export of
// the program itself (tests put a downloading file behind it that way).
#pragma once

#include "standins/common/net_task_file.h"

namespace vexo::media {

// Null when neither module exports it.
VexoNetTaskFilePathFn FindTaskFilePathExport();

}  // namespace vexo::media
