// The committed default skin as its tests read it: where it lies (in the
// source tree and laid out in the build), the parsed file, and every element
// of every view in document order with the view, window and parent it sits in.
#pragma once

#include "services/xml/xml_doc.h"

#include <string>
#include <vector>

namespace vexo::test {

// Windows paths without a trailing backslash.
std::wstring DefaultSkinSource();  // the skin folder in the source tree
std::wstring DefaultSkinBuilt();   // where the build lays it out: logo.png, and Common\ as the skin folder
std::wstring SkingenProgram();     // the generator of the skin's images

struct SkinElement {
    std::wstring tag;
    std::wstring id;
    std::wstring view;       // "id" of its view; empty for the player's own view
    std::wstring window;     // id of the nearest enclosing "subview"; empty: the view itself
    std::wstring parentTag;  // tag of the enclosing element (the view's tag at the top)
    CXmlNode node;
};

class DefaultSkin {
public:
    // Parses skin_insert.xml of the source skin folder.
    bool Load();

    CXmlNode& Root() { return root_; }
    std::vector<CXmlNode>& Views() { return views_; }
    const std::vector<SkinElement>& Elements() const { return elements_; }
    std::vector<const SkinElement*> WithId(const std::wstring& id) const;
    // The view with that id; an empty node when there is none.
    CXmlNode View(const std::wstring& id);

private:
    void Collect(CXmlNode& parent, const std::wstring& view, const std::wstring& window);

    CXmlDoc doc_;
    CXmlNode root_;
    std::vector<CXmlNode> views_;
    std::vector<SkinElement> elements_;
};

// Element children of a node (comments and text left out), in order.
std::vector<CXmlNode> ChildElements(CXmlNode& node);

}  // namespace vexo::test
