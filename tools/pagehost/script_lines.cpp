/*
 * Cuts a text at each "\n" and hands the pieces to a callback; an empty text, or the end after a
 * final "\n", still gives one empty line.
 */
#include "tools/pagehost/script_lines.h"

namespace vexo::pagehost {

bool ForEachScriptLine(std::string_view text, int firstLine,
                       const std::function<bool(std::string_view line, int number)>& each) {
    int number = firstLine;
    size_t pos = 0;
    for (;;) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (!each(text.substr(pos, end - pos), number++)) return false;
        if (end == text.size()) return true;
        pos = end + 1;
    }
}

}  // namespace vexo::pagehost
