// The engine's log of the calls that change which sound is heard, and of
// the seeks: one JSON line per call with its arguments, result and
// performance-counter stamp, for tests and benchmarks of the player
// ("media_log.jsonl" in the data folder, or the file VEXO_MEDIA_LOG names).
#pragma once

#include <initializer_list>
#include <utility>

namespace vexo::media {

// Appends a line for `call` with its integer arguments. Never fails the call.
void LogCall(const char* call, std::initializer_list<std::pair<const char*, int>> arguments, int result);

}  // namespace vexo::media
