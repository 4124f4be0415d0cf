// Several players on one page, and the plug-in library let go of and loaded
// again in one browser process, through the page host: each player plays on
// its own, one can go while the other plays on, and a reloaded library
// plays again with nothing left over from its first life.
#include "tests/player_world/terminals.h"
#include "tests/plugin/plugin_world.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

class PluginPlayers : public ::testing::Test {
protected:
    void TearDown() override { EndTerminals(); }

    std::string Embed(const std::string& id) const {
        return "<embed type=\"application/vexo-plugin\" id=\"" + id + "\" width=\"320\" height=\"240\" url=" +
               ScriptString(world_.clip().path()) + " autoplay=\"1\">";
    }
    // The index of the first line that is exactly `line`; the line count when none is.
    static size_t Find(const PageHostRun& run, const std::string& line, size_t from = 0) {
        size_t i = from;
        while (i < run.lines.size() && run.lines[i] != line) ++i;
        return i;
    }
    static int CountStarting(const PageHostRun& run, const std::string& prefix, size_t from = 0) {
        int n = 0;
        for (size_t i = from; i < run.lines.size(); ++i) n += run.lines[i].rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    PlayerInstall install_;
    PluginWorld world_;
};

TEST_F(PluginPlayers, TwoPlayersPlayAndOneGoesWhileTheOtherPlaysOn) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    PageHostRun run = world_.RunPage(Embed("left") + "\n" + Embed("right"),
                                     "use left\n"
                                     "wait-event statechanged 3 30000\n"
                                     "use right\n"
                                     "wait-event statechanged 3 30000\n"
                                     "expect playstate 3\n"
                                     "use left\n"
                                     "expect playstate 3\n"
                                     "destroy\n"
                                     "use right\n"
                                     "call pause\n"
                                     "wait-event statechanged 2 10000\n"
                                     "call play\n"
                                     "wait-event statechanged 3 10000\n"
                                     "expect playstate 3\n"
                                     "destroy\n",
                                     {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    std::string missing;
    // The two reach playing in either order, both before one of them goes.
    size_t gone = Find(run, "left: destroy: NPP_SetWindow(null) 0, NPP_Destroy 0");
    EXPECT_LT(Find(run, "left: statechanged 3"), gone) << run.Text();
    EXPECT_LT(Find(run, "right: statechanged 3"), gone) << run.Text();
    EXPECT_TRUE(run.InOrder({"NP_Initialize 0", "left: NPP_New 0", "right: NPP_New 0",
                             "left: destroy: NPP_SetWindow(null) 0, NPP_Destroy 0",
                             "right: statechanged 2", "right: statechanged 3",
                             "right: destroy: NPP_SetWindow(null) 0, NPP_Destroy 0", "NP_Shutdown 0",
                             "leaked objects: 0", "rule violations: 0"},
                            &missing))
        << missing << "\n" << run.Text();
    // The destroyed player is silent afterwards; the one left sends its own events only.
    EXPECT_EQ(CountStarting(run, "left: ", gone + 1), 0) << run.Text();
    EXPECT_EQ(CountStarting(run, "evaluate refused"), 0) << run.Text();
}

TEST_F(PluginPlayers, PlaysAgainAfterTheLibraryIsUnloadedAndLoadedAgain) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    PageHostRun run = world_.RunPage(Embed("player"),
                                     "wait-event statechanged 3 30000\n"
                                     "unload\n"
                                     "expect-fail get playstate\n"
                                     "load\n"
                                     "wait-event statechanged 3 30000\n"
                                     "expect playstate 3\n",
                                     {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    std::string missing;
    EXPECT_TRUE(run.InOrder({"NP_Initialize 0", "NPP_New 0", "statechanged 3", "NPP_Destroy 0", "NP_Shutdown 0",
                             "unload: the library is freed", "NP_Initialize 0", "NPP_New 0",
                             "load: the page's elements are made anew", "statechanged 3",
                             "wait-event statechanged 3 ok", "expect playstate 3 ok", "NPP_Destroy 0",
                             "NP_Shutdown 0", "leaked objects: 0", "rule violations: 0"},
                            &missing))
        << missing << "\n" << run.Text();
}

}  // namespace
