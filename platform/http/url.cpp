#include "platform/http/url.h"

#include <cctype>

namespace vexo {

namespace {

// Only `text` is folded, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string WithoutFragment(const std::string& text) {
    return text.substr(0, text.find('#'));
}

bool ParsePort(const std::string& digits, unsigned short* port) {
    if (digits.empty()) return true;  // "host:" means the default port
    // Five digits keep the value at 99999 or less, so it cannot overflow before the range check;
    // "00080" gives 80, while "000080" is refused for its length.
    if (digits.size() > 5) return false;
    unsigned long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    *port = static_cast<unsigned short>(value);
    return true;
}

// "/a/b/../c/./d" -> "/a/c/d", as a browser resolves a relative reference.
std::string RemoveDotSegments(const std::string& path) {
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('/', i + 1);
        // Segments keep their leading '/', so the path must start with one. "/a/b/.." builds "/a",
        // then "/a/b", is cut back to "/a", and ends as "/a/" because a final dot segment names a
        // directory.
        std::string segment = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? path.size() : end;
        if (segment == "/." || segment == "/..") {
            if (segment == "/..") out.erase(out.empty() ? 0 : out.rfind('/'));
            if (i == path.size()) out += '/';
        } else {
            out += segment;
        }
    }
    return out.empty() ? "/" : out;
}

std::string WithDotSegmentsRemoved(const std::string& target) {
    // Dots in the query are data, so only the part before '?' is simplified: "/a/../b?x=/../c"
    // becomes "/b?x=/../c".
    size_t query = target.find('?');
    return RemoveDotSegments(target.substr(0, query)) +
           (query == std::string::npos ? std::string() : target.substr(query));
}

}  // namespace

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

bool ParseHttpUrl(const std::string& url, HttpUrl* out) {
    static const char kScheme[] = "http://";
    if (HasControlCharacter(url) || !StartsWithNoCase(url, kScheme)) return false;
    std::string rest = WithoutFragment(url.substr(sizeof kScheme - 1));
    // Either mark ends the authority: after the scheme, "h:81?q=/x" gives "h:81" and "?q=/x",
    // which then becomes "/?q=/x".
    size_t end = rest.find_first_of("/?");
    std::string authority = rest.substr(0, end);
    std::string target = end == std::string::npos ? "/" : rest.substr(end);
    if (target[0] == '?') target.insert(0, "/");
    // Credentials and IPv6 literals are not spoken by this client.
    if (authority.find_first_of("@[]") != std::string::npos) return false;

    HttpUrl parsed;
    size_t colon = authority.find(':');
    parsed.host = authority.substr(0, colon);
    if (parsed.host.empty()) return false;
    if (colon != std::string::npos && !ParsePort(authority.substr(colon + 1), &parsed.port))
        return false;
    parsed.target = target;
    *out = parsed;
    return true;
}

bool ResolveLocation(const HttpUrl& base, const std::string& location, HttpUrl* out) {
    if (location.empty() || HasControlCharacter(location)) return false;
    // A scheme is letters (and a few marks) before the first ':', with no '/'
    // or '?' ahead of it.
    size_t colon = location.find(':');
    // A ':' behind one of these marks belongs to no scheme: "/go?t=1:2" stays a path.
    size_t slash = location.find_first_of("/?#");
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash))
        return ParseHttpUrl(location, out);
    if (location.compare(0, 2, "//") == 0) return ParseHttpUrl("http:" + location, out);

    std::string reference = WithoutFragment(location);
    HttpUrl resolved = base;
    if (reference.empty()) {
        // "#fragment" alone: the same resource.
    } else if (reference[0] == '/') {
        resolved.target = WithDotSegmentsRemoved(reference);
    } else {
        std::string path = base.target.substr(0, base.target.find('?'));
        if (reference[0] == '?') {
            resolved.target = path + reference;
        } else {
            // The directory is taken from the path without its query: base "/a/b?x=/y" with "../c"
            // gives "/a/../c", hence "/c".
            resolved.target = WithDotSegmentsRemoved(path.substr(0, path.rfind('/') + 1) + reference);
        }
    }
    *out = resolved;
    return true;
}

}  // namespace vexo
