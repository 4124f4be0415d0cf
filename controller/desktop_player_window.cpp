/*
 * Finds the desktop player by window class and posts notices to it without waiting for an answer.
 */
#include "controller/desktop_player_window.h"

namespace vexo {

namespace {

bool HasDesktopPlayerClass(HWND window) {
    wchar_t name[64] = {};
    return ::GetClassNameW(window, name, 64) > 0 && ::lstrcmpW(name, kDesktopPlayerWindowClass) == 0;
}

}  // namespace

HWND FindDesktopPlayerMainWindow() {
    HWND found = ::FindWindowW(kDesktopPlayerWindowClass, nullptr);
    if (!found) return nullptr;
    HWND top = found;
    // The walk goes past parents of other classes instead of stopping there, so the outermost
    // window of the class wins.
    for (HWND parent = ::GetParent(found); parent; parent = ::GetParent(parent))
        if (HasDesktopPlayerClass(parent)) top = parent;
    return top;
}

void PostDesktopNotice(WPARAM notice, HWND host) {
    if (HWND desktop = FindDesktopPlayerMainWindow())
        ::PostMessageW(desktop, kMsgDesktopNotice, notice, reinterpret_cast<LPARAM>(host));
}

}  // namespace vexo
