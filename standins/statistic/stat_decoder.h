// Turns one SendStat call into its JSON log line: the event, the two
// integers and every entry decoded by its type.
#pragma once

#include "controller/engine_interfaces.h"

#include <string>

namespace vexo::standin {

std::string DecodeStatCall(int event, const StatEntry* entries, int count, int argA, int argB);

}  // namespace vexo::standin
