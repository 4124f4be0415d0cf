// The command line the plug-in starts Vantrel.exe with:
// "-apinameparam.<api>|<link>|<number>", the link's quotes and spaces
// percent-encoded so that it stays one argument.
#pragma once

#include <string>

namespace vexo::desktop {

struct VantrelCall {
    bool recognised = false;  // the argument had the form above
    std::wstring api;         // "OpenSimpleURL"
    std::wstring link;        // as given
    std::wstring decodedLink; // with every %XX turned back into its character
    std::wstring number;      // "1"
};

VantrelCall ParseVantrelArgument(const std::wstring& argument);
// Replaces every "%" and two hex digits with the byte they name (UTF-8 bytes).
std::wstring PercentDecode(const std::wstring& text);

}  // namespace vexo::desktop
