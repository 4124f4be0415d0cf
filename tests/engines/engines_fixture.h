// The world of an end-to-end test: the terminal running, a generated clip
// served by seed servers on this machine, the player's install folder with a
// VexoNet.ini naming them and a downloads folder of the test's own, a real
// video window, and both engines loaded from the folder and wired as the
// player wires them, with every media event recorded.
#pragma once

#include "tests/engines/player_engines.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"
#include "tests/media/window_capture.h"
#include "tests/net/seed_control.h"
#include "tests/net/terminal_process.h"
#include "tests/support/temp_dir.h"
#include "tools/seed/seed_launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexo::test {

using Events = std::vector<std::string>;

class EnginesTest : public ::testing::Test {
protected:
    // How long any one wait for the engines may take before the test fails.
    static constexpr DWORD kWaitMs = 60000;
    // How long a release of the engines may take before the watchdog ends the run.
    static constexpr DWORD kReleaseDeadlineMs = 30000;
    // One request at a time to a seed: pieces arrive one after another, so a
    // buffering that needs two pieces is seen half full for a while.
    static constexpr char kOnePieceAtATime[] = "[net]\r\nper_seed=1\r\n";

    void SetUp() override;
    void TearDown() override;

    // A seed server for the clip, throttled to totalRate bytes per second
    // (0: as fast as it goes); null, and a failure, when it does not start.
    seed::SeedServer* StartSeed(unsigned totalRate, const std::vector<std::wstring>& extraArgs = {});
    // VexoNet.ini with the seeds started so far, the downloads folder and
    // `moreIni` (further sections), then the player's bootstrap.
    void StartEngines(const std::string& moreIni = {});
    // AddTask with the clip's product link, then Open of the task as the
    // player forms it.
    void AddAndOpen();

    // Waits for event `name` at or after `from`, handling the window's
    // messages meanwhile; its index, or -1 after kWaitMs.
    int WaitEvent(const std::string& name, size_t from = 0);
    TaskInfo Info();
    int State() { return StateOf(engines_.media()); }
    MediaTime Position() { return PositionOf(engines_.media()); }
    // Bytes per second the clip plays through: what a download must beat.
    unsigned ContentRate() const;
    std::wstring FinalPath() const { return data_.File(L"Downloads\\clip.avi"); }
    std::wstring PartialPath() const { return FinalPath() + L".!mv"; }
    // Requests of the clip's task a seed logged.
    std::vector<SeedRequest> Requests(const seed::SeedServer& seed);

    TempDir media_;  // the seeds' files
    TempDir data_;   // the player's data: downloads and the engine's call log
    TerminalKeeper terminal_;
    Clip clip_;
    std::vector<std::unique_ptr<seed::SeedServer>> seeds_;
    TestWindow window_{640, 360};
    EventRecorder events_;
    std::string hash_;
    PlayerEngines engines_;  // last: released before what it reports to
};

}  // namespace vexo::test
