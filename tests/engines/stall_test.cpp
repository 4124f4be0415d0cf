// A seed that stops sending in the middle of playback: the media engine runs
// out of downloaded pictures, reports buffering and holds its position, and
// plays on to the end once the seed sends again.
#include "tests/engines/engines_fixture.h"

#include <algorithm>

namespace vexo::test {
namespace {

using EnginesStall = EnginesTest;

TEST_F(EnginesStall, ASeedThatStopsMidPlayMakesTheMediaBufferUntilItSendsAgain) {
    // Throttled to half again the clip's own rate and one piece at a time:
    // the first buffering takes long enough to be watched, and playing keeps
    // ahead of the pictures.
    seed::SeedServer* seed = StartSeed(ContentRate() * 3 / 2);
    ASSERT_TRUE(seed);
    StartEngines(kOnePieceAtATime);
    AddAndOpen();

    // The first buffering fills visibly, short of full, until playing starts.
    std::vector<int> filling;
    for (DWORD start = ::GetTickCount();
         IndexOf(events_.Events(), "S3") < 0 && ::GetTickCount() - start < kWaitMs; ::Sleep(10)) {
        window_.Pump();
        int percent = -1;
        if (State() == kPlayStateBuffering && engines_.media()->GetBufferPercent(&percent) == 0)
            filling.push_back(percent);
    }
    int playing = WaitEvent("S3");
    ASSERT_GE(playing, 0);
    EXPECT_TRUE(std::any_of(filling.begin(), filling.end(), [](int p) { return p > 0 && p < 100; }))
        << "no buffering between empty and full was seen (" << filling.size() << " readings)";
    EXPECT_TRUE(std::is_sorted(filling.begin(), filling.end()));

    // The seed stops sending while the rest of the clip is still to come.
    ASSERT_TRUE(ControlSeed(seed->port(), R"({"faults": {"stall": true}})"));
    int stall = WaitEvent("B", static_cast<size_t>(playing) + 1);
    ASSERT_GE(stall, 0) << "the media engine never ran out of pictures";
    ASSERT_GE(WaitEvent("S4", static_cast<size_t>(stall)), 0);
    EXPECT_EQ(State(), kPlayStateBuffering);
    EXPECT_LT(Info().progressPermille, 1000u);
    int percent = -1;
    EXPECT_EQ(engines_.media()->GetBufferPercent(&percent), kEngineOk);
    EXPECT_LT(percent, 100);
    // While it waits, the clock stands.
    MediaTime held = Position();
    for (int i = 0; i < 20; ++i) {
        window_.Pump();
        ::Sleep(20);
    }
    EXPECT_EQ(Position(), held);
    EXPECT_EQ(State(), kPlayStateBuffering);
    EXPECT_LT(held, clip_.info.duration100ns);

    bool stalledAtSeed = false;
    for (const SeedRequest& r : Requests(*seed)) stalledAtSeed = stalledAtSeed || r.Has("stall");
    EXPECT_TRUE(stalledAtSeed);

    // The seed sends again, unthrottled: buffering ends and playback goes on.
    ASSERT_TRUE(ControlSeed(seed->port(), R"({"faults": {"stall": false}, "total_rate": 0})"));
    int resumed = WaitEvent("S3", static_cast<size_t>(stall));
    ASSERT_GE(resumed, 0) << "playback did not resume";
    int end = WaitEvent("END", static_cast<size_t>(resumed));
    ASSERT_GE(end, 0);
    ASSERT_GE(WaitEvent("S1", static_cast<size_t>(end)), 0);

    Events e = events_.Events();
    EXPECT_EQ(Events(e.begin() + stall, e.begin() + resumed + 1), (Events{"B", "S4", "E", "S3"}));
    EXPECT_GT(Position(), held);
    EXPECT_EQ(Position(), clip_.info.duration100ns);
    EXPECT_EQ(Info().progressPermille, 1000u);
}

}  // namespace
}  // namespace vexo::test
