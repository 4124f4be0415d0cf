/*
 * Picks the control's <object> out of the scanned page elements, and cuts script blocks of a given
 * type out of the raw HTML. FindControlElement matches by class id or MIME type and lets Describe
 * copy out the name, size and params. FindScriptBlocks walks the text itself, with ReadAttributes
 * to learn a block's type and LineAt to tie its body to a page line. The results own their
 * strings, so they outlive the page text.
 */
#include "tools/controlhost/control_page.h"

#include "tools/pagehost/html_entities.h"
#include "tools/pagehost/plugin_element.h"

#include <objbase.h>

namespace vexo::controlhost {

using pagehost::EqualsNoCase;

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The bound is written as a sum because text.size() - needle.size() would wrap around for a needle
// longer than the text.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
    for (size_t i = from; i + needle.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

int LineAt(std::string_view html, size_t pos) {
    int line = 1;
    for (size_t i = 0; i < pos && i < html.size(); ++i)
        if (html[i] == '\n') ++line;
    return line;
}

// Reads the attributes of the tag whose name ends at html[pos], up to its
// '>'; returns the position just past it (or the end of the text) and the
// decoded value of `wanted`, when present.
size_t ReadAttributes(std::string_view html, size_t pos, std::string_view wanted, std::optional<std::string>* value) {
    size_t i = pos;
    // One turn reads one attribute. A slash between attributes is skipped like a blank, so "/>"
    // ends the tag at its ">".
    for (;;) {
        while (i < html.size() && (IsSpace(html[i]) || html[i] == '/')) ++i;
        if (i >= html.size()) return i;
        if (html[i] == '>') return i + 1;
        size_t nameStart = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        // Stepping over it keeps the loop moving; otherwise the same character would be met again
        // forever.
        if (i == nameStart) {  // a stray "="
            ++i;
            continue;
        }
        std::string_view name = html.substr(nameStart, i - nameStart);
        size_t afterName = i;
        while (i < html.size() && IsSpace(html[i])) ++i;
        std::string text;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && IsSpace(html[i])) ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                size_t end = html.find(html[i], i + 1);
                // A value whose closing quote is missing takes the rest of the text, and the next
                // turn then returns at the end.
                if (end == std::string_view::npos) end = html.size();
                text = pagehost::DecodeEntities(html.substr(i + 1, end - i - 1));
                i = end < html.size() ? end + 1 : end;
            } else {
                // An unquoted value ends at a blank or ">", but not at a slash, so
                // type=text/x-controlhost is read whole.
                size_t start = i;
                while (i < html.size() && !IsSpace(html[i]) && html[i] != '>') ++i;
                text = pagehost::DecodeEntities(html.substr(start, i - start));
            }
        } else {
            // An attribute without "=" has an empty value, and scanning resumes right after its
            // name.
            i = afterName;
        }
        if (!*value && EqualsNoCase(name, wanted)) *value = text;  // the first of a repeated name counts
    }
}

// An empty id counts as missing and falls back to name; a missing width or height gets the page
// host's default.
ControlElement Describe(const pagehost::PageElement& element) {
    ControlElement out;
    const std::string* id = element.Find("id");
    const std::string* name = element.Find("name");
    if (id && !id->empty())
        out.name = *id;
    else if (name)
        out.name = *name;
    out.width = pagehost::ElementDimension(element.Find("width"), pagehost::kDefaultElementWidth);
    out.height = pagehost::ElementDimension(element.Find("height"), pagehost::kDefaultElementHeight);
    out.params = element.params;
    return out;
}

}  // namespace

std::string ClassIdText(const GUID& classId) {
    wchar_t text[40] = {};
    // The length includes the terminating null: 39 for a class id, of which the loop copies 38.
    // The text is plain ASCII, so narrowing a character loses nothing.
    int length = ::StringFromGUID2(classId, text, 40);
    std::string out;
    for (int i = 0; i + 1 < length; ++i) out += static_cast<char>(text[i]);
    return out;
}

bool NamesClass(std::string_view classidAttribute, const GUID& classId) {
    std::string_view text = Trim(classidAttribute);
    constexpr std::string_view kScheme = "clsid:";
    if (text.size() < kScheme.size() || !EqualsNoCase(text.substr(0, kScheme.size()), kScheme)) return false;
    text = Trim(text.substr(kScheme.size()));
    // Both braces must be there to be removed; an id with just one keeps it and fails the
    // comparison below.
    if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
    std::string braced = ClassIdText(classId);
    return EqualsNoCase(text, std::string_view(braced).substr(1, braced.size() - 2));
}

std::optional<ControlElement> FindControlElement(const pagehost::Page& page, const GUID& classId,
                                                 std::string_view mimeType) {
    for (const pagehost::PageElement& element : page.elements) {
        // The comparison is case-sensitive, so it relies on the scanner giving tag names in lower
        // case.
        if (element.tag != "object") continue;
        const std::string* classid = element.Find("classid");
        const std::string* type = element.Find("type");
        if ((classid && NamesClass(*classid, classId)) || (type && EqualsNoCase(Trim(*type), mimeType)))
            return Describe(element);
    }
    return std::nullopt;
}

std::vector<pagehost::ScriptBlock> FindScriptBlocks(std::string_view html, std::string_view type) {
    std::vector<pagehost::ScriptBlock> blocks;
    size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.substr(pos, 4) == "<!--") {
            size_t end = html.find("-->", pos + 4);
            // An unclosed comment hides the rest of the page, so the search ends.
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        constexpr std::string_view kOpen = "<script";
        // The character after the name must end it, so "<scripts>" does not open a block.
        bool opensScript = pos + kOpen.size() < html.size() && EqualsNoCase(html.substr(pos, kOpen.size()), kOpen) &&
                           (IsSpace(html[pos + kOpen.size()]) || html[pos + kOpen.size()] == '>' ||
                            html[pos + kOpen.size()] == '/');
        if (!opensScript) {
            ++pos;
            continue;
        }
        std::optional<std::string> blockType;
        size_t bodyStart = ReadAttributes(html, pos + kOpen.size(), "type", &blockType);
        size_t end = FindNoCase(html, "</script", bodyStart);
        std::string_view body = html.substr(bodyStart, (end == std::string_view::npos ? html.size() : end) - bodyStart);
        if (blockType && EqualsNoCase(Trim(*blockType), type))
            blocks.push_back({std::string(body), LineAt(html, bodyStart)});
        // An unclosed block has been kept with the text up to the end of the page; nothing is left
        // to search.
        if (end == std::string_view::npos) break;
        size_t close = html.find('>', end);
        if (close == std::string_view::npos) break;
        pos = close + 1;
    }
    return blocks;
}

}  // namespace vexo::controlhost
