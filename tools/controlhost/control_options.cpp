/*
 * Turns the command-line words into ControlOptions and holds the usage text. ParseControlOptions
 * resets the options, then gives the page host's reader a callback for the options of this
 * program; the reader itself fills in the page.
 */
#include "tools/controlhost/control_options.h"

#include "tools/pagehost/command_line.h"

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
    using pagehost::OptionAnswer;
    *options = ControlOptions();
    // Answers kTaken, kFailed or kUnknown for one option name. The value reader is called just for
    // the three options that take a value; the two flags leave it alone.
    auto option = [&](const std::wstring& name, const pagehost::OptionValue& value) {
        auto taken = [](bool ok) { return ok ? OptionAnswer::kTaken : OptionAnswer::kFailed; };
        if (name == L"--script") return taken(value(&options->script));
        if (name == L"--registry-root") return taken(value(&options->registryRoot));
        if (name == L"--page-url") {
            // The URL is read as wide text and stored as UTF-8, unlike the paths and the registry
            // key, which stay wide.
            std::wstring text;
            if (!value(&text)) return OptionAnswer::kFailed;
            options->pageUrl = ToBytes(text, CP_UTF8);
            return OptionAnswer::kTaken;
        }
        // Picks the field a flag sets; a null pointer means the name matched nothing here and is
        // reported as unknown.
        bool* flag = name == L"--expect-no-leaks" ? &options->expectNoLeaks
                     : name == L"--timestamps"    ? &options->timestamps
                                                  : nullptr;
        if (!flag) return OptionAnswer::kUnknown;
        *flag = true;
        return OptionAnswer::kTaken;
    };
    return pagehost::ReadHostCommandLine(args, &options->page, option, error);
}

}  // namespace vexo::controlhost
