/*
 * Turns http address text into host, port and request target, and makes redirect locations
 * absolute. ParseHttpUrl fills a local HttpUrl and copies it out only on success, so a refused
 * address leaves the caller's struct untouched. ResolveLocation uses the same parser to tell an
 * absolute location from a path on the base server.
 */
#include "standins/net/http_url.h"

#include <cctype>

namespace vexo::net {

bool ParseHttpUrl(const std::string& url, HttpUrl* out) {
    static const char kScheme[] = "http://";
    if (url.size() < 8) return false;
    for (size_t i = 0; i < 7; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    size_t hostStart = 7;
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    std::string authority = url.substr(hostStart, hostEnd - hostStart);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;

    HttpUrl parsed;
    size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
        std::string digits = authority.substr(colon + 1);
        // At most five digits keep the sum far from overflow: 99999 still fits and is then refused
        // by the 65535 limit.
        if (digits.empty() || digits.size() > 5) return false;
        unsigned long port = 0;
        for (char c : digits) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            port = port * 10 + static_cast<unsigned long>(c - '0');
        }
        if (port == 0 || port > 65535) return false;
        parsed.port = static_cast<unsigned short>(port);
        authority.resize(colon);
    }
    if (authority.empty()) return false;
    // The split was at the last colon, so a colon still left here means the authority had several,
    // as in ::1.
    for (char c : authority)
        if (std::isspace(static_cast<unsigned char>(c)) || c == ':') return false;
    parsed.host = authority;

    std::string rest = url.substr(hostEnd);
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    if (rest.empty()) rest = "/";
    // A query straight after the host still needs a path: "?x=1" becomes "/?x=1".
    if (rest[0] == '?') rest = "/" + rest;
    for (char c : rest)
        if (static_cast<unsigned char>(c) <= ' ') return false;  // would break the request line
    parsed.target = rest;
    *out = parsed;
    return true;
}

std::string ResolveLocation(const HttpUrl& base, const std::string& location) {
    HttpUrl absolute;
    if (ParseHttpUrl(location, &absolute)) return location;
    // Two leading slashes would name another host rather than a path on this server.
    if (location.empty() || location[0] != '/' || (location.size() > 1 && location[1] == '/'))
        return {};
    return "http://" + base.host + ":" + std::to_string(base.port) + location;
}

}  // namespace vexo::net
