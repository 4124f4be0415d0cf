// The plug-in in a page, through the page host: started with the page's
// parameters under an installation, scripted, its play-state events
// delivered to the element, and its notice when the engines are missing.
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "tests/player_world/terminals.h"
#include "tests/plugin/plugin_world.h"

#include <gtest/gtest.h>

#include <set>

using namespace vexo;
using namespace vexo::test;

namespace {

// The install and the world live for one test. TearDown runs before these members are destroyed,
// and world_ is destroyed before install_ because it is declared after it.
class PluginPage : public ::testing::Test {
protected:
    void TearDown() override { EndTerminals(); }

    // Builds an autoplaying element for the world's clip. An empty id leaves the id attribute out
    // altogether instead of writing an empty one. The closing angle bracket must stay the last
    // character, because the next-page test inserts a further attribute just before it.
    std::string Embed(const std::string& id) const {
        return "<embed type=\"application/vexo-plugin\" " + (id.empty() ? std::string() : "id=\"" + id + "\" ") +
               "width=\"320\" height=\"240\" url=" + ScriptString(world_.clip().path()) + " autoplay=\"1\">";
    }
    // A line counts only when the prefix stands at its very start, since rfind from position 0 can
    // match nowhere else. An event line "statechanged 3" is counted, while a script echo such as
    // "wait-event statechanged 3 ok" is not.
    static int Count(const PageHostRun& run, const std::string& prefix) {
        int n = 0;
        for (const std::string& line : run.lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    PlayerInstall install_;
    PluginWorld world_;
};

}  // namespace

TEST_F(PluginPage, PlaysTheClipAnswersTheScriptAndSendsStateEvents) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    // Waiting for state 3 first makes the reads that follow meet a playing clip. PAUSE and Play
    // are written in differing letter case on purpose, as names must answer in any. The two
    // expect-fail lines cover a property that can be written but not read, and a string property
    // that refuses a number.
    PageHostRun run = world_.RunPage(Embed("player"),
                                     "wait-event statechanged 3 20000\n"
                                     "expect playstate 3\n"
                                     "expect version \"5.9.133\"\n"
                                     "expect Duration 3\n"
                                     "expect-fail get vexotextadurl\n"
                                     "expect-fail set url 42\n"
                                     "call PAUSE\n"
                                     "wait-event statechanged 2 10000\n"
                                     "expect playstate 2\n"
                                     "call Play\n"
                                     "wait-event statechanged 3 10000\n"
                                     "get nextwebpage\n",
                                     {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // The element gives no next page and the script sets none, so the property reads back as
    // undefined and not as an empty string.
    EXPECT_TRUE(run.Has("get nextwebpage = undefined")) << run.Text();
}

TEST_F(PluginPage, ElementWithoutScriptIdentifierGetsNoEvents) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    // None of the three can serve as a script identifier: one holds hyphens, one begins with a
    // digit, and the empty one yields an element with no id at all.
    for (const std::string& id : {std::string("not-a-name"), std::string("1st"), std::string()}) {
        // There is no event to wait for here, so the script waits a fixed time. The playstate
        // check proves that the clip did play, without which a count of zero events would prove
        // nothing.
        PageHostRun run = world_.RunPage(Embed(id), "wait 3000\nexpect playstate 3\n", {L"--expect-no-leaks"});
        EXPECT_EQ(run.exitCode, 0) << id << "\n" << run.Text();
        EXPECT_EQ(Count(run, "statechanged"), 0) << id << "\n" << run.Text();
    }
}

TEST_F(PluginPage, MissingEnginesShowTheNoticeAndSendNoEvents) {
    // Declared before the bitmap below so that it is destroyed after it; GDI+ must stay started as
    // long as any of its objects is in use.
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Start());
    std::string failed;
    // Has to come before Prepare, which is what lays the installation out.
    install_.Without(L"VexoNet.dll");
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    const std::wstring shot = world_.dir().File(L"notice.png");
    PageHostRun run = world_.RunPage(Embed("player"), "wait 3000\nscreenshot " + ScriptString(shot) + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_EQ(Count(run, "statechanged"), 0) << run.Text();
    Gdiplus::GpBitmap* raw = nullptr;
    ASSERT_EQ(gp::GdipCreateBitmapFromFile(shot.c_str(), &raw), Gdiplus::Ok);
    // The wrapper holds the bitmap until the test ends, also when an assertion leaves early; raw
    // stays the handle for the calls below.
    GdipBitmap picture(raw);
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(raw, &width);
    gp::GdipGetImageHeight(raw, &height);
    std::set<ARGB> colours;
    for (UINT y = 0; y < height; y += 1)
        for (UINT x = 0; x < width; x += 1) {
            ARGB c = 0;
            gp::GdipBitmapGetPixel(raw, static_cast<INT>(x), static_cast<INT>(y), &c);
            // The mask drops the alpha byte, so opaque black 0xFF000000 is stored as 0x000000 and
            // the count below is of visible colours only.
            colours.insert(c & 0xFFFFFF);
        }
    // A window left in one flat colour would give a single entry, so more than one shows that
    // something was drawn on the background.
    EXPECT_GT(colours.size(), 1u) << "the notice frame and text";
    EXPECT_TRUE(colours.count(0x000000)) << "black frame or text";
}

namespace {

// The page navigates to its next page when play finishes, but only to an
// address on the web.
TEST_F(PluginPage, FinishingOpensTheNextPageOnlyWhenItIsOnTheWeb) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    // The second address has its scheme in capitals, so the check for the web must ignore letter
    // case, and the address must be reported as the page wrote it.
    const struct {
        const char* next;
        bool navigates;
    } cases[] = {
        {"http://127.0.0.1/next.html", true},
        {"HTTPS://127.0.0.1/next.html", true},
        {"file:///C:/next.html", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        std::string element = Embed("player");
        // size() - 1 is the position of the closing angle bracket, so the attribute lands inside
        // the tag.
        element.insert(element.size() - 1, std::string(" NextWebPage=\"") + c.next + "\"");
        // The extra half second after state 6 gives a navigation time to show up in the output.
        // The two refused addresses need it as well, since their check is that no such line came.
        PageHostRun run = world_.RunPage(element, "wait-event statechanged 6 30000\nwait 500\n");
        EXPECT_EQ(run.exitCode, 0) << run.Text();
        EXPECT_EQ(run.Has(std::string("navigate ") + c.next), c.navigates) << c.next << "\n" << run.Text();
        // TearDown runs once for the whole test, so each pass ends its own terminals before the
        // next page starts.
        EndTerminals();
    }
}

// The browser may take the window away before it destroys the instance,
// or destroy it straight away; either way everything is given back.
TEST_F(PluginPage, TeardownInEitherOrderLeavesNothingBehind) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    // The first order leaves 300 ms between losing the window and the destroy, so the instance
    // lives on for a while with no window; the second destroys it with the window still in place.
    for (const char* teardown : {"remove-window\nwait 300\ndestroy\n", "destroy\n"}) {
        PageHostRun run = world_.RunPage(Embed("player"),
                                         std::string("wait-event statechanged 3 20000\n") + teardown,
                                         {L"--expect-no-leaks"});
        EXPECT_EQ(run.exitCode, 0) << run.Text();
        EXPECT_TRUE(run.Has("leaked objects: 0")) << run.Text();
        EndTerminals();
    }
}

}  // namespace
