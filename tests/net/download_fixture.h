// The world of a download test: a terminal held open, a generated file
// served by seed servers, an install folder with VexoNet.ini, and the
// engine loaded from it and started.
#pragma once

#include "tests/net/net_install.h"
#include "tests/net/seed_control.h"
#include "tests/net/task_watch.h"
#include "tests/net/terminal_process.h"
#include "tests/net/test_content.h"
#include "tests/support/temp_dir.h"
#include "tools/seed/seed_launcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexo::test {

class DownloadTest : public ::testing::Test {
protected:
    // 12 full pieces and a short one.
    static constexpr size_t kFileSize = 12 * 262144 + 54321;

    void SetUp() override;
    void TearDown() override;

    // A seed server for the generated file; null (and a test failure) when it
    // does not start.
    seed::SeedServer* StartSeed(unsigned totalRate = 0, unsigned rate = 0,
                                const std::vector<std::wstring>& moreFiles = {});
    // Writes VexoNet.ini (`ini`, plus the downloads folder and [net] limits
    // unless given), loads the engine and starts it.
    void StartEngine(const std::string& ini);
    INetEngine* engine() const { return install_.engine(); }

    // AddTask with the player's flag; the hash through `hash` when added.
    int Add(const std::string& link, std::string* hash = nullptr);
    std::string link() const { return ProductLink(content_.size(), hash_, name_); }
    std::wstring FinalPath() const { return install_.Downloads() + L"\\" + ToWideName(); }
    std::wstring PartialPath() const { return FinalPath() + L".!mv"; }
    // Requests for the task that a seed logged.
    std::vector<SeedRequest> Requests(const seed::SeedServer& seed) const;
    // Waits until no request of the seed is in flight any more.
    bool WaitSeedIdle(const seed::SeedServer& seed, DWORD timeoutMs) const;

    std::wstring ToWideName() const { return std::wstring(name_.begin(), name_.end()); }

    TempDir media_;
    TerminalKeeper terminal_;
    NetInstall install_;
    std::vector<std::unique_ptr<seed::SeedServer>> seeds_;
    std::string name_ = "clip.bin";
    std::string content_;
    std::wstring contentPath_;
    std::string hash_;
};

}  // namespace vexo::test
