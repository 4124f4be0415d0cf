// Where the control host's output lines go: standard output in the program,
// a list in tests.
#pragma once

#include <functional>
#include <string>

namespace vexo::controlhost {

using LineSink = std::function<void(const std::string&)>;

}  // namespace vexo::controlhost
