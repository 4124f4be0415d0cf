// The page host's command line, and the file:/// address a page gets when
// no address is given.
#include "tools/pagehost/host_options.h"

#include <gtest/gtest.h>

using namespace vexo::pagehost;

namespace {

// Feeds whole argument lists to ParseHostOptions and compares either the filled HostOptions or the
// exact error text, then checks the addresses FileUrl makes of Windows paths. The lists hold just
// the arguments, without a program name. A parse writes its values into the caller's HostOptions
// and its message into the caller's string, so the first test can reuse one object to see what a
// second parse leaves behind.
TEST(HostOptions, ReadEveryOption) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(ParseHostOptions({L"page.html", L"--script", L"s.txt", L"--plugin", L"p.dll", L"--page-url",
                                  L"http://127.0.0.1/\x4E2D", L"--frames", L"3", L"--registry-root", L"Software\\T",
                                  L"--expect-no-leaks", L"--timestamps", L"--stall-probe"},
                                 &o, &error))
        << error;
    EXPECT_EQ(o.page, L"page.html");
    EXPECT_EQ(o.script, L"s.txt");
    EXPECT_EQ(o.plugin, L"p.dll");
    // The wide character 4E2D arrives as its three UTF-8 bytes E4 B8 AD, not percent-encoded as
    // FileUrl would write it.
    EXPECT_EQ(o.pageUrl, "http://127.0.0.1/\xE4\xB8\xAD");
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.registryRoot, L"Software\\T");
    EXPECT_TRUE(o.expectNoLeaks);
    EXPECT_TRUE(o.timestamps);
    EXPECT_TRUE(o.stallProbe);
    // The same object is parsed into again without being cleared, so options missing from this
    // list must go back to their defaults: frames from 3 to 0, the switches to false and the
    // plug-in path to empty.
    ASSERT_TRUE(ParseHostOptions({L"only.html"}, &o, &error));
    EXPECT_EQ(o.frames, 0);
    EXPECT_FALSE(o.expectNoLeaks);
    EXPECT_FALSE(o.timestamps);
    EXPECT_FALSE(o.stallProbe);
    EXPECT_TRUE(o.plugin.empty());
}

// An option without a page still counts as no page, and an option that comes last has no value to
// take. 17 is just past the top of the range, -1 just below it, and 2x starts with a digit but
// must be refused as a whole.
TEST(HostOptions, RefuseWhatTheyDoNotUnderstand) {
    struct Case {
        std::vector<std::wstring> args;
        const char* error;
    } cases[] = {
        {{}, "no page given"},
        {{L"--expect-no-leaks"}, "no page given"},
        {{L"a.html", L"b.html"}, "one page at a time"},
        {{L"a.html", L"--frobnicate"}, "unknown option --frobnicate"},
        {{L"a.html", L"--plugin"}, "--plugin needs a value"},
        {{L"a.html", L"--frames", L"17"}, "--frames takes a number from 0 to 16"},
        {{L"a.html", L"--frames", L"-1"}, "--frames takes a number from 0 to 16"},
        {{L"a.html", L"--frames", L"2x"}, "--frames takes a number from 0 to 16"},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case keep a message from an earlier case from passing for this
        // one.
        HostOptions o;
        std::string error;
        EXPECT_FALSE(ParseHostOptions(c.args, &o, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// Backslashes become slashes, and a space, # or ? in a file name is percent-encoded, since a bare
// # or ? would end the path part of the address. Other characters are encoded byte by byte from
// UTF-8, so 4E2D gives %E4%B8%AD. A parent step is resolved first: C:\a\..\b\p.html loses both a
// and the dots.
TEST(HostOptions, MakeFileAddressesOfPaths) {
    struct Case {
        const wchar_t* path;
        const char* url;
    } cases[] = {
        {L"C:\\pages\\page.html", "file:///C:/pages/page.html"},
        {L"C:\\my pages\\p#1?.html", "file:///C:/my%20pages/p%231%3F.html"},
        {L"Z:\\\x4E2D.html", "file:///Z:/%E4%B8%AD.html"},
        {L"C:\\a\\..\\b\\p.html", "file:///C:/b/p.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileUrl(c.path), c.url);
}

}  // namespace
