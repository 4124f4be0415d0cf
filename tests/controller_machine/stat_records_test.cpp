// The statistics records as built, before anything is sent: the host program
// name and version, and each record's packed entries.
#include "controller/machine/stat_records.h"

#include "platform/text.h"
#include "tests/controller_machine/test_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace vexo::test {
namespace {

struct NameCase {
    const char* label;
    const wchar_t* path;
    const wchar_t* name;
};

// The rows fix two steps: cut after the last slash of either kind, then drop one final ".exe" in
// any letter case. So "a.exe.exe" gives "a.exe", "v1.exe\host" gives "host" because the folder is
// gone before the ending is looked at, and ".exe" alone gives an empty name.
const NameCase kNameCases[] = {
    {"UpperCaseExe", L"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", L"IEXPLORE"},
    {"LowerCaseExe", L"C:\\Program Files\\Mozilla Firefox\\firefox.exe", L"firefox"},
    {"MixedCaseExe", L"D:\\apps\\Maxthon.ExE", L"Maxthon"},
    {"OnlyTheFinalExe", L"C:\\x\\a.exe.exe", L"a.exe"},
    {"NoExtension", L"C:\\tools\\player", L"player"},
    {"OtherExtensionStays", L"C:\\tools\\player.com", L"player.com"},
    {"ExeInsideTheNameStays", L"C:\\tools\\exeplayer.exe1", L"exeplayer.exe1"},
    {"NoFolder", L"360se.exe", L"360se"},
    {"ForwardSlashes", L"C:/browsers/chrome.exe", L"chrome"},
    {"DotsInTheFolder", L"C:\\v1.exe\\host", L"host"},
    {"ChineseName", L"C:\\浏览器\\世界之窗.exe", L"世界之窗"},
    {"JustTheEnding", L"C:\\x\\.exe", L""},
    {"Empty", L"", L""},
};

// Shows the label in GoogleTest's output in place of the two pointers and their addresses.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class HostProgramNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostProgramNameTable, DropsFolderAndFinalExe) {
    EXPECT_EQ(HostProgramName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(HostProgramName, HostProgramNameTable, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             // Test names are built from the label, so a new row needs a unique
                             // one of letters and digits only.
                             return std::string(info.param.label);
                         });

struct VersionCase {
    const char* label;
    // A bare file name; the test puts TestProgramFolder() and a backslash before it, so the host
    // programs must lie beside the test program.
    const wchar_t* program;  // next to the test program
    const wchar_t* version;
};

// The product version wins, and the file version is used when the product version is empty. A
// program without a version resource and a file that does not exist both give an empty text rather
// than an error.
const VersionCase kVersionCases[] = {
    {"ProductVersionFirst", L"product_host.exe", L"9.1.0.432 测试版"},
    {"FileVersionWhenProductVersionIsEmpty", L"file_version_host.exe", L"5.6.7.8"},
    {"NoVersionResource", L"plain_host.exe", L""},
    {"NoSuchFile", L"missing_host.exe", L""},
};

void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.label; }

class HostProgramVersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(HostProgramVersionTable, ReadsTheVersionResource) {
    EXPECT_EQ(HostProgramVersion(TestProgramFolder() + L"\\" + GetParam().program),
              GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(HostProgramVersion, HostProgramVersionTable,
                         ::testing::ValuesIn(kVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             return std::string(info.param.label);
                         });

// Expectation for one entry: a number, or a text when text is not null.
struct Expected {
    // When text is set, number is ignored; the rows put 0 there.
    unsigned int field;
    unsigned int number;
    const char* text;
};

// Compares entries by position, so the order in which a record packs its fields is part of what is
// tested. The ASSERT lines leave only this helper; the calling test goes on after it.
void ExpectEntries(const CStatRecord& record, const std::vector<Expected>& expected) {
    // Must stop here on a mismatch, since the loop below indexes the record's entries by the
    // expected size.
    ASSERT_EQ(record.count(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const StatEntry& entry = record.entries()[i];
        EXPECT_EQ(entry.field, expected[i].field);
        if (expected[i].text) {
            EXPECT_EQ(entry.type, kStatTypeAnsiText);
            // EXPECT_STREQ accepts a null pointer, but stopping here gives a clearer failure than
            // a text mismatch.
            ASSERT_NE(entry.value.text, nullptr);
            EXPECT_STREQ(entry.value.text, expected[i].text);
        } else {
            EXPECT_EQ(entry.type, kStatTypeUInt32);
            EXPECT_EQ(entry.value.u32, expected[i].number);
        }
        // Only the first four bytes carry the number or pointer.
        const unsigned char zeros[4] = {};
        // For a text entry this relies on pointers four bytes wide; a wider pointer would reach
        // into these bytes.
        EXPECT_EQ(std::memcmp(entry.value.raw + 4, zeros, sizeof zeros), 0);
    }
}

TEST(StatRecords, StartRecordNamesTheHostInTheAnsiCodePage) {
    // The version holds Chinese characters, whose ANSI bytes depend on the code page. Under
    // another page the comparison with bytes made for 936 would fail for no fault of the record.
    ASSERT_EQ(::GetACP(), 936u) << "tests run with the Chinese ANSI code page";
    CStartRecord record(TestProgramFolder() + L"\\product_host.exe");
    EXPECT_EQ(record.event(), kStatEventStart);
    EXPECT_EQ(record.argA(), 2000);
    EXPECT_EQ(record.argB(), 5000);
    // Kept in a named variable because the expected entry stores only the pointer from c_str().
    const std::string version = ToBytes(L"9.1.0.432 测试版", 936);
    ExpectEntries(record, {{kStatFieldHostName, 0, "product_host"},
                           {kStatFieldHostVersion, 0, version.c_str()}});
}

TEST(StatRecords, BufferingRecordCarriesHashCauseAndDuration) {
    std::string hash = "0123456789ABCDEF0123456789ABCDEF01234567";
    // Cause 3 and 4321 milliseconds come back as the second and third entries; argA and argB are
    // set by the record itself.
    CBufferingRecord record(hash, 3, 4321);
    hash.assign("changed");  // the record keeps its own copy
    EXPECT_EQ(record.event(), kStatEventBuffering);
    EXPECT_EQ(record.argA(), 1);
    EXPECT_EQ(record.argB(), 5000);
    ExpectEntries(record, {{kStatFieldTaskHash, 0, "0123456789ABCDEF0123456789ABCDEF01234567"},
                           {kStatFieldBufferCause, 3, nullptr},
                           {kStatFieldBufferMs, 4321, nullptr}});
}

// Shows how arguments turn into fields: a network task is type 2 and others type 1, and a rate of
// -1 is stored as its unsigned bit pattern 0xFFFFFFFF, while 0 stays 0. argA is handed through
// unchanged.
TEST(StatRecords, PlayEndRecordsTaskKindMediaRatesAndSeconds) {
    struct Case {
        bool network;
        int videoRate, audioRate;
        int argA;
        unsigned int taskType, videoField, audioField;
    };
    // The second row has both rates at -1; the third has one rate at 0, which must not be treated
    // like -1.
    const Case cases[] = {
        {true, 1200, 128, 1, 2, 1200, 128},
        {false, -1, -1, 0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {false, 0, 96, 1, 1, 0, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "network " << c.network << " video " << c.videoRate);
        CPlayEndRecord record("FEDCBA9876543210FEDCBA9876543210FEDCBA98", c.network, c.videoRate,
                              c.audioRate, 3600, c.argA);
        EXPECT_EQ(record.event(), kStatEventPlayEnd);
        EXPECT_EQ(record.argA(), c.argA);
        EXPECT_EQ(record.argB(), 5000);
        ExpectEntries(record, {{kStatFieldTaskHash, 0, "FEDCBA9876543210FEDCBA9876543210FEDCBA98"},
                               {kStatFieldTaskType, c.taskType, nullptr},
                               {kStatFieldVideoRate, c.videoField, nullptr},
                               {kStatFieldAudioRate, c.audioField, nullptr},
                               {kStatFieldPlaySeconds, 3600, nullptr}});
    }
}

}  // namespace
}  // namespace vexo::test
