#include "skin/window_registry.h"

#include "skin/skin_arg.h"
#include "skin/skin_kind.h"
#include "skin/skin_window.h"

namespace vexo {

bool CWindowRegistry::Add(const std::wstring& id, CSkinWindow* window) {
    if (!window || Find(id)) return false;
    windows_.emplace_back(id, window);
    return true;
}

CSkinWindow* CWindowRegistry::Find(const std::wstring& id) const {
    for (const auto& entry : windows_)
        if (entry.first == id) return entry.second;
    return nullptr;
}

ISkin* CWindowRegistry::FindElement(const std::wstring& id) const {
    CSkinWindow* window = Find(id);
    if (!window || !IsWindowKind(window->GetKind())) return nullptr;
    return static_cast<CSkinCtrl*>(window);
}

int CWindowRegistry::AnswerFindElement(int wParam) const {
    const wchar_t* id = PointerFromArg<const wchar_t>(wParam);
    return id ? ArgFromPointer(FindElement(id)) : 0;
}

void CWindowRegistry::DestroyAll() {
    std::vector<std::pair<std::wstring, CSkinWindow*>> windows;
    windows.swap(windows_);
    // Every tree is emptied before any window goes, so no tree still holds a
    // window that is deleted; deleting a window object destroys its window
    // when it still exists (children of a window destroyed before are gone
    // already and are not touched again).
    for (auto& entry : windows) entry.second->Unload();
    for (auto& entry : windows) entry.second->Destroy();
}

}  // namespace vexo
