// The page element a plug-in instance is made for, as a browser sees it: the
// arguments it hands to NPP_New, the element's script name and its size.
#pragma once

#include "tools/pagehost/page_scanner.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::pagehost {

// The MIME type the player registers for.
constexpr std::string_view kPluginMimeType = "application/vexo-plugin";

// What an element without width or height gets (the HTML default for embedded content).
constexpr int kDefaultElementWidth = 300;
constexpr int kDefaultElementHeight = 150;

struct PluginElement {
    std::string tag;                   // "embed" or "object"
    std::vector<Attribute> arguments;  // NPP_New's names and values, in order
    std::string name;                  // the script name: "id", else "name"; may be empty
    int width = kDefaultElementWidth;
    int height = kDefaultElementHeight;
};

// Every <embed> whose type is `mimeType` (letter case ignored) in page
// order, then every such <object>, whose attributes are followed by its
// <param> children. Names stay as the page wrote them.
std::vector<PluginElement> FindPluginElements(const Page& page, std::string_view mimeType);

// The first of those: the first such <embed>, failing that the first <object>.
std::optional<PluginElement> FindPluginElement(const Page& page, std::string_view mimeType);

// A width or height attribute: leading digits ("640", "640px"); anything
// else (a percentage, nothing) gives `fallback`. Limited to 1..4096.
int ElementDimension(const std::string* value, int fallback);

}  // namespace vexo::pagehost
