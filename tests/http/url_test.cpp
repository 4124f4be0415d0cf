/*
 * Checks how an http address is split into host, port and request target, and how a redirect's
 * location is resolved against the address that answered. Both halves run a table of labelled
 * cases through one test body. The second half builds its base with the parser that the first half
 * checks, so a parser failure can show up in both.
 */
#include "platform/http/url.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using vexo::HttpUrl;

// When `ok` is false the last three fields are not compared, and the table leaves them empty or
// zero.
struct ParseCase {
    const char* label;
    std::string url;
    bool ok;
    std::string host;
    unsigned short port;
    std::string target;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.label; }

class UrlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UrlParse, SplitsOrRefuses) {
    const ParseCase& c = GetParam();
    HttpUrl url;
    // The marker lets a refused parse show whether it wrote to its output before failing.
    url.host = "untouched";
    ASSERT_EQ(vexo::ParseHttpUrl(c.url, &url), c.ok);
    if (!c.ok) {
        EXPECT_EQ(url.host, "untouched") << "a refused address must leave the output alone";
        return;
    }
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.target, c.target);
}

// Accepted rows show the defaults: no port, or an empty one, means 80, and a target without a path
// gains a leading "/", so "?x=1" becomes "/?x=1". Port 65536 is one past the largest 16-bit value.
// The zero-byte row passes length 13: 11 characters of address, the zero and the "x".
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlParse,
    ::testing::Values(
        ParseCase{"HostOnly", "http://example.com", true, "example.com", 80, "/"},
        ParseCase{"PathAndQuery", "http://a.b/c/d?x=1&y=%C4", true, "a.b", 80, "/c/d?x=1&y=%C4"},
        ParseCase{"QueryWithoutPath", "http://a.b?x=1", true, "a.b", 80, "/?x=1"},
        ParseCase{"Port", "http://127.0.0.1:8080/p", true, "127.0.0.1", 8080, "/p"},
        ParseCase{"EmptyPortIsDefault", "http://a.b:/p", true, "a.b", 80, "/p"},
        ParseCase{"SchemeInUpperCase", "HTTP://a.b/", true, "a.b", 80, "/"},
        ParseCase{"FragmentNotSent", "http://a.b/p?q=1#top", true, "a.b", 80, "/p?q=1"},
        ParseCase{"Https", "https://a.b/", false, "", 0, ""},
        ParseCase{"OtherScheme", "ftp://a.b/", false, "", 0, ""},
        ParseCase{"NoScheme", "a.b/c", false, "", 0, ""},
        ParseCase{"EmptyHost", "http:///p", false, "", 0, ""},
        ParseCase{"PortZero", "http://a.b:0/", false, "", 0, ""},
        ParseCase{"PortTooBig", "http://a.b:65536/", false, "", 0, ""},
        ParseCase{"PortNotDigits", "http://a.b:8o/", false, "", 0, ""},
        ParseCase{"UserInfo", "http://user:pw@a.b/", false, "", 0, ""},
        ParseCase{"CrLfInPath", "http://a.b/p\r\nX-Injected: 1", false, "", 0, ""},
        ParseCase{"LfInHost", "http://a.b\n/", false, "", 0, ""},
        ParseCase{"TabInQuery", "http://a.b/?q=\t", false, "", 0, ""},
        ParseCase{"ZeroByte", std::string("http://a.b/\0x", 13), false, "", 0, ""},
        ParseCase{"Del", "http://a.b/\x7F", false, "", 0, ""}));

struct LocationCase {
    const char* label;
    std::string location;
    bool ok;
    std::string host;
    unsigned short port;
    std::string target;
};
void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.label; }

class UrlLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(UrlLocation, ResolvesAgainstTheAnsweringAddress) {
    const LocationCase& c = GetParam();
    HttpUrl base;
    // Port 8000 differs from the default, so a result that kept the base's port can be told from
    // one that fell back to 80.
    ASSERT_TRUE(vexo::ParseHttpUrl("http://base.test:8000/dir/page?old=1", &base));
    HttpUrl next;
    ASSERT_EQ(vexo::ResolveLocation(base, c.location, &next), c.ok);
    // For a refused location just the return value is checked, not what `next` holds.
    if (!c.ok) return;
    EXPECT_EQ(next.host, c.host);
    EXPECT_EQ(next.port, c.port);
    EXPECT_EQ(next.target, c.target);
}

// A relative path replaces what follows the last slash of the base path: "/dir/page" with "next"
// gives "/dir/next". "../up/./here" starts from "/dir/", climbs to "/" and ends as "/up/here";
// surplus ".." steps stop at the root. A location with only a query keeps "/dir/page" and replaces
// "old=1". One that names a host takes its own port, or 80, not the base's 8000.
INSTANTIATE_TEST_SUITE_P(
    Locations, UrlLocation,
    ::testing::Values(
        LocationCase{"Absolute", "http://other.test/x", true, "other.test", 80, "/x"},
        LocationCase{"SchemeRelative", "//other.test:81/x", true, "other.test", 81, "/x"},
        LocationCase{"AbsolutePath", "/top?q=2", true, "base.test", 8000, "/top?q=2"},
        LocationCase{"RelativePath", "next", true, "base.test", 8000, "/dir/next"},
        LocationCase{"DotSegments", "../up/./here", true, "base.test", 8000, "/up/here"},
        LocationCase{"TooManyDotDots", "../../../x", true, "base.test", 8000, "/x"},
        LocationCase{"QueryOnly", "?new=2", true, "base.test", 8000, "/dir/page?new=2"},
        LocationCase{"Https", "https://other.test/", false, "", 0, ""},
        LocationCase{"Mail", "mailto:a@b.c", false, "", 0, ""},
        LocationCase{"Empty", "", false, "", 0, ""},
        LocationCase{"CrLf", "/x\r\nSet-Cookie: a=b", false, "", 0, ""}));

}  // namespace
