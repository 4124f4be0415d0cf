// The lines of a host script, one command a line: shared by the page host's
// and the control host's script readers.
#pragma once

#include <functional>
#include <string_view>

namespace vexo::pagehost {

// Calls each(line, number) for every line of text (without its "\n"), the
// first numbered firstLine. Stops at the first line each answers false for
// and answers false then.
bool ForEachScriptLine(std::string_view text, int firstLine,
                       const std::function<bool(std::string_view line, int number)>& each);

}  // namespace vexo::pagehost
