// The install folder from the registry or this module, and the data folder.
#include "services/settings/install_folders.h"
#include "tests/settings/test_reg_key.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vexo;
using vexo::test::TestRegKey;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvironmentValue {
public:
    EnvironmentValue(const wchar_t* name, const wchar_t* value) : name_(name) {
        // With no buffer the call returns the size needed, counting the final zero, or 0 for an
        // unset variable. A variable set to an empty text gives 1, so it is kept as an empty
        // string and not taken for unset.
        DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
        if (n > 0) {
            std::vector<wchar_t> old(n);
            ::GetEnvironmentVariableW(name, old.data(), n);
            // Built from the pointer, so the string ends at the zero and does not include it.
            old_ = std::wstring(old.data());
        }
        ::SetEnvironmentVariableW(name, value);
    }
    // Passing null deletes the variable, which restores one that was not set before.
    ~EnvironmentValue() { ::SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

private:
    // Only the pointer is kept, so the name must outlive this object. A literal does.
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

}  // namespace

TEST(Folder, ModuleFolderIsThePathUpToTheLastBackslash) {
    std::wstring folder = ModuleFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    // With a null module the folder is that of the running program, which is this test executable.
    EXPECT_TRUE(test::FileExists(folder + L"\\settings_tests.exe"));
}

TEST(Folder, InsertpathCountsOnlyAfterInstallWasRead) {
    const std::wstring module = ModuleFolder(nullptr);
    const DWORD number = 1;
    struct Case {
        const char* name;
        const wchar_t* install;  // null: absent
        const wchar_t* insertpath;
        // A null install with installIsNumber set stores Install as a REG_DWORD. The value then
        // exists but is no string, and Insertpath is ignored as if Install were absent.
        bool installIsNumber;
        std::wstring expected;
    } cases[] = {
        {"install only", L"C:\\Vexo", nullptr, false, L"C:\\Vexo"},
        {"both", L"C:\\Vexo", L"D:\\Insert", false, L"D:\\Insert"},
        {"empty install, insertpath", L"", L"D:\\Insert", false, L"D:\\Insert"},
        {"insertpath only", nullptr, L"D:\\Insert", false, module},
        {"install not a string", nullptr, L"D:\\Insert", true, module},
        {"install, empty insertpath", L"C:\\Vexo", L"", false, module},
        {"nothing", nullptr, nullptr, false, module},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new key for each case, so no value of an earlier case is left behind.
        TestRegKey key;
        // Each term is true when the case leaves that value out, so only a failed write makes this
        // false.
        bool stored = (!c.install || key.SetString(L"", L"Install", c.install)) &&
                      (!c.installIsNumber || key.SetRaw(L"", L"Install", REG_DWORD, &number, 4)) &&
                      (!c.insertpath || key.SetString(L"", L"Insertpath", c.insertpath));
        ASSERT_TRUE(stored);
        EXPECT_EQ(FindInstallFolder(HKEY_CURRENT_USER, key.path(), nullptr), c.expected);
    }
    // No key at all.
    EXPECT_EQ(FindInstallFolder(HKEY_CURRENT_USER, L"Software\\VexoTest\\NoSuchKey", nullptr),
              module);
}

TEST(Folder, DataFolderDependsOnTheSystemVersion) {
    // A fixed profile folder keeps the expected paths independent of the machine.
    EnvironmentValue profile(L"ALLUSERSPROFILE", L"C:\\AllUsersTest");
    // 105 and 106 are the two sides of the border: up to 105 the data folder is the install
    // folder, from 106 on it lies under ALLUSERSPROFILE.
    struct Case {
        int osCode;
        const wchar_t* expected;
    } cases[] = {
        {51, L"C:\\Vexo\\"},
        {105, L"C:\\Vexo\\"},
        {106, L"C:\\AllUsersTest\\VexoPlayer\\"},
        {110, L"C:\\AllUsersTest\\VexoPlayer\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.osCode);
        EXPECT_EQ(DataFolderFor(L"C:\\Vexo", c.osCode), c.expected);
    }
}
