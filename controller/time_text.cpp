/*
 * Formats two counts of seconds as one clock text, TimeText choosing a single layout from the
 * duration for both halves.
 */
#include "controller/time_text.h"

#include "platform/text.h"

namespace vexo {

namespace {

std::wstring Clock(int seconds, bool hours) {
    if (seconds < 0) seconds = 0;
    if (hours) return FormatW(L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return FormatW(L"%02d:%02d", seconds / 60, seconds % 60);
}

}  // namespace

std::wstring TimeText(int positionSeconds, int durationSeconds) {
    if (positionSeconds > durationSeconds) return std::wstring();
    // A duration of exactly 3600 still reads 60:00; 3601 reads 01:00:01.
    const bool hours = durationSeconds > 3600;
    return Clock(positionSeconds, hours) + L" / " + Clock(durationSeconds, hours);
}

}  // namespace vexo
