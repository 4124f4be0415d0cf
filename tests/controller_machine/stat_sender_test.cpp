// Statistics as the controller sends them: the stand-in VexoStatistic.dll is
// loaded from an install folder, each record goes out through SendStat, and
// the stand-in's log lines show what arrived.
#include "controller/machine/stat_records.h"
#include "controller/machine/stat_sender.h"

#include "platform/text.h"
#include "tests/controller_machine/test_folder.h"
#include "tests/desktop_player/json_reader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vexo::test {
namespace {

class StatSenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = dir_.File(L"stat_log.jsonl");
        ::SetEnvironmentVariableW(L"VEXO_STAT_LOG", log_.c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"VEXO_STAT_LOG", nullptr); }

    // The build puts the library next to the test program: that is the
    // install folder here.
    const std::wstring installFolder_ = TestProgramFolder();
    TempDir dir_;
    std::wstring log_;
};

TEST_F(StatSenderTest, TheThreeEventsArriveWithEveryField) {
    ASSERT_EQ(::GetACP(), 936u) << "tests run with the Chinese ANSI code page";
    // A host program with a Chinese name, to see the name travel as ANSI text.
    const std::wstring host = dir_.File(L"播放器.EXE");
    ASSERT_TRUE(::CopyFileW((installFolder_ + L"\\product_host.exe").c_str(), host.c_str(), TRUE));

    CStatSender sender(installFolder_);
    CStartRecord start(host);
    CBufferingRecord buffering("0123456789ABCDEF0123456789ABCDEF01234567", 2, 1500);
    CPlayEndRecord end("FEDCBA9876543210FEDCBA9876543210FEDCBA98", true, -1, 128, 61, 1);
    EXPECT_TRUE(sender.Send(start));
    EXPECT_TRUE(sender.Send(buffering));
    EXPECT_TRUE(sender.Send(end));

    JsonLines log = ReadJsonLines(log_);
    EXPECT_EQ(log.bad, 0);
    ASSERT_EQ(log.lines.size(), 3u);

    struct Field {
        long long field, type;
        const char* text;  // type 30
        long long value;   // type 19
    };
    struct Line {
        long long event, arg1, arg2;
        std::vector<Field> entries;
    };
    const std::string name = ToBytes(L"播放器", CP_UTF8);
    const std::string version = ToBytes(L"9.1.0.432 测试版", CP_UTF8);
    const Line expected[] = {
        {9, 2000, 5000, {{26, 30, name.c_str(), 0}, {27, 30, version.c_str(), 0}}},
        {6, 1, 5000,
         {{20, 30, "0123456789ABCDEF0123456789ABCDEF01234567", 0},
          {22, 19, nullptr, 2},
          {23, 19, nullptr, 1500}}},
        {11, 1, 5000,
         {{20, 30, "FEDCBA9876543210FEDCBA9876543210FEDCBA98", 0},
          {28, 19, nullptr, 2},
          {29, 19, nullptr, 4294967295LL},
          {30, 19, nullptr, 128},
          {31, 19, nullptr, 61}}},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        const JsonValue& line = log.lines[i];
        EXPECT_EQ(line["event"].integer(), expected[i].event);
        EXPECT_EQ(line["count"].integer(), static_cast<long long>(expected[i].entries.size()));
        EXPECT_EQ(line["arg1"].integer(), expected[i].arg1);
        EXPECT_EQ(line["arg2"].integer(), expected[i].arg2);
        EXPECT_FALSE(line.has("error"));
        ASSERT_EQ(line["entries"].size(), expected[i].entries.size());
        for (size_t k = 0; k < expected[i].entries.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "entry " << k);
            const JsonValue& entry = line["entries"][k];
            const Field& want = expected[i].entries[k];
            EXPECT_EQ(entry["field"].integer(), want.field);
            EXPECT_EQ(entry["type"].integer(), want.type);
            if (want.text)
                EXPECT_EQ(entry["text"].str(), want.text);
            else
                EXPECT_EQ(entry["value"].integer(), want.value);
        }
    }
}

// The folder may come with or without its final backslash.
TEST_F(StatSenderTest, FolderWithFinalBackslashWorksAlike) {
    CStatSender sender(installFolder_ + L"\\");
    CBufferingRecord record("hash", 1, 10);
    EXPECT_TRUE(sender.Send(record));
    EXPECT_EQ(ReadJsonLines(log_).lines.size(), 1u);
}

// Without the library (or with a file of that name that has no SendStat)
// sending fails, every time, and nothing is written.
TEST_F(StatSenderTest, MissingLibraryOrExportGivesFalse) {
    TempDir noLibrary;
    TempDir noExport;
    // A module that loads but exports nothing.
    ASSERT_TRUE(::CopyFileW((installFolder_ + L"\\plain_host.exe").c_str(),
                            noExport.File(L"VexoStatistic.dll").c_str(), TRUE));
    for (const std::wstring& folder : {noLibrary.path(), noExport.path(), std::wstring()}) {
        SCOPED_TRACE(ToBytes(folder, CP_UTF8));
        CStatSender sender(folder);
        CBufferingRecord record("hash", 1, 10);
        EXPECT_FALSE(sender.Send(record));
        EXPECT_FALSE(sender.Send(record.event(), record.entries(), record.count(), 1, 5000));
    }
    EXPECT_FALSE(FileExists(log_));
}

// The controller sends from its start-up thread and the interface thread;
// the first sends race to load the library.
TEST_F(StatSenderTest, SendsFromSeveralThreadsAtOnce) {
    constexpr int kThreads = 6, kCalls = 20;
    CStatSender sender(installFolder_);
    std::vector<std::thread> threads;
    std::vector<int> sent(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                CBufferingRecord record(FormatA("thread%d", t), 3, static_cast<unsigned>(i));
                if (sender.Send(record)) ++sent[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(sent[t], kCalls) << "thread " << t;

    JsonLines log = ReadJsonLines(log_);
    EXPECT_EQ(log.bad, 0);
    ASSERT_EQ(log.lines.size(), static_cast<size_t>(kThreads * kCalls));
    std::vector<int> next(kThreads, 0);
    for (const JsonValue& line : log.lines) {
        const std::string& text = line["entries"][0]["text"].str();
        ASSERT_EQ(text.rfind("thread", 0), 0u) << text;
        int t = std::stoi(text.substr(6));
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(line["entries"][2]["value"].integer(), next[t]++);  // each thread in its order
    }
}

}  // namespace
}  // namespace vexo::test
