// An http:// address taken apart: host, port and the request target.
#pragma once

#include <string>

namespace vexo::net {

struct HttpUrl {
    std::string host;  // as written, without the port
    unsigned short port = 80;
    std::string target = "/";  // path and query, never empty
};

// Parses "http://host[:port][/path][?query]" (the scheme in any case, no user
// part, no fragment kept). False for anything else.
bool ParseHttpUrl(const std::string& url, HttpUrl* out);

// `location` (absolute, or a path on the same server) as an absolute address
// relative to `base`; empty when it cannot be followed.
std::string ResolveLocation(const HttpUrl& base, const std::string& location);

}  // namespace vexo::net
