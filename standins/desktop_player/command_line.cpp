/*
 * Sorts the program's arguments into an Options record without acting on them. Windows splits the
 * line, then one pass handles value switches, the flag --acceleration, unknown "--" switches,
 * -insert, other product switches and links, in that order. Mistakes are collected in errors and
 * parsing goes on, so one bad switch does not lose the rest.
 */
#include "standins/desktop_player/command_line.h"

#include "platform/text.h"
#include "standins/desktop_player/desktop_commands.h"

#include <windows.h>
#include <shellapi.h>

namespace vexo::desktop {

Options ParseCommandLine(const wchar_t* commandLine) {
    Options options;
    options.commandLine = commandLine;
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(commandLine, &count);
    if (!argv) return options;
    // Index 0 is the program name. The arguments are copied, so the array from Windows can be
    // freed before they are sorted.
    for (int i = 1; i < count; ++i) options.args.push_back(argv[i]);
    ::LocalFree(argv);

    const auto& args = options.args;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        bool hasValue = i + 1 < args.size();
        if (arg == L"--log" || arg == L"--reply" || arg == L"--private" || arg == L"--control" ||
            arg == L"--window") {
            if (!hasValue) {
                options.errors.push_back(arg + L" needs a value");
                continue;
            }
            // Takes the next argument whatever it looks like and steps over it: in "--log a.txt b"
            // the path is "a.txt" and "b" becomes a link. A repeated --log replaces the earlier
            // path, while --reply and --private add up.
            const std::wstring& value = args[++i];
            if (arg == L"--log") {
                options.logPath = value;
            } else if (arg == L"--reply") {
                options.replies.push_back(ToBytes(value, CP_UTF8));
            } else if (arg == L"--private") {
                options.privateHashes.push_back(ToBytes(value, CP_ACP));
            } else if (arg == L"--control") {
                options.control = true;
                options.controlText = ToBytes(value, CP_UTF8);
            } else {
                options.controlWindow = value;
            }
        } else if (arg == L"--acceleration") {
            // This test must precede the one for a single '-', which would also match and file a
            // mistyped "--" switch as a product switch.
            options.acceleration = true;
        } else if (arg.rfind(L"--", 0) == 0) {
            options.errors.push_back(L"unknown switch " + arg);
        } else if (_wcsicmp(arg.c_str(), kInsertSwitch) == 0) {
            options.insert = true;
        } else if (!arg.empty() && (arg[0] == L'-' || arg[0] == L'/')) {
            options.switches.push_back(arg);
        } else {
            options.links.push_back(arg);
        }
    }
    return options;
}

}  // namespace vexo::desktop
