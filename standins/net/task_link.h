// The links AddTask takes, taken apart into what a task needs: the task
// hash, where the bytes come from, the file name and (when the link says)
// the size.
#pragma once

#include <string>

namespace vexo::net {

enum class LinkSource {
    Seeds,  // "vexo://": by hash from the configured seed servers
    Http,   // "http://" and "vxhtp://": the address itself, by byte ranges
};

struct TaskLink {
    LinkSource source = LinkSource::Seeds;
    std::string hash;             // 40 lower-case hex digits
    std::wstring name;            // file name for the downloads folder
    unsigned long long size = 0;  // 0: not given
    std::string url;              // LinkSource::Http: the address to fetch
};

// False for a malformed or unknown link (the engine answers -13).
//   vexo://<size>|<hash>|<name>|...   size decimal (0: unknown), hash 40 hex
//                                     digits, name not empty; empty fields
//                                     ("||") are skipped, fields after the
//                                     third ignored; text in the ANSI code page
//   http://<host>[:port]/<path>       hash = SHA-1 hex of the address text
//   vxhtp://<host>[:port]/<path>[\<name>][|]
//                                     our plain form of the product's http
//                                     link: the same as http://<...>; a name
//                                     after a backslash names the file
bool ParseTaskLink(const std::string& link, TaskLink* out);

// A text usable as a file name: characters Windows forbids become "_"; an
// empty or dot-only name becomes "download".
std::wstring CleanFileName(const std::wstring& name);

// Whether `text` is a plausible task hash: exactly 40 characters of
// letters and digits.
bool IsTaskHashText(const std::string& text);

}  // namespace vexo::net
