// The time text of the control bar: "position / duration".
#pragma once

#include <string>

namespace vexo {

constexpr long long kMediaTimeSecond = 10000000;  // media times are counts of 100 ns

// "mm:ss / mm:ss", with hours for both when the duration is above an hour;
// empty when the position lies beyond the duration.
std::wstring TimeText(int positionSeconds, int durationSeconds);

}  // namespace vexo
