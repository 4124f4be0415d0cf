// The skin file as the mock-ups see it: the element tree of one view with
// every element's rectangle, laid out by the toolkit's own layout rule for a
// given window size (absolute coordinates in the mock picture).
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "services/xml/xml_doc.h"
#include "skin/skin_rect.h"

#include <map>
#include <string>
#include <vector>

namespace vexo::skingen {

struct MockNode {
    std::wstring tag;
    std::wstring id;
    CXmlNode xml;
    SkinRect rect;  // absolute
    std::vector<MockNode> children;
};

class MockSkin {
public:
    // Reads skinDir\skin_insert.xml; false when it cannot be read.
    bool Load(const std::wstring& skinDir);

    // The view with that id ("" for the player's own), laid out in a
    // width × height window at (x, y). `grow` adds pixels to the height of
    // the elements named, upwards (what the player does to the control bar
    // when it turns big).
    bool Build(const std::wstring& viewId, int x, int y, int width, int height,
               const std::map<std::wstring, int>& grow, MockNode* root);

    // The style element a text names, or an empty node.
    CXmlNode Style(const std::wstring& name);
    // Image relative to the skin folder, loaded once.
    Gdiplus::GpBitmap* Image(const std::wstring& path);

private:
    void BuildChildren(MockNode& parent, int parentX, int parentY, int parentW, int parentH,
                       const std::map<std::wstring, int>& grow);

    std::wstring skinDir_;
    CXmlDoc doc_;
    CXmlNode root_;
    std::map<std::wstring, GdipBitmap> images_;
};

}  // namespace vexo::skingen
