/*
 * Counts the users of window classes by name in one table for the process, so that Acquire
 * registers a class for its first user and Release unregisters it after the last. The table's lock
 * is held across the system calls too, so another thread cannot acquire a class between its count
 * reaching zero and its removal.
 */
#include "platform/window/window_class.h"

#include <map>
#include <mutex>
#include <utility>

namespace vexo {

namespace {

// Users per class name. Skin windows may be made on more than one browser
// thread, so the count is guarded.
struct ClassTable {
    std::mutex lock;
    std::map<std::wstring, int> users;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

}  // namespace

// The function's own address identifies the module; the reference count is left alone, so there is
// nothing to free.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

WindowClassUse::WindowClassUse(WindowClassUse&& other) noexcept : name_(std::move(other.name_)) {
    // A moved-from string may keep its text; clearing it stops both objects from releasing the
    // same use.
    other.name_.clear();
}

WindowClassUse& WindowClassUse::operator=(WindowClassUse&& other) noexcept {
    if (this != &other) {
        Release();
        name_ = std::move(other.name_);
        other.name_.clear();
    }
    return *this;
}

bool WindowClassUse::Acquire(const WindowClassSpec& classInfo) {
    // Must come before the lock below, since Release takes the same non-recursive mutex.
    Release();
    if (!classInfo.name || !*classInfo.name || !classInfo.procedure) return false;
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    // Adds a zero entry for a new name, which the failure path has to erase again. With users
    // present, only the name of `classInfo` counts: the class keeps its first user's style and
    // procedure.
    int& users = table.users[classInfo.name];
    if (users == 0) {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = classInfo.style;
        wc.lpfnWndProc = classInfo.procedure;
        wc.hInstance = ThisModule();
        wc.hCursor = classInfo.cursor;
        wc.hbrBackground = classInfo.background;
        wc.lpszClassName = classInfo.name;
        // A class left registered because its last windows outlived their
        // users is still ours and still right.
        if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            table.users.erase(classInfo.name);
            return false;
        }
    }
    ++users;
    name_ = classInfo.name;
    return true;
}

void WindowClassUse::Release() {
    if (name_.empty()) return;
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.users.find(name_);
    // With two users, the first Release leaves 1 and the class stays; the second reaches 0 and
    // removes it.
    if (it != table.users.end() && --it->second <= 0) {
        table.users.erase(it);
        ::UnregisterClassW(name_.c_str(), ThisModule());
    }
    name_.clear();
}

int WindowClassUse::UserCount(const wchar_t* name) {
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.users.find(name);
    return it == table.users.end() ? 0 : it->second;
}

}  // namespace vexo
