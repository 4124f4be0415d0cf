// The plug-in library's exported entry points and the checks they make of
// the tables a browser hands them, called as a browser calls them.
#include "hosts/npapi/np_api.h"
#include "platform/handle.h"
#include "tests/plugin/plugin_world.h"

#include "services/identity/version_info.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {
// A missing export comes back as null, which the caller must check before calling it. The step
// through void* keeps compilers from warning about a cast between unrelated function types.
template <typename F>
F Entry(HMODULE library, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(library, name)));
}
}  // namespace

TEST(PluginEntryPoints, CheckTheTablesTheyAreGiven) {
    UniqueModule library(::LoadLibraryW(test::PluginLibraryPath().c_str()));
    ASSERT_TRUE(library) << "npVexoInsert.dll next to the test program";
    // These pointers are good only while `library` keeps the module loaded.
    auto getEntryPoints = Entry<NP_GetEntryPointsFunc>(library.get(), kNpGetEntryPointsName);
    auto initialize = Entry<NP_InitializeFunc>(library.get(), kNpInitializeName);
    auto shutdown = Entry<NP_ShutdownFunc>(library.get(), kNpShutdownName);
    ASSERT_TRUE(getEntryPoints && initialize && shutdown);

    struct PluginCase { bool present; uint16_t size; NPError expected; };
    // The sizes test the boundary: in a 32-bit build two 16-bit fields and 14 pointers up to
    // setvalue take 4 + 14 * 4 = 60 bytes, so 59 is refused.
    for (const PluginCase& c : {PluginCase{false, 0, 3}, PluginCase{true, 59, 3}, PluginCase{true, 60, 0}}) {
        NPPluginFuncs table{};
        table.size = c.size;
        EXPECT_EQ(getEntryPoints(c.present ? &table : nullptr), c.expected) << c.size;
        // Only an accepted table has been filled in; in a refused one the pointers called below
        // could still be null.
        if (c.expected == NPERR_NO_ERROR) {
            EXPECT_EQ(table.version, 22);
            EXPECT_TRUE(table.newp && table.destroy && table.setwindow && table.getvalue && table.setvalue);
            EXPECT_EQ(table.javaClass, nullptr);
            // Never passed to newp, so it carries no plug-in data. Name and description must be
            // answered even so, while the window query and setwindow report an error.
            NPP_t instance{};
            const char* name = nullptr;
            EXPECT_EQ(table.getvalue(&instance, NPPVpluginNameString, &name), 0);
            EXPECT_STREQ(name, "VexoInsert");
            EXPECT_EQ(table.getvalue(&instance, NPPVpluginDescriptionString, &name), 0);
            EXPECT_STREQ(name, "VexoInsert plugin");
            EXPECT_EQ(table.getvalue(&instance, NPPVpluginWindowBool, &name), 1);
            // A null instance gives another error, 2 instead of 1, even for the name, which needs
            // no instance data.
            EXPECT_EQ(table.getvalue(nullptr, NPPVpluginNameString, &name), 2);
            EXPECT_EQ(table.setwindow(nullptr, nullptr), 2);
            EXPECT_EQ(table.setwindow(&instance, nullptr), 1);
            EXPECT_EQ(table.writeready(&instance, nullptr), 0x0FFFFFFF);
            // The whole length is reported as consumed, 77 of 77, with a null buffer, so the data
            // must not be read.
            EXPECT_EQ(table.write(&instance, nullptr, 0, 77, nullptr), 77);
        }
    }
    struct BrowserCase { bool present; uint16_t size; uint16_t version; NPError expected; };
    // Each refusal has a single cause: no table, one byte too few, or a major version of 1 in the
    // high byte at a sufficient size. 0x001B is major 0, minor 27, and passes.
    const BrowserCase browsers[] = {
        {false, 196, 0, 3}, {true, 195, 0x001B, 3}, {true, 196, 0x0100, 8}, {true, 196, 0x001B, 0},
    };
    for (const BrowserCase& c : browsers) {
        // The function pointers stay null even in the accepted case, so initialize has to succeed
        // without calling into the browser.
        NPNetscapeFuncs table{};
        table.size = c.size;
        table.version = c.version;
        EXPECT_EQ(initialize(c.present ? &table : nullptr), c.expected) << c.size << " " << c.version;
    }
    // Comes after the one accepted initialize, which is the last row of the table.
    EXPECT_EQ(shutdown(), 0);
}

// The exports found by name besides the plug-in's: regsvr32 and installers
// look up the server's entry points.
TEST(PluginEntryPoints, ExportsTheServerEntryPointsByName) {
    UniqueModule library(::LoadLibraryW(test::PluginLibraryPath().c_str()));
    ASSERT_TRUE(library) << "npVexoInsert.dll next to the test program";
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"}) {
        // Only the presence of the exports is checked; calling DllRegisterServer here could change
        // the machine's registration.
        EXPECT_NE(::GetProcAddress(library.get(), name), nullptr) << name;
    }
}

namespace {

// Browsers that scan plug-in folders learn the MIME type from the version
// resource.
TEST(PluginVersion, NamesTheMimeTypeAndTheVersion) {
    const std::wstring dll = vexo::test::PluginLibraryPath();
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"MIMEType", L"application/vexo-plugin"},
        {L"OriginalFilename", L"npVexoInsert.dll"},
        {L"ProductName", L"VexoInsert"},
        {L"FileVersion", L"5, 9, 133, 0"},
        {L"CompanyName", L"Vexo Technology Co.,Ltd"},
    };
    for (const auto& c : cases) EXPECT_EQ(vexo::GetVersionString(dll, c.name), c.value) << c.name;
    // The same version is expected in two notations, with commas in the FileVersion string and
    // with dots here, so a new version number means changing both.
    EXPECT_EQ(vexo::GetFileVersionText(dll), L"5.9.133.0");
}

}  // namespace
