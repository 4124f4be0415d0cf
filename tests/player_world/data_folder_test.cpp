// The data folder moved for one test: the player finds it where the test
// says, the statistics library of the install logs there, and the old
// environment comes back.
#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "services/settings/install_folders.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/environment_value.h"
#include "tests/player_world/player_install.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::test {
namespace {

TEST(DataFolderOverride, InstalledStatisticsLibraryLogsIntoTheMovedDataFolder) {
    // Read before the override exists, so that the checks after the block have the original values
    // to compare with.
    const std::wstring profileBefore = EnvironmentValue(L"ALLUSERSPROFILE");
    const std::wstring statLogBefore = EnvironmentValue(L"VEXO_STAT_LOG");
    std::wstring moved;
    {
        DataFolderOverride data;
        ASSERT_TRUE(data.ready());
        moved = data.profile();
        // For the Vista code the data folder must come from the moved ALLUSERSPROFILE, not from
        // the install path passed first.
        EXPECT_EQ(DataFolderFor(L"C:\\unused", kOsCodeVista), data.DataFolder());
        EXPECT_TRUE(FileExists(data.File(L"Playlist")));
        EXPECT_EQ(EnvironmentValue(L"VEXO_NET_LOG"), data.NetLogPath());

        // Laid out while the override is active, because an install also puts its downloads folder
        // into the data folder.
        PlayerInstall install;
        std::string failed;
        ASSERT_TRUE(install.LayOut(&failed)) << failed;
        // The altered search path lets the loader look for dependencies in the library's own
        // folder. Being declared after install, the module is released first; Windows does not
        // delete the file of a loaded library.
        UniqueModule library(::LoadLibraryExW(install.File(kStatisticsModule).c_str(), nullptr,
                                              LOAD_WITH_ALTERED_SEARCH_PATH));
        ASSERT_TRUE(library);
        auto send = reinterpret_cast<SendStatFn>(
            reinterpret_cast<void*>(::GetProcAddress(library.get(), kExportSendStat)));
        ASSERT_NE(send, nullptr);
        StatEntry entry = {};
        entry.field = kStatFieldBufferMs;
        entry.type = kStatTypeUInt32;
        entry.value.u32 = 4321;
        send(kStatEventBuffering, &entry, 1, 1, 5000);

        JsonLines log = data.StatLog();
        EXPECT_EQ(log.bad, 0);
        // One call must give exactly one line. Its value 4321 ties it to the entry sent above, and
        // its pid shows that the library logged from inside this process.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0]["event"].integer(), kStatEventBuffering);
        EXPECT_EQ(log.lines[0]["entries"][0]["value"].integer(), 4321);
        EXPECT_EQ(log.lines[0]["pid"].integer(), static_cast<long long>(::GetCurrentProcessId()));
        EXPECT_TRUE(data.NetLog().lines.empty());
    }
    // The block has ended, so the override's destructor has run: the variables are back and the
    // temporary folder is gone.
    EXPECT_EQ(EnvironmentValue(L"ALLUSERSPROFILE"), profileBefore);
    EXPECT_EQ(EnvironmentValue(L"VEXO_STAT_LOG"), statLogBefore);
    EXPECT_NE(profileBefore, moved);
    EXPECT_FALSE(FileExists(moved));
}

}  // namespace
}  // namespace vexo::test
