/*
 * Builds one JSON line per call in steps: Line opens it with the call's name, the caller adds
 * arguments, and Write completes it with the result, process, thread and time and appends it to
 * the log.
 */
#include "standins/net/engine_log.h"

#include "platform/text.h"
#include "standins/common/log_file.h"

#include <cstring>

namespace vexo::net {

standin::JsonObject EngineLog::Line(const char* operation) const {
    standin::JsonObject line;
    line.Text("call", operation);
    return line;
}

void EngineLog::Write(standin::JsonObject& line, int result) const {
    line.Int("result", result)
        .UInt("pid", ::GetCurrentProcessId())
        .UInt("tid", ::GetCurrentThreadId())
        .Text("time", standin::UtcTimestamp());
    standin::AppendLine(standin::LogPath(L"VEXO_NET_LOG", L"net_log.jsonl", module_), line.Str());
}

void AddAnsi(standin::JsonObject& line, const char* key, const char* text, size_t limit) {
    if (!text) {
        line.Null(key);
        return;
    }
    // strnlen stops at limit, so text without a terminating zero is read no further.
    line.Wide(key, ToWide(std::string(text, strnlen(text, limit))));
}

}  // namespace vexo::net
