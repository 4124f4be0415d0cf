/*
 * Reads a live menu by position into plain values; the lookups by id and by check mark repeat that
 * walk at each call and so see the menu's present state, while the position lookup searches a list
 * the caller already took.
 */
#include "tests/controller/menu_items.h"

namespace vexo::test {

std::vector<MenuItem> MenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        MenuItem item;
        item.id = info.wID;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.text = item.separator ? std::wstring() : std::wstring(text);
        item.checked = (info.fState & MFS_CHECKED) != 0;
        item.radio = (info.fType & MFT_RADIOCHECK) != 0;
        item.grayed = (info.fState & MFS_GRAYED) != 0;
        items.push_back(item);
    }
    return items;
}

MenuItem ItemOf(HMENU menu, UINT id) {
    // A separator with id 0 is passed over, so asking for id 0 cannot return one; otherwise the
    // first match in menu order wins.
    for (const MenuItem& item : MenuItems(menu))
        if (item.id == id && !(item.separator && id == 0)) return item;
    return MenuItem{};
}

int PositionOf(const std::vector<MenuItem>& items, UINT id) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return static_cast<int>(i);
    return -1;
}

UINT CheckedOf(HMENU menu, std::initializer_list<UINT> ids) {
    UINT found = 0;
    for (UINT id : ids) {
        if (!ItemOf(menu, id).checked) continue;
        // A second checked id makes the answer 0: with ids 5 and 6 both checked, found is already
        // 5 when 6 comes.
        if (found) return 0;
        found = id;
    }
    return found;
}

}  // namespace vexo::test
