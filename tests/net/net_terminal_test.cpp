// The terminal and the engine's tie to it. These tests start and stop the
// one machine-wide "Vexo Terminal" window, so CTest runs them alone.
#include "platform/text.h"
#include "standins/terminal/terminal_protocol.h"
#include "tests/net/download_fixture.h"
#include "tests/net/module_paths.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

constexpr DWORD kBound = 20000;  // keeps a broken terminal from hanging a test

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hwnd, message, wParam, 0, SMTO_ABORTIFHUNG, 2000, &result))
        return -1;
    return static_cast<LRESULT>(result);
}

DWORD ExitCode(HANDLE process) {
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process, &code);
    return code;
}

class NetTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetEnvironmentVariableW(L"VEXO_NET_LOG", media_.File(L"net_log.jsonl").c_str());
        ASSERT_TRUE(CloseAllTerminals(kBound)) << "a terminal of an earlier test would not close";
    }
    void TearDown() override {
        install_.Unload();
        CloseAllTerminals(kBound);
        ::SetEnvironmentVariableW(L"VEXO_NET_LOG", nullptr);
    }
    void LoadEngine(const std::string& ini) {
        ASSERT_TRUE(install_.WriteIni(
            ini + "[downloads]\r\npath=" + ToBytes(install_.Downloads(), CP_UTF8) +
            "\r\n[terminal]\r\nwait_ms=300\r\n[net]\r\ntimeout_ms=1500\r\n"));
        ASSERT_TRUE(install_.Load());
    }
    // A terminal of ours; its window through `window`.
    UniqueHandle Launch(const std::wstring& arguments, HWND* window) {
        UniqueHandle process = StartTerminal(arguments);
        EXPECT_TRUE(process);
        EXPECT_TRUE(WaitFor([&] { return (*window = FindTerminalWindow()) != nullptr; }, kBound));
        return process;
    }

    TempDir media_;
    NetInstall install_;
};

TEST_F(NetTerminal, TheEngineRefusesToRunWithoutTheTerminalAndHoldsItWhileRunning) {
    LoadEngine("[seeds]\r\nseed1=http://127.0.0.1:1\r\n");
    INetEngine* engine = install_.engine();
    const std::string link = ProductLink(1000, std::string(40, 'a'), "clip.bin");
    char hash[kTaskHashLength];
    EXPECT_EQ(engine->Start(), kNetAddUnavailable);
    EXPECT_EQ(engine->AddTask(link.c_str(), hash, "", 1), kNetAddUnavailable);
    EXPECT_EQ(engine->AddLiveTask("live", hash, 1), kNetAddUnavailable);
    TaskInfo info{};
    EXPECT_EQ(engine->GetTaskInfo(std::string(40, 'a').c_str(), &info), kNetNotReady);

    // The player starts the terminal, then the engine (or restarts it).
    HWND window = nullptr;
    UniqueHandle terminal = Launch(L"/linger:300", &window);
    ASSERT_TRUE(window);
    ASSERT_EQ(engine->Start(), 0);
    EXPECT_EQ(Send(window, terminal::kMsgClientCount, 0), 1);
    EXPECT_EQ(engine->AddTask(link.c_str(), hash, "", 1), 0);
    EXPECT_EQ(engine->Start(), 0);  // a restart keeps the one registration
    EXPECT_EQ(Send(window, terminal::kMsgClientCount, 0), 1);

    // The last client goes: the terminal ends by itself, cleanly.
    install_.Unload();
    ASSERT_EQ(::WaitForSingleObject(terminal.get(), kBound), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(terminal.get()), 0u);
    EXPECT_EQ(FindTerminalWindow(), nullptr);
}

TEST_F(NetTerminal, TheTerminalIsAloneEndsOnCloseAndForgetsClientsThatDied) {
    HWND window = nullptr;
    UniqueHandle terminal = Launch(L"/linger:200", &window);
    ASSERT_TRUE(window);
    // A second terminal sees the first and leaves at once.
    UniqueHandle second = StartTerminal(L"");
    ASSERT_EQ(::WaitForSingleObject(second.get(), kBound), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(second.get()), 0u);
    EXPECT_EQ(FindTerminalWindow(), window);

    // A client process that ends without unregistering is dropped, and then
    // the terminal goes.
    std::wstring exe = BesideTestProgram(kTerminalExecutable);
    std::wstring line = L"\"" + exe + L"\" /idle:1";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION client{};
    ASSERT_TRUE(::CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                 nullptr, nullptr, &startup, &client));
    UniqueHandle clientProcess(client.hProcess), clientThread(client.hThread);
    ASSERT_GT(Send(window, terminal::kMsgRegister, client.dwProcessId), 0);
    EXPECT_EQ(Send(window, terminal::kMsgClientCount, 0), 1);
    EXPECT_EQ(Send(window, terminal::kMsgUnregister, 12345), 0);  // not a cookie it gave
    ::TerminateProcess(clientProcess.get(), 0);
    ASSERT_EQ(::WaitForSingleObject(terminal.get(), kBound), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(terminal.get()), 0u);

    // WM_CLOSE ends a terminal even while a client is registered.
    terminal = Launch(L"", &window);
    ASSERT_TRUE(window);
    ASSERT_GT(Send(window, terminal::kMsgRegister, ::GetCurrentProcessId()), 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(terminal.get(), kBound), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(terminal.get()), 0u);
}

TEST_F(NetTerminal, AWindowOfThatTitleFromElsewhereCountsAsTheTerminal) {
    // Other programs (the player's tests, for one) may stand in for the
    // terminal with a window of its title.
    HWND stand = ::CreateWindowExW(0, L"STATIC", kTerminalWindowTitle, WS_OVERLAPPED, 0, 0, 0, 0,
                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(stand);
    LoadEngine("");
    EXPECT_EQ(install_.engine()->Start(), 0);
    install_.Unload();
    ::DestroyWindow(stand);
}

// The engine holds its tasks while the terminal is gone and goes on when the
// player restarts it.
class NetTerminalLoss : public DownloadTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(CloseAllTerminals(kBound));
        DownloadTest::SetUp();
    }
    void TearDown() override {
        DownloadTest::TearDown();
        CloseAllTerminals(kBound);
    }
};

TEST_F(NetTerminalLoss, TasksWaitForTheTerminalAndResumeAfterStart) {
    seed::SeedServer* seed = StartSeed(300000);
    ASSERT_TRUE(seed);
    StartEngine(SeedsSection(seed->BaseUrl()) + "[terminal]\r\nwait_ms=300\r\n");
    ASSERT_EQ(Add(link()), 0);
    ASSERT_TRUE(WaitFor(
        [&] {
            TaskInfo info{};
            return engine()->GetTaskInfo(hash_.c_str(), &info) == 0 && info.downloadedSize > 0;
        },
        60000));

    terminal_.Release();  // the test's own hold goes too
    ASSERT_TRUE(CloseAllTerminals(kBound));
    // The player sees "not ready" and restarts the engine, which fails until
    // a terminal is back.
    ASSERT_TRUE(WaitFor(
        [&] {
            TaskInfo info{};
            return engine()->GetTaskInfo(hash_.c_str(), &info) == kNetNotReady;
        },
        kBound));
    EXPECT_EQ(engine()->Start(), kNetAddUnavailable);
    EXPECT_EQ(Add(ProductLink(10, std::string(40, 'b'), "other.bin")), kNetAddUnavailable);

    ASSERT_TRUE(ControlSeed(seed->port(), R"({"total_rate": 0})"));
    HWND window = nullptr;
    UniqueHandle terminal = StartTerminal(L"");
    ASSERT_TRUE(WaitFor([&] { return (window = FindTerminalWindow()) != nullptr; }, kBound));
    ASSERT_EQ(engine()->Start(), 0);
    TaskWatchReport report = WatchTask(engine(), hash_, 120000);
    ASSERT_TRUE(report.completed);
    EXPECT_EQ(ReadFileBytes(FinalPath()), content_);
}

}  // namespace
}  // namespace vexo::test
