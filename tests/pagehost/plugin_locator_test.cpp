// Finding the plug-in as a browser does: by the MIME type listed under a
// plug-in key in SOFTWARE\MozillaPlugins of the user or the machine, with a
// "Path" to a file that is there.
#include "tests/pagehost/case_name.h"
#include "tests/pagehost/private_registry.h"
#include "tests/support/temp_dir.h"
#include "tools/pagehost/plugin_locator.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using namespace vexo::pagehost;

namespace {

constexpr wchar_t kMime[] = L"application/vexo-plugin";

// One plug-in registration to write before the lookup. The defaults describe the usual case, so a
// table row names the type or the kind of path only where it differs.
struct Entry {
    bool user;             // HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE
    const wchar_t* id;
    const wchar_t* file;   // in the test's folder; "missing.dll" is never made
    const wchar_t* mime = kMime;
    DWORD pathType = REG_SZ;
};

// A null `found` means that the lookup must return nothing, and `key` is then not looked at.
struct LocatorCase {
    const char* what;
    std::vector<Entry> entries;
    const wchar_t* found;  // the file, or null
    const wchar_t* key;    // where it was found
};

class PluginLocator : public ::testing::TestWithParam<LocatorCase> {};

TEST_P(PluginLocator, FindsTheRegisteredLibrary) {
    const LocatorCase& c = GetParam();
    TempDir dir;
    // Two bytes are enough because the lookup only needs the file to exist. It does not load the
    // library.
    ASSERT_TRUE(WriteFileBytes(dir.File(L"machine.dll"), "MZ"));
    ASSERT_TRUE(WriteFileBytes(dir.File(L"user.dll"), "MZ"));
    ::SetEnvironmentVariableW(L"PAGEHOST_TEST_DIR", dir.path().c_str());
    PrivateRegistry registry;
    // The registrations below write to HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, so the test must
    // not go on to them unless both lead into the private tree.
    ASSERT_TRUE(registry.Redirect());
    for (const Entry& e : c.entries) {
        std::wstring path = e.pathType == REG_EXPAND_SZ ? std::wstring(L"%PAGEHOST_TEST_DIR%\\") + e.file
                                                         : dir.File(e.file);
        ASSERT_TRUE(RegisterPlugin(e.user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, e.id, path, e.mime, e.pathType));
    }
    auto location = FindRegisteredPlugin(kMime);
    registry.EndRedirect();
    if (!c.found) {
        EXPECT_FALSE(location) << c.what;
        return;
    }
    ASSERT_TRUE(location) << c.what;
    // The path is compared in its expanded form, also when the registry holds the variable.
    EXPECT_EQ(location->path, dir.File(c.found)) << c.what;
    EXPECT_EQ(location->key, c.key) << c.what;
}

void PrintTo(const LocatorCase& c, std::ostream* os) { *os << c.what; }

// The user's keys win over the machine's, whatever the order of registration. A user entry whose
// file is missing does not end the search, so the machine's entry is still found. A key that lists
// only another type is passed over, even when it comes first and its file exists.
const LocatorCase kCases[] = {
    {"machine", {{false, L"@vexo.test/VexoInsert", L"machine.dll"}}, L"machine.dll",
     L"HKLM\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"},
    {"user", {{true, L"@vexo.test/VexoInsert", L"user.dll"}}, L"user.dll",
     L"HKCU\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"},
    {"user before machine",
     {{false, L"@vexo.test/VexoInsert", L"machine.dll"}, {true, L"@vexo.test/VexoInsert", L"user.dll"}},
     L"user.dll", L"HKCU\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"},
    {"another type", {{false, L"@other/Player", L"machine.dll", L"video/x-other"}}, nullptr, nullptr},
    {"missing file falls through",
     {{true, L"@vexo.test/VexoInsert", L"missing.dll"}, {false, L"@vexo.test/VexoInsert", L"machine.dll"}},
     L"machine.dll", L"HKLM\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"},
    {"the plug-in of the type among others",
     {{false, L"@a/First", L"user.dll", L"video/x-other"}, {false, L"@b/Second", L"machine.dll"}}, L"machine.dll",
     L"HKLM\\SOFTWARE\\MozillaPlugins\\@b/Second"},
    {"expandable path", {{false, L"@vexo.test/VexoInsert", L"machine.dll", kMime, REG_EXPAND_SZ}}, L"machine.dll",
     L"HKLM\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"},
    {"nothing registered", {}, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Registry, PluginLocator, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LocatorCase>& info) {
                             return vexo::test::CaseName(info.param.what);
                         });

// The lookup must pass over a plug-in key that lists the right type but has no "Path" value at
// all.
TEST(PluginLocatorKeys, SkipsAKeyWithoutPath) {
    PrivateRegistry registry;
    ASSERT_TRUE(registry.Redirect());
    // Declared after the registry, so the key is closed before the registry's destructor deletes
    // the tree.
    UniqueRegKey mime;
    const wchar_t key[] = L"SOFTWARE\\MozillaPlugins\\@x/NoPath\\MimeTypes\\application/vexo-plugin";
    // RegCreateKeyExW makes the missing parent keys too, so one call builds the whole branch,
    // without any value in it.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, mime.put(), nullptr),
              ERROR_SUCCESS);
    EXPECT_FALSE(FindRegisteredPlugin(kMime));
}

}  // namespace
