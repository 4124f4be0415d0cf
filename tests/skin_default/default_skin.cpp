/*
 * Loads the skin's XML and flattens its views into one list that tests can search by id. Load()
 * finds the views, then Collect() walks each one and records every element with its surroundings.
 * WithId() returns pointers into that list, so they last only as long as the DefaultSkin and its
 * unchanged list.
 */
#include "tests/skin_default/default_skin.h"

#include "services/xml/xml_node_list.h"

namespace vexo::test {

namespace {

// Each byte is widened on its own, so the path must be plain ASCII: /a/b becomes Z:\a\b.
std::wstring WindowsPath(const char* unix) {
    std::wstring out = L"Z:";
    for (const char* p = unix; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

}  // namespace

std::wstring DefaultSkinSource() { return WindowsPath(VEXO_DEFAULT_SKIN_SOURCE); }
std::wstring DefaultSkinBuilt() { return WindowsPath(VEXO_DEFAULT_SKIN_BUILD); }
std::wstring SkingenProgram() { return WindowsPath(VEXO_SKINGEN_PROGRAM); }

std::vector<CXmlNode> ChildElements(CXmlNode& node) {
    std::vector<CXmlNode> out;
    CXmlNodeList list;
    if (!node.GetChildNodes(list)) return out;
    for (int32_t i = 0; i < list.GetLength(); ++i) {
        CXmlNode child;
        if (list.GetItem(i, child) && !child.GetTagName().empty()) out.push_back(child);
    }
    return out;
}

bool DefaultSkin::Load() {
    if (!doc_.Create() || !doc_.Load(DefaultSkinSource() + L"\\skin_insert.xml") ||
        !doc_.GetDocumentElement(root_))
        return false;
    CXmlNode views;
    if (!root_.SelectSingleNode(L"views", views)) return false;
    views_ = ChildElements(views);
    for (CXmlNode& view : views_) Collect(view, view.GetAttribute(L"id"), L"");
    return true;
}

// An element is stored before its children, which keeps document order.
void DefaultSkin::Collect(CXmlNode& parent, const std::wstring& view, const std::wstring& window) {
    const std::wstring parentTag = parent.GetTagName();
    for (CXmlNode& child : ChildElements(parent)) {
        SkinElement e{child.GetTagName(), child.GetAttribute(L"id"), view, window, parentTag, child};
        elements_.push_back(e);
        // A subview is itself recorded under the outer window; only what lies inside it gets its
        // id as window.
        Collect(child, view, e.tag == L"subview" ? e.id : window);
    }
}

std::vector<const SkinElement*> DefaultSkin::WithId(const std::wstring& id) const {
    std::vector<const SkinElement*> out;
    for (const SkinElement& e : elements_)
        if (e.id == id) out.push_back(&e);
    return out;
}

CXmlNode DefaultSkin::View(const std::wstring& id) {
    for (CXmlNode& view : views_)
        if (view.GetAttribute(L"id") == id) return view;
    return CXmlNode();
}

}  // namespace vexo::test
