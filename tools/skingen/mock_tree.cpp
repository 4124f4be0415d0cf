/*
 * Reads skin_insert.xml and turns one of its views into a tree of nodes with absolute pixel
 * rectangles. Load has to succeed first; Build then finds the view by id, and BuildChildren
 * descends from parent to child, since each child's layout depends on the size its parent ended up
 * with. Picture sizes can depend on their files, so images are loaded during layout and kept in a
 * cache that also serves the painter.
 */
#include "tools/skingen/mock_tree.h"

#include "tools/skingen/png_file.h"

#include "services/xml/xml_node_list.h"
#include "skin/skin_layout.h"

#include <cmath>

namespace vexo::skingen {

namespace {

// What the element's own parsing makes of its layout attributes: a size
// that is not given is the parent's, except for a picture, whose missing
// size is its image's unless it is stretched or tiled that way.
SkinLayoutSpec SpecOf(CXmlNode& node, bool picture, Gdiplus::GpBitmap* image) {
    SkinLayoutSpec layoutRule;
    layoutRule.x = static_cast<float>(node.GetAttributeFloat(L"x", 0));
    layoutRule.y = static_cast<float>(node.GetAttributeFloat(L"y", 0));
    layoutRule.width = static_cast<float>(node.GetAttributeFloat(L"width", 0));
    layoutRule.height = static_cast<float>(node.GetAttributeFloat(L"height", 0));
    layoutRule.alignment = HorizontalAlignmentOf(node.GetAttribute(L"horizontal")) |
                     VerticalAlignmentOf(node.GetAttribute(L"vertical"));
    // A size of 1.0 stands for the parent's full extent, the default for everything but pictures.
    if (!picture) {
        if (std::fabs(layoutRule.width) < 0.000001f) layoutRule.width = 1.0f;
        if (std::fabs(layoutRule.height) < 0.000001f) layoutRule.height = 1.0f;
        return layoutRule;
    }
    ImageSize size = GetImageSize(image);
    if (layoutRule.width == 0)
        layoutRule.width = (layoutRule.alignment & (kAlignHStretch | kAlignHTiled)) ? 1.0f : static_cast<float>(size.width);
    if (layoutRule.height == 0)
        layoutRule.height = (layoutRule.alignment & (kAlignVStretch | kAlignVTiled)) ? 1.0f : static_cast<float>(size.height);
    return layoutRule;
}

}  // namespace

// Stops at the first step that fails. The folder is stored first because Image resolves its paths
// against it.
bool MockSkin::Load(const std::wstring& skinDir) {
    skinDir_ = skinDir;
    return doc_.Create() && doc_.Load(skinDir + L"\\skin_insert.xml") && doc_.GetDocumentElement(root_);
}

// Returns an empty node when the name is empty or not found under the template element; painters
// test for that before drawing captions.
CXmlNode MockSkin::Style(const std::wstring& name) {
    CXmlNode templ, style;
    if (!name.empty() && root_.SelectSingleNode(L"template", templ)) templ.SelectSingleNode(name, style);
    return style;
}

Gdiplus::GpBitmap* MockSkin::Image(const std::wstring& path) {
    if (path.empty()) return nullptr;
    auto it = images_.find(path);
    // A failed load is cached as an empty handle too, so a missing file is tried once and yields
    // null from then on. The cache owns the bitmaps, and the returned pointer is only borrowed.
    if (it == images_.end()) it = images_.emplace(path, LoadPng(skinDir_ + L"\\" + path)).first;
    return it->second.get();
}

// The first view with the given id wins, and its rectangle comes from the arguments, not from its
// own attributes. When none matches, the result is false and root is left untouched.
bool MockSkin::Build(const std::wstring& viewId, int x, int y, int width, int height,
                     const std::map<std::wstring, int>& grow, MockNode* root) {
    CXmlNode views;
    CXmlNodeList list;
    if (!root_.SelectSingleNode(L"views", views) || !views.GetChildNodes(list)) return false;
    for (int32_t i = 0; i < list.GetLength(); ++i) {
        CXmlNode view;
        if (!list.GetItem(i, view) || view.GetTagName().empty() || view.GetAttribute(L"id") != viewId) continue;
        root->tag = view.GetTagName();
        root->id = viewId;
        root->xml = view;
        root->rect = {x, y, width, height};
        // Lets the caller build into a node that was used before without keeping its old children.
        root->children.clear();
        BuildChildren(*root, x, y, width, height, grow);
        return true;
    }
    return false;
}

void MockSkin::BuildChildren(MockNode& parent, int parentX, int parentY, int parentW, int parentH,
                             const std::map<std::wstring, int>& grow) {
    CXmlNodeList list;
    if (!parent.xml.GetChildNodes(list)) return;
    for (int32_t i = 0; i < list.GetLength(); ++i) {
        MockNode child;
        if (!list.GetItem(i, child.xml)) continue;
        child.tag = child.xml.GetTagName();
        if (child.tag.empty()) continue;  // comments
        child.id = child.xml.GetAttribute(L"id");
        const bool picture = child.tag == L"pic";
        // Only a picture needs its image here, because only its missing size is taken from the
        // file.
        SkinLayoutSpec layoutRule = SpecOf(child.xml, picture, picture ? Image(child.xml.GetAttribute(L"image")) : nullptr);
        SkinRect r = ComputeLayout(layoutRule, parentW, parentH);
        auto extra = grow.find(child.id);
        if (extra != grow.end()) {
            // Grows the node upwards with its bottom edge fixed: top 100 and height 4 with a
            // growth of 8 become 92 and 12, still ending at 104. This comes before the descent, so
            // the children are laid out in the enlarged box.
            r.top -= extra->second;
            r.height += extra->second;
        }
        // ComputeLayout works relative to the parent, so the parent's origin is added to give the
        // absolute position the painter expects.
        child.rect = {parentX + r.left, parentY + r.top, r.width, r.height};
        // The volume group places its members as if they were its siblings.
        if (child.tag == L"volumectrls")
            BuildChildren(child, parentX, parentY, parentW, parentH, grow);
        else
            BuildChildren(child, child.rect.left, child.rect.top, r.width, r.height, grow);
        // Moved in only after its own subtree is complete, which avoids copying that subtree.
        parent.children.push_back(std::move(child));
    }
}

}  // namespace vexo::skingen
