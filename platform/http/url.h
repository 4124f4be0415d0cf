// The parts of an http:// address a request needs, and where a redirect's
// Location points when seen from the address that answered it.
#pragma once

#include <string>

namespace vexo {

struct HttpUrl {
    std::string host;          // as written: for the name lookup and the Host line
    unsigned short port = 80;
    std::string target;        // path and query, at least "/"; never the fragment
};

// True when any byte is a control character (below 0x20, or DEL).
bool HasControlCharacter(const std::string& text);

// False for anything but a well-formed "http://" address (https and every
// other scheme included, as well as user names, bracketed IPv6 hosts and bad
// ports) and for any control character: a CR or LF in the address would
// split the request text and let the address write header lines of its own.
bool ParseHttpUrl(const std::string& url, HttpUrl* out);

// The address a Location value names: an absolute http address, "//host/..."
// in the same scheme, "/path" on the same host and port, "?query" on the same
// path, or a path relative to the directory of `base`.
bool ResolveLocation(const HttpUrl& base, const std::string& location, HttpUrl* out);

}  // namespace vexo
