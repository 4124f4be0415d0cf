// Window classes registered once per process and class name: the first user
// registers the class, the last one to go unregisters it.
#pragma once

#include <windows.h>

#include <string>

namespace vexo {

// The module this code is linked into (the plug-in DLL or a test program):
// window classes belong to it, not to the program that loaded it.
HINSTANCE ThisModule();

struct WindowClassSpec {
    const wchar_t* name = nullptr;
    UINT style = 0;
    HBRUSH background = nullptr;  // e.g. (HBRUSH)(COLOR_WINDOW + 1)
    HCURSOR cursor = nullptr;
    WNDPROC procedure = nullptr;  // the procedure every window of the class starts with
};

// One user of a window class. Movable, not copyable.
class WindowClassUse {
public:
    WindowClassUse() = default;
    WindowClassUse(const WindowClassUse&) = delete;
    WindowClassUse& operator=(const WindowClassUse&) = delete;
    WindowClassUse(WindowClassUse&& other) noexcept;
    WindowClassUse& operator=(WindowClassUse&& other) noexcept;
    ~WindowClassUse() { Release(); }

    // Registers the class when this is its first user; false when the class
    // could not be registered (the use then holds nothing).
    bool Acquire(const WindowClassSpec& classInfo);
    // Unregisters the class when this was its last user. Windows of the class
    // must be gone by then, or the class stays registered until the next
    // user's Acquire finds it.
    void Release();

    bool held() const { return !name_.empty(); }
    const wchar_t* name() const { return name_.c_str(); }

    // Users of the class in this process (0 when none).
    static int UserCount(const wchar_t* name);

private:
    std::wstring name_;
};

}  // namespace vexo
