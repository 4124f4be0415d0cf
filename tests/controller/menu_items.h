// Reading a menu back as a list of items, the way a person would see it:
// ids, texts, separators, check marks (plain or radio) and grayed items.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vexo::test {

struct MenuItem {
    UINT id = 0;
    bool separator = false;
    std::wstring text;
    bool checked = false;
    bool radio = false;  // drawn as a radio mark when checked
    bool grayed = false;
};

std::vector<MenuItem> MenuItems(HMENU menu);
// The item with this command id; an item with id 0 when there is none.
MenuItem ItemOf(HMENU menu, UINT id);
// Position of the item with this id in MenuItems; -1 when absent.
int PositionOf(const std::vector<MenuItem>& items, UINT id);
// The checked id among `ids`, or 0 when none or more than one is checked.
UINT CheckedOf(HMENU menu, std::initializer_list<UINT> ids);

}  // namespace vexo::test
