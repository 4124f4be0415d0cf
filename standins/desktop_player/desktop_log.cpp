/*
 * Builds numbered log lines and appends them. Begin takes the number and Write adds the time, so
 * numbers follow the order of Begin calls.
 */
#include "standins/desktop_player/desktop_log.h"

#include "standins/common/log_file.h"

namespace vexo::desktop {

standin::JsonObject DesktopLog::Begin(const char* event) {
    standin::JsonObject line;
    line.UInt("seq", ++seq_).Text("event", event);
    return line;
}

void DesktopLog::Write(standin::JsonObject line) {
    line.Text("time", standin::UtcTimestamp());
    standin::AppendLine(path_, line.Str());
}

}  // namespace vexo::desktop
