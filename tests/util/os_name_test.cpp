/*
 * Checks how Windows version numbers become a name, a code, a version text and a service pack
 * number. ClassifyOs takes the numbers as arguments, so a table can play systems that are not at
 * hand, one test per row. GetOsName asks the running system, so its result is only held to ranges
 * and to the form of the text.
 */
#include "services/util/os_name.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>

using namespace vexo;

namespace {

// The platform, the three numbers and servicePackText go into ClassifyOs; the last four fields are
// what it must give back.
struct OsCase {
    const char* label;
    DWORD platform, major, minor, build;
    const wchar_t* servicePackText;
    const wchar_t* name;
    int code;
    const wchar_t* versionText;
    int servicePack;
};

// 9x systems put the version into the high word of the build number.
constexpr DWORD Build9x(DWORD major, DWORD minor, DWORD build) {
    // For 4, 10, 1998 this gives 0x040A07CE. The row expects the text 4.10.1998, so ClassifyOs has
    // to cut the high word off before it compares or prints the build.
    return (major << 24) | (minor << 16) | build;
}

// Goes with code 0 in each row that uses it.
const wchar_t kUnknown[] = L"unknown Windows version";

// The 9x rows sit on the edges of the build ranges: 949 is unknown, 950 is Windows 95, 951 and
// 1080 are both SP1. On platform 2 a version without a row of its own, be it 3.10 or 10.0, becomes
// Windows 7 with code 107, while versionText keeps the real numbers. The service pack text must
// match exactly, case included, and Windows 2000 and NT 4 report 0 despite theirs.
const OsCase kOsCases[] = {
    {"Seven", 2, 6, 1, 7601, L"Service Pack 1", L"Windows 7", 107, L"6.1.7601", 1},
    {"Eight", 2, 6, 2, 9200, L"", L"Windows 7", 107, L"6.2.9200", 0},
    {"Ten", 2, 10, 0, 19045, L"", L"Windows 7", 107, L"10.0.19045", 0},
    {"NtNotListed", 2, 3, 10, 511, L"", L"Windows 7", 107, L"3.10.511", 0},
    {"Vista", 2, 6, 0, 6002, L"Service Pack 2", L"Windows Vista", 106, L"6.0.6002", 2},
    {"Server2003", 2, 5, 2, 3790, L"Service Pack 2", L"Windows 2003 Server", 105, L"5.2.3790", 2},
    {"Xp", 2, 5, 1, 2600, L"Service Pack 3", L"Windows XP", 104, L"5.1.2600", 3},
    {"Win2000", 2, 5, 0, 2195, L"Service Pack 4", L"Windows 2000", 103, L"5.0.2195", 0},
    {"Nt4", 2, 4, 0, 1381, L"Service Pack 6", L"Windows NT 4", 102, L"4.0.1381", 0},
    {"Nt351", 2, 3, 51, 1057, L"", L"Windows NT 3.51", 101, L"3.51.1057", 0},
    {"Win95", 1, 4, 0, Build9x(4, 0, 950), L"", L"Windows 95", 1, L"4.0.950", 0},
    {"Win95Sp1Low", 1, 4, 0, Build9x(4, 0, 951), L"", L"Windows 95 SP1", 2, L"4.0.951", 0},
    {"Win95Sp1High", 1, 4, 0, Build9x(4, 0, 1080), L"", L"Windows 95 SP1", 2, L"4.0.1080", 0},
    {"Win95Osr2", 1, 4, 3, Build9x(4, 3, 1081), L"", L"Windows 95 OSR2", 3, L"4.3.1081", 0},
    {"Win95TooOld", 1, 4, 0, Build9x(4, 0, 949), L"", kUnknown, 0, L"4.0.949", 0},
    {"Win98", 1, 4, 10, Build9x(4, 10, 1998), L"", L"Windows 98", 4, L"4.10.1998", 0},
    {"Win98Sp1", 1, 4, 10, Build9x(4, 10, 2182), L"", L"Windows 98 SP1", 5, L"4.10.2182", 0},
    {"Win98Se", 1, 4, 10, Build9x(4, 10, 2183), L"", L"Windows 98 SE", 6, L"4.10.2183", 0},
    {"Win98TooOld", 1, 4, 10, Build9x(4, 10, 1997), L"", kUnknown, 0, L"4.10.1997", 0},
    {"WinMe", 1, 4, 90, Build9x(4, 90, 3000), L"", L"Windows ME", 7, L"4.90.3000", 0},
    {"NineXOtherMinor", 1, 4, 50, 1500, L"", kUnknown, 0, L"4.50.1500", 0},
    {"WinCe", 3, 5, 0, 1400, L"", L"Windows CE", 201, L"5.0.1400", 0},
    {"Win32s", 0, 3, 10, 0, L"", kUnknown, 0, L"3.10.0", 0},
    {"ServicePackNotExact", 2, 5, 1, 2600, L"Service Pack 2a", L"Windows XP", 104, L"5.1.2600", 0},
    {"ServicePackCase", 2, 5, 1, 2600, L"service pack 2", L"Windows XP", 104, L"5.1.2600", 0},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OsCase& c, std::ostream* out) { *out << c.label; }

// Adds nothing to the base; the type ties TEST_P and the instantiation together.
class OsClassTable : public ::testing::TestWithParam<OsCase> {};

}  // namespace

TEST_P(OsClassTable, NamesTheVersion) {
    const OsCase& c = GetParam();
    OsClass os = ClassifyOs(c.platform, c.major, c.minor, c.build, c.servicePackText);
    EXPECT_EQ(os.name, c.name);
    EXPECT_EQ(os.code, c.code);
    EXPECT_EQ(os.versionText, c.versionText);
    EXPECT_EQ(os.servicePack, c.servicePack);
}

INSTANTIATE_TEST_SUITE_P(OsName, OsClassTable, ::testing::ValuesIn(kOsCases),
                         [](const ::testing::TestParamInfo<OsCase>& info) {
                             // The label becomes part of the test name, so labels must be unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.label);
                         });

// One null output is enough to leave the others unwritten; the odd start values would show a
// partial write.
TEST(OsName, MissingOutputChangesNothing) {
    std::wstring name = L"n", version = L"v";
    int code = -5, servicePack = -6;
    GetOsName(&name, &code, &version, nullptr);
    GetOsName(nullptr, &code, &version, &servicePack);
    EXPECT_EQ(name, L"n");
    EXPECT_EQ(code, -5);
    EXPECT_EQ(version, L"v");
    EXPECT_EQ(servicePack, -6);
}

TEST(OsName, DescribesTheRunningSystem) {
    std::wstring name, version;
    int code = -1, servicePack = -1;
    GetOsName(&name, &code, &version, &servicePack);
    // The test world is an NT system of some version.
    EXPECT_GE(code, 101);
    // 101 to 107 are the codes of the NT rows above; newer systems also end at 107.
    EXPECT_LE(code, 107);
    EXPECT_NE(name, L"unknown Windows version");
    unsigned major = 0, minor = 0, build = 0;
    int used = 0;
    // %n stores the number of characters read and does not add to the result, hence 3. For
    // 6.1.7601 it stores 8, the full length, which rules out trailing text.
    ASSERT_EQ(std::swscanf(version.c_str(), L"%u.%u.%u%n", &major, &minor, &build, &used), 3)
        << version.c_str();
    EXPECT_EQ(static_cast<size_t>(used), version.size());
    EXPECT_GE(major, 5u);
    EXPECT_GE(servicePack, 0);
    EXPECT_LE(servicePack, 3);
}
