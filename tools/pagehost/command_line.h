// The command line both hosts take: options ("--name", some followed by a
// value) in any order, and exactly one page.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vexo::pagehost {

enum class OptionAnswer {
    kTaken,    // the option was known and, with its value if it has one, taken
    kFailed,   // known, but its value is not right: the error says why
    kUnknown,  // not an option of this program
};

// Gives an option its value, the argument after it; false (with the error
// set) when there is none.
using OptionValue = std::function<bool(std::wstring* value)>;

// Sets page from the one argument that is not an option and hands every
// "--" argument to option. False with the reason in error for an unknown
// option, a missing or wrong value, a second page or none.
bool ReadHostCommandLine(const std::vector<std::wstring>& args, std::wstring* page,
                         const std::function<OptionAnswer(const std::wstring& option, const OptionValue& value)>& option,
                         std::string* error);

}  // namespace vexo::pagehost
