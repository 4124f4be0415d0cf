// The start-up of the settings: folders and the first load, once per process.
#include "services/settings/install_folders.h"
#include "services/settings/player_config.h"
#include "services/settings/settings_startup.h"
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "tests/settings/test_reg_key.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace vexo;
using vexo::test::TestRegKey;
using vexo::test::TempDir;

namespace {

int CountPlaySate(const std::wstring& file) {
    CXmlDoc doc;
    CXmlNode root;
    CXmlNodeList list;
    if (!doc.Create() || !doc.Load(file) || !doc.SelectSingleNode(L"VexoPlayer", root) ||
        !root.SelectNodes(L"PlaySate", list))
        return -1;
    return list.GetLength();
}

}  // namespace

TEST(Settings, StartupRunsOnceForAllCallers) {
    // An installation whose data folder (before Vista) is the install folder.
    TempDir install;
    TestRegKey key;
    ASSERT_TRUE(key.SetString(L"", L"Install", install.path()));
    const std::wstring config = PlayerConfigPath(install.path() + L"\\");
    ASSERT_TRUE(test::WriteFileBytes(
        config, "<VexoPlayer Version=\"5.9.133.0\"><Other beStatisticUser=\"2\"/></VexoPlayer>"));

    SettingsStartup startup;
    PlayerSettings settings;
    const StartupSource source{HKEY_CURRENT_USER, key.path(), nullptr, 105};
    std::vector<std::wstring> results(8);
    std::vector<std::thread> players;
    for (std::wstring& result : results)
        players.emplace_back([&] { result = startup.Run(source, settings); });
    for (std::thread& t : players) t.join();

    for (const std::wstring& result : results) EXPECT_EQ(result, install.path());
    EXPECT_EQ(settings.InstallFolder(), install.path());
    EXPECT_EQ(settings.DataFolder(), install.path() + L"\\");
    EXPECT_TRUE(settings.StatisticsUser());
    EXPECT_EQ(CountPlaySate(config), 1);

    // Later players neither read the registry nor the file again.
    TempDir elsewhere;
    ASSERT_TRUE(key.SetString(L"", L"Install", elsewhere.path()));
    settings.SetStatisticsUser(false);
    EXPECT_EQ(startup.Run(source, settings), install.path());
    EXPECT_FALSE(settings.StatisticsUser());
    EXPECT_EQ(settings.DataFolder(), install.path() + L"\\");
}

TEST(Settings, StartupWithoutAnyInstallFolderDoesNothingElse) {
    TestRegKey key;  // no values
    SettingsStartup startup;
    PlayerSettings settings;
    settings.SetStatisticsUser(true);
    // A module handle that names no module: there is no folder to fall back to.
    HMODULE none = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x10));
    EXPECT_EQ(startup.Run({HKEY_CURRENT_USER, key.path(), none, 106}, settings), L"");
    EXPECT_EQ(settings.DataFolder(), L"");
    EXPECT_TRUE(settings.StatisticsUser());  // no start-up load happened
}

TEST(Settings, ProcessStartupFillsTheProcessRecordOnce) {
    // Whatever the machine's installation key says (the installer's tests may
    // be writing it meanwhile), there is a folder: at worst this module's.
    // Before Vista the data folder is the install folder, so nothing outside
    // it is read.
    ASSERT_TRUE(InitProcessSettings(nullptr, 105));
    const std::wstring install = ProcessSettings().InstallFolder();
    ASSERT_FALSE(install.empty());
    EXPECT_EQ(ProcessSettings().DataFolder(), install + L"\\");
    // A second player changes nothing, even with another OS code.
    ASSERT_TRUE(InitProcessSettings(nullptr, kOsCodeVista));
    EXPECT_EQ(ProcessSettings().InstallFolder(), install);
    EXPECT_EQ(ProcessSettings().DataFolder(), install + L"\\");
}
