// Vantrel.exe as the plug-in sees it: a version text it compares, and a
// command line it hands a link on.
#include "platform/text.h"
#include "tests/desktop_player/json_reader.h"
#include "tests/desktop_player/standin_process.h"
#include "tests/desktop_player/unix_path.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexo::test {
namespace {

constexpr DWORD kWait = 10000;

// "%d.%d.%d.%d" of the fixed file version, as the plug-in reads it.
std::wstring FileVersionText(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (!size) return {};
    std::vector<char> data(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return {};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof *fixed)
        return {};
    return FormatW(L"%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                   HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
}

TEST(VantrelTest, VersionTextsAreTheOnesThePlugInCompares) {
    std::wstring current = FileVersionText(WindowsPathOf(VEXO_VANTREL_EXE));
    std::wstring old = FileVersionText(WindowsPathOf(VEXO_VANTREL_OLD_EXE));
    EXPECT_EQ(current, L"3.1.0.2");
    EXPECT_EQ(old, L"3.1.0.10");
    // Compared as text, the second build sorts below the required version.
    EXPECT_LT(old.compare(L"3.1.0.2"), 0);
    EXPECT_EQ(FileVersionText(WindowsPathOf(VEXO_DESKTOP_PLAYER_EXE)), L"5.9.133.0");
}

class VantrelRunTest : public ::testing::Test {
protected:
    void SetUp() override { ::SetEnvironmentVariableW(L"VEXO_VANTREL_LOG", log_.c_str()); }
    void TearDown() override { ::SetEnvironmentVariableW(L"VEXO_VANTREL_LOG", nullptr); }

    // Runs Vantrel.exe with one argument; returns its exit code.
    DWORD Run(const std::wstring& argument) {
        StandinProcess vantrel;
        EXPECT_TRUE(vantrel.Start(WindowsPathOf(VEXO_VANTREL_EXE), QuoteArgument(argument)));
        DWORD code = 99;
        EXPECT_TRUE(vantrel.WaitForExit(kWait, &code));
        return code;
    }

    TempDir dir_;
    std::wstring log_ = dir_.File(L"vantrel_log.jsonl");
};

TEST_F(VantrelRunTest, LinkCommandLineIsLoggedAndDecoded) {
    // The plug-in percent-encodes quotes and spaces so the link stays one argument.
    std::wstring argument =
        L"-apinameparam.OpenSimpleURL|http://127.0.0.1/a%20b%22c?x=%E5%BD%B1|1";
    EXPECT_EQ(Run(argument), 0u);
    JsonLines log = ReadJsonLines(log_);
    ASSERT_EQ(log.lines.size(), 1u);
    const JsonValue& line = log.lines[0];
    EXPECT_EQ(line["event"].str(), "start");
    ASSERT_EQ(line["args"].size(), 1u);
    EXPECT_EQ(line["args"][0].str(), ToBytes(argument, CP_UTF8));
    EXPECT_TRUE(line["recognised"].boolean());
    EXPECT_EQ(line["api"].str(), "OpenSimpleURL");
    EXPECT_EQ(line["link"].str(), "http://127.0.0.1/a%20b%22c?x=%E5%BD%B1");
    EXPECT_EQ(line["decoded_link"].str(), ToBytes(L"http://127.0.0.1/a b\"c?x=影", CP_UTF8));
    EXPECT_EQ(line["number"].str(), "1");
}

TEST_F(VantrelRunTest, OtherCommandLinesAreLoggedAsNotRecognised) {
    const wchar_t* arguments[] = {L"http://127.0.0.1/", L"-apinameparam.OpenSimpleURL", L""};
    for (const wchar_t* argument : arguments) EXPECT_EQ(Run(argument), 2u) << argument;
    JsonLines log = ReadJsonLines(log_);
    ASSERT_EQ(log.lines.size(), std::size(arguments));
    for (const JsonValue& line : log.lines) {
        EXPECT_FALSE(line["recognised"].boolean());
        EXPECT_FALSE(line.has("api"));
    }
}

}  // namespace
}  // namespace vexo::test
