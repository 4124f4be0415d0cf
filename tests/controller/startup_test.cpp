// Start-up as the hosts run it: the engines come up in order and a link
// plays on Autoplay; with any component missing the controller says the
// installation is damaged and nothing hangs; without a skin nothing starts.
#include "controller/machine/instance_table.h"
#include "skin/skin_interface.h"
#include "tests/controller/player_fixture.h"
#include "tests/net/terminal_process.h"
#include "tests/player_world/terminals.h"

#include <algorithm>

namespace vexo::test {
namespace {

// Gives the position of the first such call, or -1 if it was never logged, so a result of 0 or
// more means present.
int IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
}

// Looks the host window up in the instance table, opened afresh for each call. False means either
// that the table could not be read or that it has no entry for the window; state is written only
// when an entry is found.
bool Registered(HWND host, int* state) {
    CInstanceTable table;
    std::vector<InstanceEntry> entries;
    if (!table.Open() || !table.Read(&entries)) return false;
    for (const InstanceEntry& e : entries) {
        if (e.key != host) continue;
        *state = e.state;
        return true;
    }
    return false;
}

using PlayerStartup = PlayerTest;

TEST_F(PlayerStartup, BringsUpEveryEngineAndPlaysTheLinkOnAutoplay) {
    // The consent is written before the controller exists, so it is in place whenever the
    // configuration is read.
    ASSERT_TRUE(OptInToStatistics());
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitBootstrap());
    EXPECT_TRUE(player_.ctrl().EnginesReady());
    EXPECT_FALSE(player_.ctrl().EngineFailed());
    EXPECT_EQ(CountTerminalWindows(), 1) << "the bootstrap starts the terminal";

    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    EXPECT_EQ(player_.ctrl().PlayState(), kPlayStatePlaying);
    int state = -1;
    // The table must show the same state as the controller, under the host window's handle.
    ASSERT_TRUE(Registered(host_.hwnd(), &state));
    EXPECT_EQ(state, kPlayStatePlaying);

    const std::vector<std::string> calls = NetCalls();
    ASSERT_GE(IndexOf(calls, "Start"), 0);
    EXPECT_EQ(IndexOf(calls, "AddTask"), -1) << "a local file needs no task";

    JsonLines stats = data_.StatLog();
    // Checked before indexing, as the first line is read next.
    ASSERT_GE(stats.lines.size(), 1u);
    const JsonValue& start = stats.lines[0];
    EXPECT_EQ(start["event"].integer(), 9);
    EXPECT_EQ(start["arg1"].integer(), 2000);
    EXPECT_EQ(start["entries"][0]["field"].integer(), 26);
    EXPECT_EQ(start["entries"][0]["text"].str(), "controller_tests");

    player_.Destroy();
    // Destroying the player takes its entry out of the table, although the host window still
    // exists.
    EXPECT_FALSE(Registered(host_.hwnd(), &state));
}

TEST_F(PlayerStartup, SendsNoStatisticsWithoutTheUsersConsent) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    // Destroyed before the log is read, so that anything sent during teardown would be caught too.
    player_.Destroy();
    EXPECT_TRUE(data_.StatLog().lines.empty());
}

TEST_F(PlayerStartup, AnExistingTerminalIsUsedAndNeedNotBeInstalled) {
    install_.Without(L"VexoTerminal.exe");
    ASSERT_TRUE(LayOut());
    // A terminal of another installation already runs.
    ASSERT_TRUE(StartLastingTerminal(L""));
    // The window must be there before Create, or the bootstrap could look for a terminal too early
    // and find none.
    ASSERT_NE(WaitForTerminalWindow(Player::kWaitMs), nullptr);
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitBootstrap());
    EXPECT_TRUE(player_.ctrl().EnginesReady());
    // Still one window: the running terminal was taken and no second one started.
    EXPECT_EQ(CountTerminalWindows(), 1);
}

// One installation fault per case; each case runs in a process of its own,
// as the install folder is decided once per process.
struct Fault {
    const char* name;
    // Changes the description of the installation, so it has to run before LayOut writes it out.
    void (*apply)(PlayerInstall&);
};

const Fault kFaults[] = {
    {"NoTerminal", [](PlayerInstall& i) { i.Without(L"VexoTerminal.exe"); }},
    {"NoNetworkEngine", [](PlayerInstall& i) { i.Without(L"VexoNet.dll"); }},
    {"NoMediaEngine", [](PlayerInstall& i) { i.Without(L"VexoPlayMedia.dll"); }},
    {"MediaEngineWithoutInit", [](PlayerInstall& i) { i.WithMediaLackingInit(); }},
};

// Found by GoogleTest through the argument's namespace; it prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class PlayerFault : public PlayerTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(PlayerFault, MarksTheEnginesFailedAndHidesThePlayer) {
    GetParam().apply(install_);
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    // The bootstrap must report itself done after a failure as well; EngineFailed then tells how
    // it ended.
    ASSERT_TRUE(player_.WaitBootstrap()) << "the bootstrap hung";
    host_.PumpUntil([] { return false; }, 300);  // the finished message's user-interface half
    EXPECT_TRUE(player_.ctrl().EngineFailed());
    EXPECT_FALSE(player_.ctrl().EnginesReady());
    ISkin* insert = player_.ctrl().FindDescendant(L"insertwnd");
    ASSERT_NE(insert, nullptr);
    // The controller's window is hidden by the interface thread, which is why the messages were
    // pumped before this check.
    EXPECT_FALSE(insert->IsVisible());
    EXPECT_TRUE(player_.States().empty()) << "nothing may play";
    player_.ctrl().Play();  // needs the engines: does nothing
    host_.PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(player_.States().empty());
}

// The case name becomes the end of the test name, so names in kFaults must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Installation, PlayerFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(PlayerStartup, WithoutASkinCreatePlayerFailsAndStartsNothing) {
    install_.WithoutSkin();
    ASSERT_TRUE(LayOut());
    // CreatePlayer fails here but the fixture keeps the controller, so it can still be asked about
    // the bootstrap below.
    EXPECT_EQ(player_.Create(clip_.path()), 0);
    // Absence can be shown only by waiting: 1.5 s gives a wrongly started bootstrap time to open a
    // terminal or log a call.
    host_.PumpUntil([] { return false; }, 1500);
    EXPECT_FALSE(player_.ctrl().BootstrapDone());
    EXPECT_EQ(CountTerminalWindows(), 0) << "no bootstrap thread may run";
    EXPECT_TRUE(NetCalls().empty());
}

}  // namespace
}  // namespace vexo::test
