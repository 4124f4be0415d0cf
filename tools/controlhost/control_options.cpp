#include "tools/controlhost/control_options.h"

#include "platform/text.h"

namespace vexo::controlhost {

const char* ControlUsage() {
    return "usage: controlhost <page.html> [options]\n"
           "  --script <file>        control-host commands from this file instead of the page's\n"
           "                         <script type=\"text/x-controlhost\"> blocks\n"
           "  --registry-root <key>  read HKLM and HKCU from HKCU\\<key>\\HKLM and HKCU\\<key>\\HKCU\n"
           "                         (the control's class is still found in HKEY_CLASSES_ROOT)\n"
           "  --page-url <url>       the browser's LocationURL (default: the page's file:/// address)\n"
           "  --timestamps           start each output line with \"@<ms> \", the milliseconds\n"
           "                         since the control host started\n"
           "  --expect-no-leaks      fail unless the control's last Release returns 0 and it let\n"
           "                         go of every object of the page\n";
}

bool ParseControlOptions(const std::vector<std::wstring>& args, ControlOptions* options, std::string* error) {
    *options = ControlOptions();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        auto value = [&](std::wstring* out) {
            if (i + 1 >= args.size()) {
                *error = ToBytes(arg, CP_UTF8) + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::wstring text;
        if (arg == L"--script") {
            if (!value(&options->script)) return false;
        } else if (arg == L"--registry-root") {
            if (!value(&options->registryRoot)) return false;
        } else if (arg == L"--page-url") {
            if (!value(&text)) return false;
            options->pageUrl = ToBytes(text, CP_UTF8);
        } else if (arg == L"--expect-no-leaks") {
            options->expectNoLeaks = true;
        } else if (arg == L"--timestamps") {
            options->timestamps = true;
        } else if (arg.size() > 1 && arg[0] == L'-' && arg[1] == L'-') {
            *error = "unknown option " + ToBytes(arg, CP_UTF8);
            return false;
        } else if (options->page.empty()) {
            options->page = arg;
        } else {
            *error = "one page at a time";
            return false;
        }
    }
    if (options->page.empty()) {
        *error = "no page given";
        return false;
    }
    return true;
}

}  // namespace vexo::controlhost
