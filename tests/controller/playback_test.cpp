// Playing local clips through the controller: the repeat count, pause and
// resume, two players in one process, repeated teardown calls and the
// machine-wide instance table running full.
#include "controller/machine/instance_table.h"
#include "tests/controller/player_fixture.h"

#include <algorithm>

namespace vexo::test {
namespace {

using PlayerPlayback = PlayerTest;

// Opens the machine-wide table through an object of its own and looks for the host window, which
// is the key of an entry. A table that cannot be opened or read counts as not registered.
bool Registered(HWND host) {
    CInstanceTable table;
    std::vector<InstanceEntry> entries;
    if (!table.Open() || !table.Read(&entries)) return false;
    return std::any_of(entries.begin(), entries.end(), [&](const InstanceEntry& e) { return e.key == host; });
}

MediaTime PositionOf(CVexoCtrlBase& ctrl) {
    // Without an engine the result stays -1, which cannot satisfy a wait for a position greater
    // than an earlier one.
    MediaTime position = -1;
    if (ctrl.MediaEngine()) ctrl.MediaEngine()->GetPosition(&position);
    return position;
}

TEST_F(PlayerPlayback, ARepeatCountOfTwoPlaysThreeTimesAndFinishesOnce) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path(), 2), 1);
    // A repeat count of 2 means the first play and two more, so the wait is four times the usual
    // one.
    ASSERT_TRUE(player_.WaitState(kPlayStateFinished, 1, 4 * Player::kWaitMs)) << "never finished";
    // The stop that follows the end settles the state.
    host_.PumpUntil([&] { return player_.Count(kPlayStateStopped) >= 3; }, Player::kWaitMs);

    const std::vector<LPARAM>& states = player_.States();
    EXPECT_EQ(player_.Count(kPlayStatePlaying), 3) << "three plays";
    EXPECT_EQ(player_.Count(kPlayStateFinished), 1);
    const auto finished = std::find(states.begin(), states.end(), kPlayStateFinished);
    // Counting only up to the finished state shows that all three plays came before it, which the
    // total above does not.
    EXPECT_EQ(std::count(states.begin(), finished, kPlayStatePlaying), 3) << "6 only after the third play";
    EXPECT_EQ(player_.ctrl().NumLoop(), 0);
    EXPECT_EQ(player_.ctrl().PlayState(), kPlayStateNothing) << "finished rests as stopped, read as 0";
}

TEST_F(PlayerPlayback, PauseAndResume) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    player_.ctrl().Pause();
    ASSERT_TRUE(player_.WaitState(kPlayStatePaused));
    EXPECT_EQ(player_.ctrl().PlayState(), kPlayStatePaused);
    // The position is taken after the paused state has been seen; before that the clock could
    // still move.
    const MediaTime held = PositionOf(player_.ctrl());
    host_.PumpUntil([] { return false; }, 400);
    EXPECT_EQ(PositionOf(player_.ctrl()), held) << "the clock stands while paused";
    player_.ctrl().Play();
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2));
    ASSERT_TRUE(host_.PumpUntil([&] { return PositionOf(player_.ctrl()) > held; }, Player::kWaitMs));
}

TEST_F(PlayerPlayback, TwoPlayersShareTheProcessAndOneOutlivesTheOther) {
    ASSERT_TRUE(LayOut());
    // The first player has to be initialised before the registry is changed below, or it would be
    // given the folder that does not exist.
    ASSERT_EQ(player_.Init(), 1);
    // The second player reads no registry: it uses the first one's folders.
    ASSERT_TRUE(registry_.SetInstall(L"C:\\nowhere"));
    HostWindow secondHost;
    Player second(secondHost);
    ASSERT_EQ(second.Init(), 1);

    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_EQ(second.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    ASSERT_TRUE(second.WaitState(kPlayStatePlaying));
    ASSERT_TRUE(second.ctrl().EnginesReady());

    player_.Destroy();
    // Taken after the first player is gone, so the progress waited for must come from the second
    // one playing on alone.
    const MediaTime at = PositionOf(second.ctrl());
    ASSERT_TRUE(secondHost.PumpUntil([&] { return PositionOf(second.ctrl()) > at; }, Player::kWaitMs))
        << "the other player stopped with the first";
    EXPECT_EQ(second.ctrl().PlayState(), kPlayStatePlaying);
    EXPECT_TRUE(Registered(secondHost.hwnd()));
    second.Destroy();
}

TEST_F(PlayerPlayback, CloseAndDestroyTwiceRunOnce) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    CVexoCtrlBase& ctrl = player_.ctrl();
    ctrl.ClosePlayer();
    EXPECT_TRUE(ctrl.Closing());
    // No messages are pumped in between, so the entry must be gone by the time ClosePlayer()
    // returns.
    EXPECT_FALSE(Registered(host_.hwnd()));
    ctrl.ClosePlayer();
    ctrl.DestroyPlayer();
    EXPECT_EQ(ctrl.MediaEngine(), nullptr);
    ctrl.DestroyPlayer();
    // Messages still queued for the host reach a closed controller.
    host_.PumpUntil([] { return false; }, 300);
    ctrl.Play();
    EXPECT_EQ(ctrl.PlayState(), kPlayStatePlaying) << "a closed player no longer follows anything";
}

TEST_F(PlayerPlayback, AHundredAndFirstPlayerIsNotRegisteredAndPlays) {
    ASSERT_TRUE(LayOut());
    CInstanceTable table;
    ASSERT_TRUE(table.Open());
    std::vector<InstanceEntry> before;
    ASSERT_TRUE(table.Read(&before));
    std::vector<HWND> fakes;
    // Fills the table up to 100 entries, counting those already there: with 3 present, i runs from
    // 3 to 99 and adds 97.
    for (size_t i = before.size(); i < 100; ++i) {
        // Made-up handles, 4 apart so that no two are alike: i = 3 gives 0x7FFF000C.
        HWND fake = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0000u + i * 4));
        ASSERT_TRUE(table.Register(fake));
        fakes.push_back(fake);
    }
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    const bool registered = Registered(host_.hwnd());
    const bool played = player_.WaitState(kPlayStatePlaying);
    // Both results were taken while the table was full. The made-up entries are removed before the
    // results are judged, as the table is shared by the whole machine.
    for (HWND fake : fakes) table.Remove(fake);
    EXPECT_FALSE(registered);
    EXPECT_TRUE(played);
}

}  // namespace
}  // namespace vexo::test
