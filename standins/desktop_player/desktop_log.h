// The stand-ins' log of everything they were told: one JSON object per line,
// numbered in the order the program received it.
#pragma once

#include "standins/common/json_writer.h"

#include <string>

namespace vexo::desktop {

class DesktopLog {
public:
    explicit DesktopLog(std::wstring path) : path_(std::move(path)) {}

    // A new line that starts with its number and the kind of event.
    standin::JsonObject Begin(const char* event);
    // Appends the line with the time it was written.
    void Write(standin::JsonObject line);

    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
    unsigned seq_ = 0;
};

}  // namespace vexo::desktop
