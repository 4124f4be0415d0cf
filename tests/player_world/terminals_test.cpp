// The terminal as the player's bootstrap starts it, through the shell from
// the install folder while HKLM is redirected, and its end in a test's
// teardown, even while a client still holds a registration with it.
#include "standins/terminal/terminal_protocol.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/player_install.h"
#include "tests/player_world/registry_override.h"
#include "tests/player_world/terminals.h"

#include "controller/engine_interfaces.h"
#include "platform/handle.h"

#include <gtest/gtest.h>
#include <shellapi.h>

namespace vexo::test {
namespace {

constexpr DWORD kBoundMs = 20000;  // keeps a broken terminal from hanging the test

std::wstring ImageOf(HANDLE process) {
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path, &size)) return {};
    return std::wstring(path, size);
}

// The teardown every test that may start a terminal has.
class Terminals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EndTerminals(kBoundMs)) << "a terminal of an earlier test would not end";
    }
    void TearDown() override { EndTerminals(kBoundMs); }
};

TEST_F(Terminals, EndTerminalsEndsTheTerminalTheShellStarted) {
    ASSERT_EQ(CountTerminalWindows(), 0);

    DataFolderOverride data;
    PlayerInstall install;
    std::string failed;
    ASSERT_TRUE(install.LayOut(&failed)) << failed;
    RegistryOverride registry;
    ASSERT_TRUE(registry.active());
    ASSERT_TRUE(registry.SetInstall(install.folder()));

    std::wstring exe = install.File(kTerminalExecutable);
    HINSTANCE started = ::ShellExecuteW(nullptr, nullptr, exe.c_str(), nullptr, nullptr, SW_HIDE);
    ASSERT_GT(reinterpret_cast<INT_PTR>(started), 32);
    HWND terminal = WaitForTerminalWindow(kBoundMs);
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(CountTerminalWindows(), 1);
    wchar_t title[64] = {};
    ::GetWindowTextW(terminal, title, 64);
    EXPECT_STREQ(title, kTerminalWindowTitle);

    DWORD pid = 0;
    ::GetWindowThreadProcessId(terminal, &pid);
    UniqueHandle process(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    ASSERT_TRUE(process);
    EXPECT_EQ(::CompareStringOrdinal(ImageOf(process.get()).c_str(), -1, exe.c_str(), -1, TRUE),
              CSTR_EQUAL)
        << "the install folder's copy runs";

    // As a network engine would: registered, so the terminal would not end by itself.
    DWORD_PTR cookie = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(terminal, terminal::kMsgRegister, ::GetCurrentProcessId(), 0,
                                      SMTO_ABORTIFHUNG, 2000, &cookie));
    EXPECT_NE(cookie, 0u);

    EXPECT_TRUE(EndTerminals(kBoundMs));
    EXPECT_EQ(CountTerminalWindows(), 0);
    EXPECT_FALSE(::IsWindow(terminal));
    EXPECT_EQ(::WaitForSingleObject(process.get(), 0), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace vexo::test
