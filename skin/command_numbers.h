// The message an element's notifications carry: the command number of its
// id (0 for an id the table does not name).
#pragma once

#include <string>

namespace vexo {

int CommandNumberOf(const std::wstring& id);

}  // namespace vexo
