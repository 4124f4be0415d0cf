// Vantrel.exe, our stand-in for the maker's sibling program: the plug-in
// only starts it with a link on its command line and compares its version.
// It logs the call (VEXO_VANTREL_LOG, else "vantrel_log.jsonl" in the data
// folder) and ends.
#include "platform/text.h"
#include "standins/desktop_player/desktop_log.h"
#include "standins/desktop_player/vantrel_command.h"
#include "standins/common/log_file.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    using namespace vexo;
    using standin::JsonArray;
    using standin::JsonQuote;

    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.push_back(argv[i]);
    if (argv) ::LocalFree(argv);

    desktop::DesktopLog log(standin::LogPath(L"VEXO_VANTREL_LOG", L"vantrel_log.jsonl", nullptr));
    standin::JsonObject line = log.Begin("start");
    JsonArray list;
    for (const std::wstring& arg : args) list.Add(JsonQuote(ToBytes(arg, CP_UTF8)));
    line.UInt("pid", ::GetCurrentProcessId())
        .Wide("command_line", ::GetCommandLineW())
        .Raw("args", list.Str())
        .Int("show", show);
    desktop::VantrelCall call =
        desktop::ParseVantrelArgument(args.empty() ? std::wstring() : args[0]);
    line.Bool("recognised", call.recognised);
    if (call.recognised) {
        line.Wide("api", call.api)
            .Wide("link", call.link)
            .Wide("decoded_link", call.decodedLink)
            .Wide("number", call.number);
    }
    log.Write(std::move(line));
    return call.recognised ? 0 : 2;
}
