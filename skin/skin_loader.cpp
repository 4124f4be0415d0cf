/*
 * Reads the skin XML, makes the windows it asks for and builds the element tree under a root.
 * LoadSkin sets the location, loads the document, keeps the template once, finds the view by the
 * root's id, makes the windows nested in it and then applies the view. Windows go into the
 * caller's registry, so a repeated load finds them again by id. A process-wide, locked table of
 * makers decides which class the special ids get, so a maker has to be registered before its
 * window is made.
 */
#include "skin/skin_loader.h"

#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "skin/skin_arg.h"
#include "skin/skin_factory.h"
#include "skin/skin_kind.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "skin/skin_window.h"

#include <map>
#include <mutex>

namespace vexo {

namespace {

struct WindowMakerTable {
    std::mutex lock;
    std::map<std::wstring, SkinWindowMaker> makers;
};

WindowMakerTable& WindowMakers() {
    static WindowMakerTable table;
    return table;
}

// The pointer is copied out under the lock and called after the lock is released, so a maker may
// itself use the table.
SkinWindowMaker WindowMakerFor(const std::wstring& id) {
    WindowMakerTable& t = WindowMakers();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.makers.find(id);
    return it == t.makers.end() ? nullptr : it->second;
}

bool IsSpecialWindowId(const std::wstring& id) { return id == kPlayWindowId || id == kVideoWindowId; }

}  // namespace

void RegisterSkinWindow(const std::wstring& id, SkinWindowMaker make) {
    WindowMakerTable& t = WindowMakers();
    std::lock_guard<std::mutex> guard(t.lock);
    if (make)
        t.makers[id] = make;
    else
        t.makers.erase(id);
}

bool FindView(CXmlNode& documentElement, const std::wstring& id, CXmlNode& view) {
    CXmlNode views;
    if (!documentElement.SelectSingleNode(L"views", views)) return false;
    CXmlNodeList list;
    if (!views.GetChildNodes(list)) return false;
    const int32_t count = list.GetLength();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode candidate;
        if (!list.GetItem(i, candidate)) continue;
        // A comment has no "id" either; it must not become the main view.
        if (candidate.GetTagName().empty()) continue;
        if (candidate.GetAttribute(L"id") == id) {
            view = candidate;
            return true;
        }
    }
    return false;
}

int ApplyView(CSkinCtrl& root, CXmlNode& view, IVexoCallBack* owner) {
    if (view.GetTagName() == kTagSubview) {
        root.SetKind(kSkinKindSubview);
        root.Parse(view, owner);
    } else {
        root.BuildChildren(view, owner);
    }
    // Hiding needs the children built first; ids that this view does not have are skipped.
    for (const wchar_t* id : kHiddenAtLoad)
        if (ISkin* element = root.FindChild(id)) element->SetState(kSkinStateHide);
    // A root that took kind 21 above is not laid out here; one of the plain window kind takes its
    // size from the client area of the window its owner names.
    if (root.GetKind() == kSkinKindWindow && owner) {
        HWND window = PointerFromArg<HWND__>(owner->OnEngineEvent(kSkinMsgGetWindow, 0, 0));
        RECT rc;
        if (window && ::GetClientRect(window, &rc)) root.Layout(rc.right - rc.left, rc.bottom - rc.top);
    }
    return 1;
}

HWND CreateWindowForElement(CWindowRegistry& registry, HWND parent, const std::wstring& id,
                            const std::wstring& tag, bool initiallyVisible) {
    if (CSkinWindow* known = registry.Find(id))
        return IsWindowKind(known->GetKind()) ? known->hwnd() : nullptr;

    CSkinWindow* window = nullptr;
    DWORD style = kSkinWindowStyle;
    // Special ids take the visible style whatever InitVisible says. Without a maker a subview
    // falls back to the common class, while a list gets no window.
    if (IsSpecialWindowId(id)) {
        SkinWindowMaker make = WindowMakerFor(id);
        window = make ? make() : nullptr;
        style = kSkinWindowVisibleStyle;
        if (!window && tag == kTagSubview) window = new CSkinWindow();
    } else if (tag == kTagSubview) {
        window = new CSkinWindow();
        if (initiallyVisible) style |= WS_VISIBLE;
    }
    if (!window) return nullptr;
    // The window is registered only after creation succeeded; until then this function owns the
    // object and deletes it on failure.
    if (!window->CreateSkinWindow(parent, style)) {
        window->Destroy();
        return nullptr;
    }
    window->SetId(id);
    HWND hwnd = window->hwnd();
    registry.Add(id, window);
    return hwnd;
}

int CreateSubviewWindows(CWindowRegistry& registry, HWND parent, CXmlNode& node) {
    CXmlNodeList list;
    if (!node.GetChildNodes(list)) return 1;
    const int32_t count = list.GetLength();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode child;
        if (!list.GetItem(i, child)) continue;
        const std::wstring tag = child.GetTagName();
        if (tag != kTagSubview && tag != kTagList) continue;
        const std::wstring id = child.GetAttribute(L"id");
        const bool visible = child.GetAttributeBool(L"InitVisible", true);
        // Without a window there is no parent for deeper ones, so the whole branch below is passed
        // over.
        if (HWND window = CreateWindowForElement(registry, parent, id, tag, visible))
            CreateSubviewWindows(registry, window, child);
    }
    return 1;
}

bool LoadSkin(const std::wstring& installDir, const SkinRoot& root) {
    if (!root.element || !root.registry) return false;
    SetSkinLocation(installDir);

    CXmlDoc doc;
    if (!doc.Create() || !doc.Load(SkinFilePath())) return false;
    CXmlNode documentElement;
    if (!doc.GetDocumentElement(documentElement)) return false;

    // The template has to be kept before ApplyView, because elements look up named styles while
    // they are parsed. A later load leaves the kept one in place.
    if (!HasSkinTemplate()) {
        CXmlNode templateNode;
        if (!documentElement.SelectSingleNode(L"template", templateNode)) return false;
        KeepSkinTemplate(templateNode);
    }
    CXmlNode views;
    if (!documentElement.SelectSingleNode(L"views", views)) return false;

    CXmlNode view;
    if (!FindView(documentElement, root.element->Id(), view)) return false;
    // Windows come first so that the registry already holds them while the tree is built. A window
    // that cannot be made does not fail the load.
    CreateSubviewWindows(*root.registry, root.parentWindow, view);
    ApplyView(*root.element, view, root.owner);
    return true;
}

}  // namespace vexo
