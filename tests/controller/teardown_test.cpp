// The page may go at any moment of the start-up: while the engines load,
// while a link opens, while it buffers. Teardown then ends every thread and
// releases the engines without hanging.
#include "controller/host_messages.h"
#include "tests/controller/player_fixture.h"
#include "tests/net/seed_control.h"

#include <thread>

namespace vexo::test {
namespace {

class PlayerTeardown : public PlayerTest {
protected:
    bool StartSeed(const SeedTuning& tuning) {
        std::wstring error;
        if (!seed_.Start(clip_, tuning, &error)) return false;
        install_.WithSeeds({seed_.BaseUrl()}).WithIniSections("[net]\r\nper_seed=1\r\n");
        return LayOut();
    }
    // The teardown the hosts run; afterwards the engines are gone.
    void TearDownNow() {
        CVexoCtrlBase& ctrl = player_.ctrl();
        ctrl.ClosePlayer();
        ctrl.DestroyPlayer();
        EXPECT_EQ(ctrl.MediaEngine(), nullptr);
        EXPECT_EQ(ctrl.NetEngine(), nullptr);
        // Whatever was still queued for the host finds a closed player.
        host_.PumpUntil([] { return false; }, 300);
        player_.Destroy();
    }
    ClipSeed seed_;
};

TEST_F(PlayerTeardown, WhileTheEnginesLoad) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    EXPECT_FALSE(player_.ctrl().BootstrapDone()) << "the bootstrap was already over";
    TearDownNow();
    EXPECT_TRUE(player_.States().empty() || player_.States().back() != kPlayStatePlaying);
}

TEST_F(PlayerTeardown, WhileALinkOpens) {
    // The seed answers nothing: the task never gets a byte.
    ASSERT_TRUE(StartSeed(SeedTuning{0, {L"--stall"}}));
    ASSERT_EQ(player_.Create(clip_.ProductLink()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStateOpening)) << Story();
    TearDownNow();
}

TEST_F(PlayerTeardown, WhileItBuffers) {
    // A third of the clip's own rate: the first buffering lasts seconds.
    const unsigned contentRate = static_cast<unsigned>(
        clip_.info().fileBytes * 10000000ull / static_cast<unsigned long long>(clip_.info().duration100ns));
    ASSERT_TRUE(StartSeed(SeedTuning{contentRate / 3, {}}));
    ASSERT_EQ(player_.Create(clip_.ProductLink()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStateBuffering)) << Story();
    TearDownNow();
}

// Engine events copied for the interface thread and still queued when the
// player closes are taken off the queue (and freed), not left for a window
// procedure that no longer routes them.
TEST_F(PlayerTeardown, EngineEventsStillQueuedAreDroppedAtClose) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    CVexoCtrlBase& ctrl = player_.ctrl();
    std::thread engine([&] {
        for (int i = 0; i < 5; ++i) ctrl.OnEngineEvent(kEngineEventBufferingStart, 0, 0);
    });
    engine.join();
    MSG msg;
    ASSERT_TRUE(::PeekMessageW(&msg, host_.hwnd(), kMsgEngineEvent, kMsgEngineEvent, PM_NOREMOVE))
        << "the events were not posted";
    ctrl.ClosePlayer();
    EXPECT_FALSE(::PeekMessageW(&msg, host_.hwnd(), kMsgEngineEvent, kMsgEngineEvent, PM_NOREMOVE));
    TearDownNow();
}

}  // namespace
}  // namespace vexo::test
