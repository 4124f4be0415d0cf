/*
 * Drives one controller the way a browser host does and prepares the world around it for a test.
 * Create makes the controller unless Init already has, hands over the page's parameters, routes
 * the host window's messages to it and then creates the player; Destroy takes this apart. The
 * waits pump the host window until the recorded states or the controller satisfy a condition.
 * SetUp checks the world but lays out no installation, so a test can alter install_ before it
 * calls LayOut.
 */
#include "tests/controller/player_fixture.h"

#include "tests/player_world/terminals.h"

#include <algorithm>

namespace vexo::test {

int Player::Init() {
    ctrl_ = std::make_unique<CVexoCtrlBase>();
    return ctrl_->InitInstance();
}

int Player::Create(const std::wstring& url, int numLoop, int autoplay) {
    if (!ctrl_ && !Init()) return 0;
    ctrl_->SetMediaUrl(url);
    ctrl_->SetNumLoop(numLoop);
    ctrl_->SetAutoplay(autoplay);
    CVexoCtrlBase* ctrl = ctrl_.get();
    // The router holds a bare pointer to the controller, so Destroy must clear it before the
    // controller is freed. It is set before CreatePlayer so that messages arriving during creation
    // already reach the controller.
    host_.SetRouter([ctrl](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (!ctrl->RouteHostMessage(message, wParam, lParam)) return false;
        *result = 0;
        return true;
    });
    return ctrl_->CreatePlayer(host_.hwnd());
}

void Player::Destroy() {
    // A repeated call does nothing, so a test may destroy the player itself before TearDown and
    // the destructor do.
    if (!ctrl_) return;
    ctrl_->ClosePlayer();
    ctrl_->DestroyPlayer();
    host_.SetRouter(nullptr);
    ctrl_.reset();
}

int Player::Count(LPARAM state) const {
    return static_cast<int>(std::count(States().begin(), States().end(), state));
}

bool Player::WaitState(LPARAM state, int times, DWORD timeoutMs) {
    // The total over the recorded states is compared, not the arrivals since the call: after one
    // play, the next is awaited with times = 2.
    return host_.PumpUntil([&] { return Count(state) >= times; }, timeoutMs);
}

bool Player::WaitBootstrap(DWORD timeoutMs) {
    return host_.PumpUntil([&] { return ctrl_->BootstrapDone(); }, timeoutMs);
}

void PlayerTest::SetUp() {
    ASSERT_TRUE(EndTerminals()) << "a terminal of an earlier test is still running";
    ASSERT_TRUE(data_.ready());
    ASSERT_TRUE(registry_.active());
    ASSERT_TRUE(clip_.ok());
}

void PlayerTest::TearDown() {
    player_.Destroy();
    EXPECT_TRUE(EndTerminals());
}

bool PlayerTest::LayOut() {
    std::string failed;
    if (!install_.LayOut(&failed)) {
        ADD_FAILURE() << "install: " << failed;
        return false;
    }
    return registry_.SetInstall(install_.folder());
}

bool PlayerTest::OptInToStatistics() {
    return data_.WritePlayerConfig(InstalledPlayerConfig(R"(beStatisticUser="2")"));
}

std::vector<std::string> PlayerTest::NetCalls() const {
    std::vector<std::string> calls;
    for (const JsonValue& line : data_.NetLog().lines) calls.push_back(line["call"].str());
    return calls;
}

std::string PlayerTest::Story() const {
    std::string out = "states:";
    for (LPARAM state : host_.PlayStates()) out += " " + std::to_string(state);
    out += "\nnetwork engine:";
    for (const JsonValue& line : data_.NetLog().lines) {
        // The media engine asks these all the time while it reads a task.
        if (line["call"].str() == "GetTaskInfo" || line["call"].str() == "GetPieceMap") continue;
        out += " " + line["call"].str() + "=" + std::to_string(line["result"].integer());
        if (!line["link"].missing()) out += "(" + line["link"].str() + ")";
    }
    return out;
}

}  // namespace vexo::test
