/*
 * Turns the plug-in's notices into changes of the host list and lines in the log. The window's
 * message loop passes posted messages with `posted` true, and its window procedure passes sent
 * play notices with false. A wake-up message is only logged, while a play notice first updates the
 * hosts in PlayerState and is then logged.
 */
#include "standins/desktop_player/notices.h"

#include "platform/text.h"
#include "standins/desktop_player/desktop_commands.h"

namespace vexo::desktop {

namespace {

struct NoticeName {
    WPARAM notice;
    const char* name;
};
constexpr NoticeName kNoticeNames[] = {
    {kNoticePlaybackStarted, "playback_started"},
    {kNoticePlaybackStopped, "playback_stopped"},
    {kNoticeTaskOpened, "task_opened"},
    {kNoticePlugInDestroyed, "plugin_destroyed"},
};

// A number outside the table still gets a log line, under the name "unknown" and with its raw
// value in "wparam".
const char* NameOf(WPARAM notice) {
    for (const NoticeName& row : kNoticeNames)
        if (row.notice == notice) return row.name;
    return "unknown";
}

}  // namespace

bool IsNotice(UINT message) { return message == kMsgPlayerNotice || message == kMsgWake; }

void HandleNotice(PlayerState& state, DesktopLog& log, UINT message, WPARAM wParam,
                  LPARAM lParam, bool posted) {
    // Returns before the host handling below, because a wake-up's parameters name no plug-in
    // window.
    if (message == kMsgWake) {
        standin::JsonObject line = log.Begin("wake");
        line.Text("message", "0x0").UInt("wparam", wParam).Int("lparam", lParam)
            .Bool("posted", posted);
        log.Write(std::move(line));
        return;
    }
    HWND host = reinterpret_cast<HWND>(lParam);
    // A destroyed plug-in is forgotten; every other notice names a live one.
    if (wParam == kNoticePlugInDestroyed)
        state.RemoveHost(host);
    else if (wParam <= kNoticeTaskOpened)
        state.AddHost(host);
    standin::JsonObject line = log.Begin("notice");
    line.Text("message", FormatA("0x%X", message))
        .UInt("wparam", wParam)
        .Text("name", NameOf(wParam))
        .UInt("host", static_cast<uintptr_t>(lParam))
        .Bool("posted", posted);
    log.Write(std::move(line));
}

}  // namespace vexo::desktop
