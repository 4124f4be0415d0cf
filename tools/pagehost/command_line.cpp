/*
 * Walks the arguments once, handing options to the caller's handler and keeping the single
 * remaining argument as the page. The handler pulls an option's value through a callback that
 * moves the loop's own index.
 */
#include "tools/pagehost/command_line.h"

#include "platform/text.h"

#include <windows.h>

namespace vexo::pagehost {

bool ReadHostCommandLine(const std::vector<std::wstring>& args, std::wstring* page,
                         const std::function<OptionAnswer(const std::wstring& option, const OptionValue& value)>& option,
                         std::string* error) {
    page->clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (arg.size() > 1 && arg[0] == L'-' && arg[1] == L'-') {
            // Captures i by reference, so a value read here is skipped by the loop: an option at
            // index 0 that takes its value leaves index 2 next. A value may itself begin with
            // "--".
            const OptionValue value = [&](std::wstring* out) {
                if (i + 1 >= args.size()) {
                    *error = ToBytes(arg, CP_UTF8) + " needs a value";
                    return false;
                }
                *out = args[++i];
                return true;
            };
            switch (option(arg, value)) {
            case OptionAnswer::kTaken: continue;
            // The handler has already set the error, so it is left as it is.
            case OptionAnswer::kFailed: return false;
            case OptionAnswer::kUnknown:
                *error = "unknown option " + ToBytes(arg, CP_UTF8);
                return false;
            }
        }
        if (!page->empty()) {
            *error = "one page at a time";
            return false;
        }
        *page = arg;
    }
    if (page->empty()) {
        *error = "no page given";
        return false;
    }
    return true;
}

}  // namespace vexo::pagehost
