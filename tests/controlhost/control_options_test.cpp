// The control host's command line.
#include "tools/controlhost/control_options.h"

#include <gtest/gtest.h>

using namespace vexo::controlhost;

namespace {

// The bare argument is the page. --script, --registry-root and --page-url take the argument after
// them, while --timestamps and --expect-no-leaks stand alone.
TEST(ControlOptions, ReadEveryOption) {
    ControlOptions options;
    std::string error;
    ASSERT_TRUE(ParseControlOptions({L"page.html", L"--script", L"s.txt", L"--registry-root", L"Software\\T\\1",
                                     L"--page-url", L"http://127.0.0.1/\x4E2D.html", L"--timestamps",
                                     L"--expect-no-leaks"},
                                    &options, &error))
        << error;
    EXPECT_EQ(options.page, L"page.html");
    EXPECT_EQ(options.script, L"s.txt");
    EXPECT_EQ(options.registryRoot, L"Software\\T\\1");
    // The page address is kept as UTF-8 bytes, unlike the other texts, which stay wide: U+4E2D
    // becomes E4 B8 AD.
    EXPECT_EQ(options.pageUrl, "http://127.0.0.1/\xE4\xB8\xAD.html");
    EXPECT_TRUE(options.timestamps);
    EXPECT_TRUE(options.expectNoLeaks);

    // Parses into the same object on purpose. The address and both switches from the first call
    // must be gone, so a parse may not leave old values standing.
    ASSERT_TRUE(ParseControlOptions({L"only.html"}, &options, &error)) << error;
    EXPECT_EQ(options.page, L"only.html");
    EXPECT_TRUE(options.pageUrl.empty());
    EXPECT_FALSE(options.expectNoLeaks);
    EXPECT_FALSE(options.timestamps);
}

// A switch alone does not count as a page, a second bare argument is refused, and an option that
// ends the line without its value is named in the error.
TEST(ControlOptions, RefuseWhatTheyDoNotKnow) {
    const struct {
        std::vector<std::wstring> args;
        const char* reason;
    } cases[] = {
        {{}, "no page"},
        {{L"--timestamps"}, "no page"},
        {{L"a.html", L"b.html"}, "one page"},
        {{L"a.html", L"--script"}, "--script needs a value"},
        {{L"a.html", L"--page-url"}, "--page-url needs a value"},
        {{L"a.html", L"--plugin", L"x.dll"}, "unknown option --plugin"},
        {{L"a.html", L"--frames", L"1"}, "unknown option --frames"},
    };
    for (const auto& c : cases) {
        // Fresh objects for each case, so a message left by an earlier case cannot satisfy the
        // search below.
        ControlOptions options;
        std::string error;
        EXPECT_FALSE(ParseControlOptions(c.args, &options, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
