/*
 * Turns the tag of a skin node into an element, from a table of makers shared by the process or by
 * asking the owner. BuildSkinElement picks the source, sets the owner and parses the node; Parse
 * of the new element comes back here for its own children. Makers must be registered before a node
 * with their tag is built, or it is skipped.
 */
#include "skin/skin_factory.h"

#include "controller/engine_interfaces.h"
#include "skin/skin_arg.h"
#include "skin/skin_message.h"

#include <map>
#include <mutex>

namespace vexo {

namespace {

struct MakerTable {
    std::mutex lock;
    std::map<std::wstring, SkinElementMaker> makers;
};

// Created on the first call, so a maker registered during static initialisation of another file
// finds the table ready.
MakerTable& Makers() {
    static MakerTable table;
    return table;
}

bool IsAskedOfOwner(const std::wstring& tag) { return tag == kTagList || tag == kTagVideoView; }
bool IsWindowTag(const std::wstring& tag) { return tag == kTagSubview || tag == kTagContainer; }

bool IsRegistered(const std::wstring& tag) {
    MakerTable& t = Makers();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.makers.count(tag) != 0;
}

}  // namespace

void RegisterSkinElement(const std::wstring& tag, SkinElementMaker make) {
    MakerTable& t = Makers();
    std::lock_guard<std::mutex> guard(t.lock);
    if (make)
        t.makers[tag] = make;
    else
        t.makers.erase(tag);
}

CSkinCtrl* MakeSkinElement(const std::wstring& tag) {
    // The maker is copied out and called after the lock is released, because std::mutex is not
    // recursive and a maker that used the table would block itself.
    SkinElementMaker make = nullptr;
    {
        MakerTable& t = Makers();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.makers.find(tag);
        if (it != t.makers.end()) make = it->second;
    }
    return make ? make() : nullptr;
}

ISkin* AskOwnerForElement(IVexoCallBack* owner, const std::wstring& id) {
    if (!owner) return nullptr;
    // The owner gets a pointer into id, good only while the caller's string lives.
    return PointerFromArg<ISkin>(owner->OnEngineEvent(kSkinMsgFindElement, ArgFromPointer(id.c_str()), 0));
}

ISkin* BuildSkinElement(CSkinCtrl& parent, CXmlNode& node, IVexoCallBack* owner, bool& owned) {
    owned = false;
    // Comments, processing instructions and text have no tag name.
    const std::wstring tag = node.GetTagName();
    if (tag.empty()) return nullptr;
    const std::wstring id = node.GetAttribute(L"id");

    if (IsWindowTag(tag)) {
        // A skin window: it parses its children with its own callback.
        ISkin* window = AskOwnerForElement(owner, id);
        if (!window) return nullptr;
        AsSkinCtrl(window)->SetOwner(owner);
        window->Parse(node, owner);
        return window;
    }

    if (!IsAskedOfOwner(tag) && !IsRegistered(tag)) return nullptr;  // skipped with its subtree

    ISkin* element = nullptr;
    if (parent.ChildrenBuilt()) {
        // An empty or unknown id finds nothing, so a second Parse adds no new elements.
        element = parent.FindDescendant(id);
    } else if (IsAskedOfOwner(tag)) {
        element = AskOwnerForElement(owner, id);
    } else {
        element = MakeSkinElement(tag);
        owned = element != nullptr;
    }
    if (!element) return nullptr;

    // Set before Parse, so that the element can already send messages while it parses.
    AsSkinCtrl(element)->SetOwner(owner);
    if (element->Parse(node, owner) == 0) {
        // Only what the factory made here is the factory's to delete; a
        // found or supplied element stays where it is.
        if (owned) {
            element->Unload();
            element->Destroy();
        }
        owned = false;
        return nullptr;
    }
    return element;
}

}  // namespace vexo
