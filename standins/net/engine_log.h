// The engine's call log: one JSON line per slot call with its arguments and
// result, for tests of the player ("net_log.jsonl" in the data folder, or
// the file VEXO_NET_LOG names).
#pragma once

#include "standins/common/json_writer.h"

#include <windows.h>

#include <string>

namespace vexo::net {

class EngineLog {
public:
    explicit EngineLog(HMODULE module) : module_(module) {}
    // Starts a line for a call of `operation`.
    standin::JsonObject Line(const char* operation) const;
    // Adds the result and appends the line. Never fails the call.
    void Write(standin::JsonObject& line, int result) const;

private:
    HMODULE module_;
};

// An ANSI argument (the current code page) as a logged member; JSON null for
// a null pointer. At most `limit` bytes are read.
void AddAnsi(standin::JsonObject& line, const char* key, const char* text, size_t limit = 4096);

}  // namespace vexo::net
