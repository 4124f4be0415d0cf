/*
 * Turns scanned page elements into the descriptions plug-in instances are made from.
 * FindPluginElements filters by tag and type, Describe gathers arguments, name and size for each
 * match, and ElementDimension turns size text into pixels or a fallback.
 */
#include "tools/pagehost/plugin_element.h"

namespace vexo::pagehost {

namespace {

constexpr int kLargestDimension = 4096;

bool HasType(const PageElement& element, std::string_view mimeType) {
    const std::string* type = element.Find("type");
    return type && EqualsNoCase(*type, mimeType);
}

PluginElement Describe(const PageElement& element) {
    PluginElement out;
    out.tag = element.tag;
    out.arguments = element.attributes;
    // Attributes and parameters are joined without merging, so a name used in both appears twice,
    // the attribute first.
    out.arguments.insert(out.arguments.end(), element.params.begin(), element.params.end());
    const std::string* id = element.Find("id");
    const std::string* name = element.Find("name");
    if (id && !id->empty())
        out.name = *id;
    else if (name)
        out.name = *name;
    out.width = ElementDimension(element.Find("width"), kDefaultElementWidth);
    out.height = ElementDimension(element.Find("height"), kDefaultElementHeight);
    return out;
}

}  // namespace

int ElementDimension(const std::string* value, int fallback) {
    if (!value) return fallback;
    size_t i = 0;
    while (i < value->size() && ((*value)[i] == ' ' || (*value)[i] == '\t')) ++i;
    long number = 0;
    size_t digits = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i, ++digits) {
        number = number * 10 + ((*value)[i] - '0');
        // Capping after every digit keeps long input from overflowing: "99999" reaches 9999, is
        // cut to 4096, then 40969 is cut to 4096 again.
        if (number > kLargestDimension) number = kLargestDimension;
    }
    std::string rest = LowerAscii(value->substr(i));
    // "640PX" gives 640; "50%", "640.5", "0" and "px" give the fallback.
    if (digits == 0 || number == 0 || !(rest.empty() || rest == "px")) return fallback;
    return static_cast<int>(number);
}

std::vector<PluginElement> FindPluginElements(const Page& page, std::string_view mimeType) {
    std::vector<PluginElement> found;
    // The tag loop is the outer one, so embeds come first wherever they stand. An embed nested in
    // a matching object yields two entries.
    for (const char* tag : {"embed", "object"})
        for (const PageElement& element : page.elements)
            if (element.tag == tag && HasType(element, mimeType)) found.push_back(Describe(element));
    return found;
}

std::optional<PluginElement> FindPluginElement(const Page& page, std::string_view mimeType) {
    std::vector<PluginElement> found = FindPluginElements(page, mimeType);
    if (found.empty()) return std::nullopt;
    return found.front();
}

}  // namespace vexo::pagehost
