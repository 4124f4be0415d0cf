#include "tools/pagehost/host_options.h"

#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace vexo::pagehost {

const char* HostUsage() {
    return "usage: pagehost <page.html> [options]\n"
           "  --script <file>        page-host commands from this file instead of the page's\n"
           "                         <script type=\"text/x-pagehost\"> blocks\n"
           "  --plugin <dll>         load this library instead of the one registered for\n"
           "                         application/vexo-plugin under SOFTWARE\\MozillaPlugins\n"
           "  --page-url <url>       the top window's address (default: the page's file:/// address)\n"
           "  --frames <n>           show the page n frames deep below the top window (0..16)\n"
           "  --registry-root <key>  read HKLM and HKCU from HKCU\\<key>\\HKLM and HKCU\\<key>\\HKCU\n"
           "  --expect-no-leaks      fail when script objects outlive the page\n"
           "  --timestamps           start each output line with \"@<ms> \", the milliseconds\n"
           "                         since the page host started (for measurements)\n"
           "  --stall-probe          time how long the page's thread takes to answer a message\n"
           "                         sent every 10 ms; the command `stalls` prints the longest\n";
}

bool ParseHostOptions(const std::vector<std::wstring>& args, HostOptions* options, std::string* error) {
    *options = HostOptions();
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
        } else if (arg == L"--plugin") {
            if (!value(&options->plugin)) return false;
        } else if (arg == L"--page-url") {
            if (!value(&text)) return false;
            options->pageUrl = ToBytes(text, CP_UTF8);
        } else if (arg == L"--frames") {
            if (!value(&text)) return false;
            wchar_t* end = nullptr;
            long frames = std::wcstol(text.c_str(), &end, 10);
            if (text.empty() || *end || frames < 0 || frames > kMostFrames) {
                *error = "--frames takes a number from 0 to " + std::to_string(kMostFrames);
                return false;
            }
            options->frames = static_cast<int>(frames);
        } else if (arg == L"--registry-root") {
            if (!value(&options->registryRoot)) return false;
        } else if (arg == L"--expect-no-leaks") {
            options->expectNoLeaks = true;
        } else if (arg == L"--timestamps") {
            options->timestamps = true;
        } else if (arg == L"--stall-probe") {
            options->stallProbe = true;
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

std::string FileUrl(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2];
    DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    std::wstring absolute = length && length < MAX_PATH * 2 ? std::wstring(full, length) : path;
    std::string bytes = ToBytes(absolute, CP_UTF8);
    std::string url = "file:///";
    for (unsigned char c : bytes) {
        if (c == '\\') {
            url += '/';
        } else if (c <= 0x20 || c >= 0x7F || c == '%' || c == '#' || c == '?' || c == '"') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            url += escape;
        } else {
            url += static_cast<char>(c);
        }
    }
    return url;
}

}  // namespace vexo::pagehost
