// A small HTML tag scanner for test pages: the elements a plug-in can live
// in (<embed>, and <object> with its <param> children) and the page-host
// script blocks (<script type="text/x-pagehost">). It reads tags, not a
// document tree: comments and the bodies of other scripts and styles are
// skipped, and anything it does not understand is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexo::pagehost {

// One attribute (or <param>): the name as written, the value with its
// character references decoded. A bare attribute has an empty value.
struct Attribute {
    std::string name;
    std::string value;
};

struct PageElement {
    std::string tag;                    // "embed" or "object", lower case
    std::vector<Attribute> attributes;  // in document order; a repeated name keeps its first value
    std::vector<Attribute> params;      // an <object>'s <param name= value=> children

    // The value of the attribute of that name (any letter case); null when absent.
    const std::string* Find(std::string_view name) const;
};

// The body of a page-host script block, and the page line its body starts
// on, so that script errors name lines of the page.
struct ScriptBlock {
    std::string text;
    int firstLine = 1;
};

struct Page {
    std::vector<PageElement> elements;  // in document order
    std::vector<ScriptBlock> scripts;   // the page-host script blocks
};

// The script type the page host runs; other script blocks are skipped.
constexpr std::string_view kPageHostScriptType = "text/x-pagehost";

Page ScanPage(std::string_view html);

// ASCII-only letter case, as HTML compares tag and attribute names.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view text);

}  // namespace vexo::pagehost
