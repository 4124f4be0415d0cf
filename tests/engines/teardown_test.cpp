// The player going away in the middle of things: the engines released in the
// player's order while the media is still opening, while it buffers and while
// it plays, each with a download under way. Every release returns, the last
// media event comes before _ClearVexoMedia returns, the network engine leaves
// the terminal, and the partly downloaded file stays for next time.
#include "tests/engines/engines_fixture.h"
#include "tests/engines/watchdog.h"

#include "standins/terminal/terminal_protocol.h"

#include <ostream>

namespace vexo::test {
namespace {

enum class Phase { kOpening, kBuffering, kPlaying };

void PrintTo(Phase phase, std::ostream* out) {
    *out << (phase == Phase::kOpening     ? "opening"
             : phase == Phase::kBuffering ? "buffering"
                                          : "playing");
}

std::string PhaseName(const ::testing::TestParamInfo<Phase>& info) {
    switch (info.param) {
        case Phase::kOpening: return "WhileOpening";
        case Phase::kBuffering: return "WhileBuffering";
        case Phase::kPlaying: return "WhilePlaying";
    }
    return "Unknown";
}

// Registrations the terminal holds now; -1 when it does not answer.
long TerminalClients() {
    DWORD_PTR count = 0;
    HWND terminal = FindTerminalWindow();
    if (!terminal || !::SendMessageTimeoutW(terminal, terminal::kMsgClientCount, 0, 0,
                                            SMTO_ABORTIFHUNG, 5000, &count))
        return -1;
    return static_cast<long>(count);
}

class EnginesTeardown : public EnginesTest, public ::testing::WithParamInterface<Phase> {
protected:
    // Brings playback into the phase of the test, with the download unfinished.
    void EnterPhase() {
        switch (GetParam()) {
            case Phase::kOpening: {
                // The seed answers the manifest but sends no byte of the
                // clip: the media waits for its head.
                seed::SeedServer* seed = StartSeed(0, {L"--stall"});
                ASSERT_TRUE(seed);
                StartEngines();
                AddAndOpen();
                ASSERT_GE(WaitEvent("S10"), 0);
                ASSERT_TRUE(WaitFor(
                    [&] {
                        for (const SeedRequest& r : Requests(*seed))
                            if (r.Has("stall") && !r.done) return true;
                        return false;
                    },
                    kWaitMs))
                    << "no request reached the stalled seed";
                EXPECT_EQ(State(), kPlayStateOpening);
                break;
            }
            case Phase::kBuffering: {
                // The first piece brings the head; the seed stops before the
                // second completes the two seconds of pictures buffering waits for.
                seed::SeedServer* seed = StartSeed(ContentRate() / 2);
                ASSERT_TRUE(seed);
                StartEngines(kOnePieceAtATime);
                AddAndOpen();
                ASSERT_GE(WaitEvent("S4"), 0);
                ASSERT_TRUE(ControlSeed(seed->port(), R"({"faults": {"stall": true}})"));
                EXPECT_EQ(State(), kPlayStateBuffering);
                break;
            }
            case Phase::kPlaying:
                // Half again the clip's rate: playing starts while most of the
                // clip is still to come.
                ASSERT_TRUE(StartSeed(ContentRate() * 3 / 2));
                StartEngines();
                AddAndOpen();
                ASSERT_GE(WaitEvent("S3"), 0);
                EXPECT_EQ(State(), kPlayStatePlaying);
                break;
        }
        EXPECT_LT(Info().progressPermille, 1000u) << "the download ended before the release";
    }
};

TEST_P(EnginesTeardown, ReleasesBothEnginesWithoutHangOrLateEvents) {
    EnterPhase();
    if (HasFatalFailure()) return;
    long clients = TerminalClients();
    EXPECT_GE(clients, 2) << "the keeper's and the engine's registrations";

    {
        Watchdog watchdog("_ClearVexoMedia", kReleaseDeadlineMs);
        engines_.ClearMedia();
    }
    // The playback's last word is that it stopped, before the clear returned.
    Events atClear = events_.Events();
    ASSERT_FALSE(atClear.empty());
    EXPECT_EQ(atClear.back(), "S1");
    {
        Watchdog watchdog("_ClearVexoNet", kReleaseDeadlineMs);
        engines_.ClearNet();
    }
    EXPECT_EQ(TerminalClients(), clients - 1);

    // Nothing arrives at the sink after the media engine has gone.
    for (int i = 0; i < 15; ++i) {
        window_.Pump();
        ::Sleep(20);
    }
    EXPECT_EQ(events_.Events(), atClear);
    EXPECT_TRUE(FileExists(PartialPath()));
    EXPECT_FALSE(FileExists(FinalPath()));
}

INSTANTIATE_TEST_SUITE_P(Phases, EnginesTeardown,
                         ::testing::Values(Phase::kOpening, Phase::kBuffering, Phase::kPlaying),
                         PhaseName);

}  // namespace
}  // namespace vexo::test
