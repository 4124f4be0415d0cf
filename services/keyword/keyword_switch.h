// The keyword filter's switch: the scrambled "WP110.xml" of the data
// folder's "Playlist" folder can turn the filter off for one host program.
#pragma once

#include <string>

namespace vexo {

// The element of the switch file that the host program follows:
// "vtkeyword" in the sibling platform's browser, "keyword" elsewhere.
// hostProgram: the executable's name without folder and ".exe".
std::wstring KeywordSwitchElement(const std::wstring& hostProgram);

// False only when the file's root has that element with "enable" 0; a file
// that is missing or does not unscramble or parse leaves the filter on.
bool KeywordFilterEnabled(const std::wstring& switchFile, const std::wstring& element);

}  // namespace vexo
