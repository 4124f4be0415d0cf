// Owners for the page host's own windows and window classes.
#pragma once

#include "platform/handle.h"

#include <windows.h>

namespace vexo::pagehost {

struct WindowTraits {
    using Type = HWND;
    static Type invalid() { return nullptr; }
    static void close(Type h) {
        if (::IsWindow(h)) ::DestroyWindow(h);
    }
};

// A class this program registered (for windows of this program's module).
struct WindowClassTraits {
    using Type = ATOM;
    static Type invalid() { return 0; }
    static void close(Type atom) { ::UnregisterClassW(MAKEINTATOM(atom), ::GetModuleHandleW(nullptr)); }
};

using UniqueWindow = Unique<WindowTraits>;
using UniqueWindowClass = Unique<WindowClassTraits>;

}  // namespace vexo::pagehost
