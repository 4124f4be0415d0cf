// A player as a browser host runs it, in this test program: the world of
// tests/player_world (an installation with the real stand-in engines, the
// registry and the data folder pointing at it, a host window whose
// procedure routes the controller's messages), and controllers created,
// driven and torn down the way both hosts do it.
#pragma once

#include "controller/vexo_ctrl_base.h"
#include "tests/player_world/clip_file.h"
#include "tests/player_world/clip_seed.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/host_window.h"
#include "tests/player_world/player_install.h"
#include "tests/player_world/registry_override.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexo::test {

// One controller on one host window, routed as the hosts route it.
class Player {
public:
    explicit Player(HostWindow& host) : host_(host) {}
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() { Destroy(); }

    // Construction, InitInstance, the page's parameters and CreatePlayer;
    // the InitInstance and CreatePlayer results.
    int Init();
    int Create(const std::wstring& url, int numLoop = 0, int autoplay = 1);
    // ClosePlayer and DestroyPlayer, as the hosts do when the page goes.
    void Destroy();

    CVexoCtrlBase& ctrl() { return *ctrl_; }
    HostWindow& host() { return host_; }
    const std::vector<LPARAM>& States() const { return host_.PlayStates(); }
    // How many times the page was told of the state.
    int Count(LPARAM state) const;
    // Pumps until the page has been told of the state `times` times.
    bool WaitState(LPARAM state, int times = 1, DWORD timeoutMs = kWaitMs);
    bool WaitBootstrap(DWORD timeoutMs = kWaitMs);

    static constexpr DWORD kWaitMs = 60000;

private:
    HostWindow& host_;
    std::unique_ptr<CVexoCtrlBase> ctrl_;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays out install_ and points the registry at it; false with the reason.
    bool LayOut();
    // The statistics opt-in of the desktop player's configuration.
    bool OptInToStatistics();
    // The network engine's calls, in the order it logged them.
    std::vector<std::string> NetCalls() const;
    // What the page and the network engine saw, for failure messages.
    std::string Story() const;

    DataFolderOverride data_;
    RegistryOverride registry_;
    PlayerInstall install_;
    ClipFile clip_;
    HostWindow host_;
    Player player_{host_};  // last: gone before the window and the world
};

}  // namespace vexo::test
