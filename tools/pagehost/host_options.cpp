#include "tools/pagehost/host_options.h"

#include "tools/pagehost/command_line.h"

#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace vexo::pagehost {

// A static literal, so the caller must not free it. The 0..16 for --frames is written out here and
// does not follow kMostFrames by itself.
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

// The options are reset first, so nothing from an earlier use of the same record survives, even
// when parsing fails.
bool ParseHostOptions(const std::vector<std::wstring>& args, HostOptions* options, std::string* error) {
    *options = HostOptions();
    auto option = [&](const std::wstring& name, const OptionValue& value) {
        auto taken = [](bool ok) { return ok ? OptionAnswer::kTaken : OptionAnswer::kFailed; };
        std::wstring text;
        if (name == L"--script") return taken(value(&options->script));
        if (name == L"--plugin") return taken(value(&options->plugin));
        if (name == L"--registry-root") return taken(value(&options->registryRoot));
        if (name == L"--page-url") {
            if (!value(&text)) return OptionAnswer::kFailed;
            options->pageUrl = ToBytes(text, CP_UTF8);
            return OptionAnswer::kTaken;
        }
        if (name == L"--frames") {
            if (!value(&text)) return OptionAnswer::kFailed;
            wchar_t* end = nullptr;
            long frames = std::wcstol(text.c_str(), &end, 10);
            // wcstol stops at the first character it cannot use, so *end rejects "3x"; empty text
            // needs its own test because it converts to 0 with nothing left over. A number too big
            // for a long comes back as LONG_MAX and fails the range test.
            if (text.empty() || *end || frames < 0 || frames > kMostFrames) {
                *error = "--frames takes a number from 0 to " + std::to_string(kMostFrames);
                return OptionAnswer::kFailed;
            }
            options->frames = static_cast<int>(frames);
            return OptionAnswer::kTaken;
        }
        bool* flag = name == L"--expect-no-leaks" ? &options->expectNoLeaks
                     : name == L"--timestamps"    ? &options->timestamps
                     : name == L"--stall-probe"   ? &options->stallProbe
                                                  : nullptr;
        if (!flag) return OptionAnswer::kUnknown;
        *flag = true;
        return OptionAnswer::kTaken;
    };
    return ReadHostCommandLine(args, &options->page, option, error);
}

std::string FileUrl(const std::wstring& path) {
    wchar_t full[MAX_PATH * 2];
    // When the buffer is too small the call returns the size it needs, and on failure 0; both keep
    // the path as it was given.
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
