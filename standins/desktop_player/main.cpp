// VexoPlayer.exe, our stand-in for the desktop player: a real main window
// that answers the plug-in the way the desktop player does and logs every
// message and record it receives (README.md).
#include "platform/text.h"
#include "standins/desktop_player/command_line.h"
#include "standins/desktop_player/control_client.h"
#include "standins/desktop_player/control_commands.h"
#include "standins/desktop_player/desktop_commands.h"
#include "standins/desktop_player/desktop_log.h"
#include "standins/desktop_player/player_state.h"
#include "standins/desktop_player/player_window.h"
#include "standins/common/log_file.h"

#include <windows.h>

namespace {

using vexo::standin::JsonArray;
using vexo::standin::JsonObject;
using vexo::standin::JsonQuote;

// Each item is converted to UTF-8 and quoted before it joins the array, because Raw then puts the
// finished array into a log line as it is.
std::string WideArray(const std::vector<std::wstring>& items) {
    JsonArray list;
    for (const std::wstring& item : items) list.Add(JsonQuote(vexo::ToBytes(item, CP_UTF8)));
    return list.Str();
}

}  // namespace

// Runs in one of two roles: a control call sends one command to another window and ends, while a
// normal start sets up the state, logs "start", opens the window and pumps messages until it
// closes.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    using namespace vexo::desktop;
    Options options = ParseCommandLine(::GetCommandLineW());
    if (options.control) {
        // The control window arrives as a decimal number; text without leading digits gives 0,
        // hence a null handle. An unsigned long is wide enough, since window handles carry only 32
        // significant bits.
        HWND target = reinterpret_cast<HWND>(
            static_cast<uintptr_t>(wcstoul(options.controlWindow.c_str(), nullptr, 10)));
        return SendControlCommand(options.controlText, target);
    }
    std::wstring logPath = options.logPath.empty()
        ? vexo::standin::LogPath(L"VEXO_DESKTOP_LOG", L"desktop_log.jsonl", nullptr)
        : options.logPath;
    DesktopLog log(logPath);

    PlayerState state;
    state.SetAcceleration(options.acceleration);
    for (const std::string& hash : options.privateHashes) state.AddPrivate(hash);
    // A rejected setting does not stop the program. It joins the parser's own errors, so this loop
    // has to run before the "start" line that reports them.
    for (const std::string& setting : options.replies)
        if (!ApplyReplySetting(state, setting))
            options.errors.push_back(L"bad --reply " + vexo::ToWide(setting, CP_UTF8));

    JsonObject start = log.Begin("start");
    start.UInt("pid", ::GetCurrentProcessId())
        .Wide("command_line", options.commandLine)
        .Raw("args", WideArray(options.args))
        .Bool("insert", options.insert)
        .Raw("links", WideArray(options.links))
        .Raw("switches", WideArray(options.switches))
        .Int("show", show)
        .Raw("errors", WideArray(options.errors));
    log.Write(std::move(start));

    // The window keeps references to the state and the log, so both are declared before it and
    // outlive it.
    PlayerWindow window(state, log);
    if (!window.Create(instance, show)) {
        JsonObject failed = log.Begin("error");
        failed.Text("what", "main window not created").UInt("code", ::GetLastError());
        log.Write(std::move(failed));
        return 1;
    }
    // Written only once the window exists, so a reader of the log can take the handle from this
    // line and start sending to it.
    JsonObject ready = log.Begin("ready");
    ready.UInt("window", reinterpret_cast<uintptr_t>(window.hwnd()))
        .Wide("class", kMainWindowClass)
        .Bool("visible", ::IsWindowVisible(window.hwnd()) != FALSE);
    log.Write(std::move(ready));

    int code = window.Run();
    JsonObject exit = log.Begin("exit");
    exit.Int("code", code);
    log.Write(std::move(exit));
    return code;
}
