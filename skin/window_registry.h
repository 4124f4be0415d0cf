// The window registry: the skin windows made for "subview" elements, by
// element id. It owns them: DestroyAll (and the destructor) unloads every
// registered window, destroys those whose window still exists and deletes
// the objects.
#pragma once

#include "skin/skin_interface.h"

#include <string>
#include <utility>
#include <vector>

namespace vexo {

class CSkinWindow;

class CWindowRegistry {
public:
    CWindowRegistry() = default;
    CWindowRegistry(const CWindowRegistry&) = delete;
    CWindowRegistry& operator=(const CWindowRegistry&) = delete;
    ~CWindowRegistry() { DestroyAll(); }

    // Takes ownership; false (and nothing taken) when the id is registered.
    bool Add(const std::wstring& id, CSkinWindow* window);
    CSkinWindow* Find(const std::wstring& id) const;
    // The element part of the window registered under the id, provided it is
    // a window (kinds 21 to 24); what message 4269 is answered with.
    ISkin* FindElement(const std::wstring& id) const;
    // Message 4269 answered from the registry: wParam is the id text.
    int AnswerFindElement(int wParam) const;

    size_t size() const { return windows_.size(); }
    CSkinWindow* At(size_t index) const { return index < windows_.size() ? windows_[index].second : nullptr; }

    void DestroyAll();

private:
    std::vector<std::pair<std::wstring, CSkinWindow*>> windows_;
};

}  // namespace vexo
