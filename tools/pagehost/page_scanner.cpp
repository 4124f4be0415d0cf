/*
 * Walks the text from one '<' to the next and collects plug-in elements, their parameters and
 * page-host scripts in a single pass. ScanPage skips comments and declarations itself and hands
 * other candidates to ReadTag, which returns the name, the decoded attributes and the position
 * after the tag. A stack of open objects decides which element a parameter belongs to. Malformed
 * input raises no error: a construct that is never closed runs to the end of the text.
 */
#include "tools/pagehost/page_scanner.h"

#include "tools/pagehost/html_entities.h"

namespace vexo::pagehost {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':';
}

char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The position of `needle` at or after `from`, letter case ignored; npos when absent.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
    if (needle.empty()) return from;
    // Adding the needle's size to i, rather than subtracting it from the text's size, keeps a
    // needle longer than the text from wrapping the unsigned bound.
    for (size_t i = from; i + needle.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

struct Tag {
    std::string name;  // lower case
    std::vector<Attribute> attributes;
    bool closing = false;
};

// Reads the tag that starts at html[pos] == '<'. On success `pos` is just
// past its '>' (or the end of the text when the tag is cut short).
bool ReadTag(std::string_view html, size_t& pos, Tag* tag) {
    // The scan moves its own index, and pos is written only on success, so after a false return
    // the caller still stands on the '<'.
    size_t i = pos + 1;
    if (i < html.size() && html[i] == '/') {
        tag->closing = true;
        ++i;
    }
    size_t nameStart = i;
    // A tag name starts with a letter: "<3" or "< b" is text.
    if (i >= html.size() || !((html[i] >= 'a' && html[i] <= 'z') || (html[i] >= 'A' && html[i] <= 'Z'))) return false;
    while (i < html.size() && IsNameChar(html[i])) ++i;
    tag->name = LowerAscii(html.substr(nameStart, i - nameStart));
    for (;;) {
        while (i < html.size() && (IsSpace(html[i]) || html[i] == '/')) ++i;
        if (i >= html.size()) break;
        if (html[i] == '>') {
            ++i;
            break;
        }
        size_t attrStart = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        // Spaces, '/' and '>' were dealt with above, so only '=' can leave the name empty. Without
        // the step forward the loop would stay on it forever.
        if (i == attrStart) {  // a stray "=": skip it
            ++i;
            continue;
        }
        Attribute attribute;
        attribute.name = std::string(html.substr(attrStart, i - attrStart));
        size_t afterName = i;
        while (i < html.size() && IsSpace(html[i])) ++i;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && IsSpace(html[i])) ++i;
            size_t valueStart = i;
            // A quoted value may hold spaces and '>'. An unquoted one ends at either but keeps
            // '/', so src=a/b.swf stays whole.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char quote = html[i];
                size_t end = html.find(quote, i + 1);
                // A quote that is never closed takes the rest of the text as the value, and the
                // tag ends there.
                if (end == std::string_view::npos) end = html.size();
                attribute.value = DecodeEntities(html.substr(i + 1, end - i - 1));
                i = end < html.size() ? end + 1 : end;
            } else {
                while (i < html.size() && !IsSpace(html[i]) && html[i] != '>') ++i;
                attribute.value = DecodeEntities(html.substr(valueStart, i - valueStart));
            }
        } else {
            // The spaces were passed only to look for '='. In "hidden width=5" the index returns
            // to just after "hidden", and the next round starts on "width".
            i = afterName;  // a bare attribute
        }
        // The first value of a repeated name wins, in any letter case: for width=5 WIDTH=9 only
        // the 5 is kept.
        bool repeated = false;
        for (const Attribute& earlier : tag->attributes)
            if (EqualsNoCase(earlier.name, attribute.name)) repeated = true;
        if (!repeated) tag->attributes.push_back(std::move(attribute));
    }
    pos = i;
    return true;
}

const std::string* FindIn(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
        if (EqualsNoCase(a.name, name)) return &a.value;
    return nullptr;
}

// The 1-based line of html[pos].
int LineAt(std::string_view html, size_t pos) {
    int line = 1;
    for (size_t i = 0; i < pos && i < html.size(); ++i)
        if (html[i] == '\n') ++line;
    return line;
}

// Elements whose bodies are raw text, never tags.
bool IsRawTextElement(const std::string& name) { return name == "script" || name == "style" || name == "textarea"; }

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = LowerChar(c);
    return out;
}

const std::string* PageElement::Find(std::string_view name) const { return FindIn(attributes, name); }

Page ScanPage(std::string_view html) {
    Page page;
    // Indices rather than pointers, since adding to page.elements may move the elements already
    // there.
    std::vector<size_t> openObjects;  // indices into page.elements
    size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        // Comments are tested before the general "<!" case, which would stop at the first '>'
        // inside the comment. Near the end of the text substr returns a shorter piece, so the
        // comparison simply fails.
        if (html.substr(pos, 4) == "<!--") {
            size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (html.substr(pos, 2) == "<!" || html.substr(pos, 2) == "<?") {
            size_t end = html.find('>', pos);
            pos = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        Tag tag;
        size_t next = pos;
        if (!ReadTag(html, next, &tag)) {
            // This '<' is plain text. Stepping over it is what keeps find from returning the same
            // position again.
            ++pos;
            continue;
        }
        pos = next;
        if (tag.closing) {
            // A closing tag with no open object is ignored, so a stray one cannot empty the stack
            // twice.
            if (tag.name == "object" && !openObjects.empty()) openObjects.pop_back();
            continue;
        }
        if (tag.name == "embed" || tag.name == "object") {
            PageElement element;
            element.tag = tag.name;
            element.attributes = std::move(tag.attributes);
            page.elements.push_back(std::move(element));
            if (tag.name == "object") openObjects.push_back(page.elements.size() - 1);
        } else if (tag.name == "param") {
            const std::string* name = FindIn(tag.attributes, "name");
            // The parameter goes to the innermost open object. Outside any object, or without a
            // name, it is dropped; a missing value becomes an empty string.
            if (!openObjects.empty() && name && !name->empty()) {
                const std::string* value = FindIn(tag.attributes, "value");
                page.elements[openObjects.back()].params.push_back({*name, value ? *value : std::string()});
            }
        } else if (IsRawTextElement(tag.name)) {
            // The body starts at pos, just past the opening tag, and runs to the matching end tag
            // in any letter case. A '<' inside it, as in "a<b", is therefore never read as a tag.
            size_t end = FindNoCase(html, "</" + tag.name, pos);
            std::string_view body = html.substr(pos, (end == std::string_view::npos ? html.size() : end) - pos);
            const std::string* type = FindIn(tag.attributes, "type");
            if (tag.name == "script" && type && EqualsNoCase(Trim(*type), kPageHostScriptType))
                page.scripts.push_back({std::string(body), LineAt(html, pos)});
            // With no end tag the body has already taken the rest of the text, so nothing is left
            // to scan.
            if (end == std::string_view::npos) break;
            size_t close = html.find('>', end);
            pos = close == std::string_view::npos ? html.size() : close + 1;
        }
    }
    return page;
}

}  // namespace vexo::pagehost
