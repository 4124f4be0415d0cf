// The control host's command line:
//   controlhost <page.html> [--script <file>] [--registry-root <key>]
//               [--page-url <url>] [--timestamps] [--expect-no-leaks]
// Exit codes are the page host's (pagehost::HostExit).
#pragma once

#include <string>
#include <vector>

namespace vexo::controlhost {

// The class the control host creates for the page's <object>.
constexpr wchar_t kControlProgId[] = L"VexoInsert.VexoCtrl";

struct ControlOptions {
    std::wstring page;          // the HTML file
    std::wstring script;        // commands from this file instead of the page's script blocks
    std::wstring registryRoot;  // for tests: HKLM and HKCU read from HKCU\<root>\HKLM and \HKCU
    std::string pageUrl;        // the browser's LocationURL; empty: the page file's file:/// address
    bool expectNoLeaks = false;
    bool timestamps = false;    // each output line starts with the milliseconds since the program started
};

// False with the reason in `error` for an unknown option, a missing value
// or a second page.
bool ParseControlOptions(const std::vector<std::wstring>& args, ControlOptions* options, std::string* error);

const char* ControlUsage();

}  // namespace vexo::controlhost
