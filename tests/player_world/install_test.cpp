// The install folder a player test starts from: what a fresh installation
// holds, and each part a damaged-installation test can leave out or change.
#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "tests/net/module_paths.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/player_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::test {
namespace {

// Lists the plain files directly inside a folder, without those in its subfolders. A folder that
// cannot be listed gives an empty list, so callers that loop over the result check it first.
std::vector<std::wstring> FileNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (::FindNextFileW(find.get(), &found));
    return names;
}

// The default "(none)" tells a missing key from one with an empty value. The buffer holds 511
// characters and the terminating null, and a longer value would be cut.
std::wstring IniValue(const std::wstring& ini, const wchar_t* section, const wchar_t* key) {
    wchar_t value[512] = {};
    ::GetPrivateProfileStringW(section, key, L"(none)", value, 512, ini.c_str());
    return value;
}

std::string Utf8(const std::wstring& text) { return ToBytes(text, CP_UTF8); }

// Every install lays out its downloads folder in the data folder: a private one.
class PlayerInstallTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no install is laid
    // out without its data folder.
    void SetUp() override { ASSERT_TRUE(data_.ready()); }
    // GoogleTest builds a new fixture for each test, so tests do not share a data folder. Installs
    // local to a test body are destroyed before it.
    DataFolderOverride data_;
};

TEST_F(PlayerInstallTest, FreshInstallHasEveryComponentTheSkinTheLanguageAndTheNetworkSettings) {
    const DataFolderOverride& data = data_;
    PlayerInstall install;
    install.WithSeeds({L"http://127.0.0.1:8101", L"http://127.0.0.1:8102"})
        .WithIniSections("[net]\r\nper_seed=1\r\n");
    std::string failed;
    ASSERT_TRUE(install.LayOut(&failed)) << failed;

    for (const wchar_t* name : kInstallComponents) {
        SCOPED_TRACE(Utf8(name));
        std::string copy = ReadFileBytes(install.File(name));
        // Two empty reads would compare equal as well, so the copy must first be shown to hold
        // something.
        EXPECT_FALSE(copy.empty());
        EXPECT_EQ(copy, ReadFileBytes(BesideTestProgram(name)));
    }
    EXPECT_EQ(ReadFileBytes(install.File(kLanguageRelative)),
              ReadFileBytes(BesideTestProgram(L"zh_CN.dll")));

    EXPECT_EQ(ReadFileBytes(install.File(kSkinFileRelative)),
              ReadFileBytes(BuiltSkinsFolder() + L"\\Common\\skin_insert.xml"));
    EXPECT_TRUE(FileExists(install.File(kLogoRelative)));
    std::vector<std::wstring> images = FileNames(BuiltSkinsFolder() + L"\\Common\\images");
    // With no images the loop below would pass without checking anything.
    ASSERT_FALSE(images.empty());
    for (const std::wstring& image : images)
        EXPECT_TRUE(FileExists(install.File(L"Skins\\Common\\images\\" + image))) << Utf8(image);

    // Read as the network engine reads it; the downloads go to the data folder.
    std::wstring ini = install.File(kNetIniName);
    // This is the UTF-16LE byte-order mark, by which GetPrivateProfileStringW knows the file as
    // Unicode.
    EXPECT_EQ(ReadFileBytes(ini).substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(IniValue(ini, L"seeds", L"seed1"), L"http://127.0.0.1:8101");
    EXPECT_EQ(IniValue(ini, L"seeds", L"seed2"), L"http://127.0.0.1:8102");
    // Two seeds were given and are numbered from 1, so seed3 must be missing.
    EXPECT_EQ(IniValue(ini, L"seeds", L"seed3"), L"(none)");
    EXPECT_EQ(IniValue(ini, L"downloads", L"path"), data.File(L"Downloads"));
    EXPECT_EQ(install.downloads(), data.File(L"Downloads"));
    EXPECT_TRUE(FileExists(data.File(L"Downloads")));
    // The extra section must arrive in the file alongside the seeds and the downloads path.
    EXPECT_EQ(IniValue(ini, L"net", L"per_seed"), L"1");
}

TEST_F(PlayerInstallTest, WithoutLeavesOutThatFileAlone) {
    std::vector<std::wstring> parts(std::begin(kInstallComponents), std::end(kInstallComponents));
    // The settings file is no component, but it can be left out by name in the same way.
    parts.push_back(kNetIniName);
    for (const std::wstring& left : parts) {
        SCOPED_TRACE(Utf8(left));
        PlayerInstall install;
        std::string failed;
        ASSERT_TRUE(install.Without(left).LayOut(&failed)) << failed;
        // Every part is checked in each round, not just the missing one: existence must be false
        // for the part left out and true for all others. Leaving out too much fails here as surely
        // as leaving out nothing.
        for (const std::wstring& part : parts)
            EXPECT_EQ(FileExists(install.File(part)), part != left) << Utf8(part);
        EXPECT_TRUE(FileExists(install.File(kSkinFileRelative)));
        EXPECT_TRUE(FileExists(install.File(kLanguageRelative)));
    }
}

TEST_F(PlayerInstallTest, SkinAndLanguageCanBeLeftOutOrTheSkinChanged) {
    PlayerInstall bare;
    std::string failed;
    ASSERT_TRUE(bare.WithoutSkin().WithoutLanguage().LayOut(&failed)) << failed;
    // The folders themselves must be absent, not merely empty.
    EXPECT_FALSE(FileExists(bare.File(L"Skins")));
    EXPECT_FALSE(FileExists(bare.File(L"Language")));
    EXPECT_TRUE(FileExists(bare.File(kMediaEngineModule)));

    std::string built = ReadFileBytes(BuiltSkinsFolder() + L"\\Common\\skin_insert.xml");
    // The expected text below is computed from this file, so an empty read would make the
    // comparison say little.
    ASSERT_FALSE(built.empty());
    PlayerInstall variant;
    ASSERT_TRUE(variant
                    .WithSkinVariant([](const std::string& xml) {
                        // Cutting the text in half leaves a broken document: of 1001 bytes the
                        // first 500 stay. The layout must write what the callback returns as it
                        // is, without needing it to be valid XML.
                        return "<!-- variant -->\r\n" + xml.substr(0, xml.size() / 2);
                    })
                    .LayOut(&failed))
        << failed;
    EXPECT_EQ(ReadFileBytes(variant.File(kSkinFileRelative)),
              "<!-- variant -->\r\n" + built.substr(0, built.size() / 2));
    // The callback changes the XML alone; the number of images must stay that of the built skin.
    EXPECT_EQ(FileNames(variant.File(L"Skins\\Common\\images")).size(),
              FileNames(BuiltSkinsFolder() + L"\\Common\\images").size());
}

// The changed media module must differ in one respect: it loads and has the clear export but not
// the init export. A normal install goes through the same probe to show that the probe finds both
// when they are there.
TEST_F(PlayerInstallTest, MediaLackingInitLoadsButHasNoStartExport) {
    struct Exports {
        bool loaded, init, clear;
    };
    auto exportsOf = [](const std::wstring& path) {
        // The module is held only for this call, and the result is three plain flags, so nothing
        // refers to it after it is released.
        UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        // Each lookup is guarded by the module, so after a failed load GetProcAddress is not
        // called and both flags are false.
        return Exports{static_cast<bool>(module),
                       module && ::GetProcAddress(module.get(), kExportInitVexoMedia) != nullptr,
                       module && ::GetProcAddress(module.get(), kExportClearVexoMedia) != nullptr};
    };
    PlayerInstall normal, lacking;
    std::string failed;
    ASSERT_TRUE(normal.LayOut(&failed)) << failed;
    ASSERT_TRUE(lacking.WithMediaLackingInit().LayOut(&failed)) << failed;

    Exports good = exportsOf(normal.File(kMediaEngineModule));
    EXPECT_TRUE(good.loaded && good.init && good.clear);
    Exports bad = exportsOf(lacking.File(kMediaEngineModule));
    // A module that failed to load would also report no init export, so this check gives the next
    // one its meaning.
    EXPECT_TRUE(bad.loaded);
    EXPECT_FALSE(bad.init);
    EXPECT_TRUE(bad.clear);
}

}  // namespace
}  // namespace vexo::test
