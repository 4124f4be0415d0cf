// HKEY_LOCAL_MACHINE redirected for one test: the player's own registry
// reader sees the private tree, writes through HKLM land in it, and nothing
// of it is left once the override goes.
#include "platform/handle.h"
#include "services/settings/install_folders.h"
#include "services/settings/reg_path.h"
#include "services/util/md5.h"
#include "tests/player_world/registry_override.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::test {
namespace {

std::wstring InstallFolderSeen() {
    return FindInstallFolder(HKEY_LOCAL_MACHINE, kInstallKeyPath, nullptr);
}

// A key every Windows machine has in HKLM and a private tree lacks.
const wchar_t kMachineKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

bool KeyExists(HKEY root, const std::wstring& path) {
    UniqueRegKey key;
    return ::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

TEST(RegistryOverride, PlayerReadsThePrivateTreeUntilTheOverrideGoes) {
    const std::wstring machine = InstallFolderSeen();
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMachineKey));
    TempDir install, insert;
    std::wstring privatePath;
    {
        RegistryOverride registry;
        ASSERT_TRUE(registry.active());
        privatePath = registry.path();
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachineKey));

        // An empty tree is a machine without the player: the module's own folder.
        EXPECT_EQ(InstallFolderSeen(), ModuleFolder(nullptr));
        ASSERT_TRUE(registry.SetInstall(install.path()));
        EXPECT_EQ(InstallFolderSeen(), install.path());
        ASSERT_TRUE(registry.SetInsertPath(insert.path()));
        EXPECT_EQ(InstallFolderSeen(), insert.path());
        ASSERT_TRUE(registry.DeleteValue(kInstallKeyPath, L"Insertpath"));
        EXPECT_EQ(InstallFolderSeen(), install.path());

        ASSERT_TRUE(registry.SetDefaultLanguage(L"2052"));
        wchar_t language[16] = {};
        EXPECT_TRUE(CRegPath(HKEY_LOCAL_MACHINE, kOptionKeyPath)
                        .ReadString(L"", L"DefaultLan", language, sizeof language));
        EXPECT_STREQ(language, L"2052");

        // The code under test may make keys of its own through HKLM.
        EXPECT_TRUE(CRegPath(HKEY_LOCAL_MACHINE, L"Software\\VexoPlayer\\Fresh\\Deeper")
                        .WriteString(L"Written", L"yes"));
        std::wstring written;
        EXPECT_TRUE(
            registry.ReadString(L"Software\\VexoPlayer\\Fresh\\Deeper", L"Written", &written));
        EXPECT_EQ(written, L"yes");
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, privatePath + L"\\Software\\VexoPlayer\\Fresh"));
    }
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kMachineKey));
    EXPECT_EQ(InstallFolderSeen(), machine);
    EXPECT_NE(machine, install.path());
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, privatePath));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\VexoPlayer\\Fresh"));
}

// The player hashes and checks signatures while HKLM is redirected; the
// system finds its cryptographic providers there.
TEST(RegistryOverride, CryptographyStillWorksWhileRedirected) {
    RegistryOverride registry;
    ASSERT_TRUE(registry.active());
    std::wstring hex;
    ASSERT_TRUE(Md5Hex("abc", 3, hex));
    EXPECT_EQ(hex, L"900150983CD24FB0D6963F7D28E17F72");
}

TEST(RegistryOverride, EachOverrideHasATreeOfItsOwn) {
    RegistryOverride first;
    ASSERT_TRUE(first.active());
    ASSERT_TRUE(first.SetInstall(L"C:\\first"));
    std::wstring firstPath = first.path();
    first.Undo();
    EXPECT_FALSE(first.active());

    RegistryOverride second;
    ASSERT_TRUE(second.active());
    EXPECT_NE(second.path(), firstPath);
    std::wstring value;
    EXPECT_FALSE(second.ReadString(kInstallKeyPath, L"Install", &value));
    EXPECT_EQ(InstallFolderSeen(), ModuleFolder(nullptr));
}

}  // namespace
}  // namespace vexo::test
