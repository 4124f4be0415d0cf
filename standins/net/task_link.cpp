/*
 * Turns link text into a task description: where the data comes from, the hash that identifies the
 * task and a file name fit for Windows. ParseTaskLink picks a parser by prefix; product links
 * carry size, hash and name themselves, while HTTP links get a hash computed from their address.
 * Names from either kind pass through CleanFileName.
 */
#include "standins/net/task_link.h"

#include "platform/text.h"
#include "standins/net/http_url.h"
#include "standins/net/sha1.h"

#include <cctype>
#include <cwchar>
#include <vector>

namespace vexo::net {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    // Only the text is folded, so the prefix must be given in lower case.
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseSize(const std::string& text, unsigned long long* out) {
    // Nineteen digits always fit 64 bits, so the sum below cannot overflow.
    if (text.empty() || text.size() > 19) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    *out = v;
    return true;
}

bool ParseProductLink(const std::string& rest, TaskLink* out) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Reads size, hash and name. Empty fields are skipped, so "|5|hash|a.mp4|" yields the same
    // three as "5|hash|a.mp4"; anything after the third is ignored.
    while (start <= rest.size() && fields.size() < 3) {
        size_t bar = rest.find('|', start);
        if (bar == std::string::npos) bar = rest.size();
        if (bar > start) fields.push_back(rest.substr(start, bar - start));
        start = bar + 1;
    }
    if (fields.size() < 3) return false;
    Sha1Digest digest;
    if (!ParseSize(fields[0], &out->size) || !ParseDigestHex(fields[1], &digest)) return false;
    out->source = LinkSource::Seeds;
    // FindInManifest compares against lower case.
    out->hash = Lower(fields[1]);
    out->name = CleanFileName(ToWide(fields[2]));
    return true;
}

// The file name an address implies: its last path segment without query.
std::wstring NameFromTarget(const std::string& target) {
    // "/a/b.mp4?x=1" gives "b.mp4". Without a query or a slash, npos makes these two lines keep
    // the whole text.
    std::string path = target.substr(0, target.find('?'));
    std::string last = path.substr(path.rfind('/') + 1);
    return CleanFileName(ToWide(last));
}

bool ParseHttpLink(const std::string& url, const std::wstring& givenName, TaskLink* out) {
    HttpUrl parsed;
    if (!ParseHttpUrl(url, &parsed)) return false;
    out->source = LinkSource::Http;
    out->url = url;
    // The hash covers the address text exactly, so a different spelling makes a different task.
    out->hash = Sha1Hex(url.data(), url.size());
    out->name = givenName.empty() ? NameFromTarget(parsed.target) : CleanFileName(givenName);
    return !out->hash.empty();
}

}  // namespace

std::wstring CleanFileName(const std::wstring& name) {
    std::wstring out;
    // "a:b?.mp4" becomes "a_b_.mp4". Windows drops trailing dots and spaces from names, so they
    // are cut next to keep the stored name equal to the one on disk.
    for (wchar_t c : name) out += (c < 32 || std::wcschr(L"\\/:*?\"<>|", c)) ? L'_' : c;
    while (!out.empty() && (out.back() == L' ' || out.back() == L'.')) out.pop_back();
    // Reached for an empty name or one such as "...".
    if (out.empty()) out = L"download";
    return out;
}

// Checks length and character class only; ParseDigestHex is the test for real hex digits.
bool IsTaskHashText(const std::string& text) {
    if (text.size() != 40) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ParseTaskLink(const std::string& link, TaskLink* out) {
    // Parsers may fill some fields before they fail, so the caller's link is replaced only on
    // success.
    TaskLink parsed;
    bool ok = false;
    if (StartsWithNoCase(link, "vexo://")) {
        ok = ParseProductLink(link.substr(7), &parsed);
    } else if (StartsWithNoCase(link, "http://")) {
        ok = ParseHttpLink(link, L"", &parsed);
    } else if (StartsWithNoCase(link, "vxhtp://")) {
        std::string rest = link.substr(8);
        while (!rest.empty() && rest.back() == '|') rest.pop_back();
        std::wstring name;
        // The last backslash parts address and name: "host/a.mp4\clip.mp4" gives address
        // "host/a.mp4" and name "clip.mp4".
        size_t backslash = rest.rfind('\\');
        if (backslash != std::string::npos) {
            name = ToWide(rest.substr(backslash + 1));
            rest.resize(backslash);
        }
        // The name is left out of the address, so this form gets the same hash as the plain HTTP
        // link.
        ok = ParseHttpLink("http://" + rest, name, &parsed);
    }
    if (ok) *out = std::move(parsed);
    return ok;
}

}  // namespace vexo::net
