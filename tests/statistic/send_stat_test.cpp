// VexoStatistic.dll as the player uses it: loaded by path, SendStat found by
// name, the player's three events sent, and the log lines read back.
#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "tests/desktop_player/json_reader.h"
#include "tests/desktop_player/unix_path.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vexo::test {
namespace {

// The value goes in as an unsigned 32-bit number, so a test that stands for -1 passes 0xFFFFFFFF.
StatEntry Number(unsigned field, unsigned value) {
    StatEntry e = {};
    e.field = field;
    e.type = kStatTypeUInt32;
    e.value.u32 = value;
    return e;
}

// Only the pointer is stored. A temporary string written inside the Send call still lives until
// that whole expression ends, but an entry kept in a variable needs a named string behind it.
StatEntry Text(unsigned field, const std::string& ansi) {
    StatEntry e = {};
    e.field = field;
    e.type = kStatTypeAnsiText;
    e.value.text = ansi.c_str();  // the caller keeps the text alive for the call
    return e;
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder and log and can
// count lines from zero. Members are destroyed in reverse order: the DLL is released before the
// folder holding its log is removed.
class SendStatTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_.reset(::LoadLibraryW(WindowsPathOf(VEXO_STATISTIC_DLL).c_str()));
        ASSERT_TRUE(module_) << "VexoStatistic.dll did not load";
        // The step through void* keeps compilers from warning about a cast between unrelated
        // function pointer types.
        send_ = reinterpret_cast<SendStatFn>(
            reinterpret_cast<void*>(::GetProcAddress(module_.get(), kExportSendStat)));
        ASSERT_NE(send_, nullptr) << "no export named SendStat";
        // The log path is set before anything is sent; the file itself does not exist yet.
        log_ = dir_.File(L"stat_log.jsonl");
        ::SetEnvironmentVariableW(L"VEXO_STAT_LOG", log_.c_str());
    }
    // A null value deletes the variable, so no later test inherits a path into a folder that is
    // gone.
    void TearDown() override { ::SetEnvironmentVariableW(L"VEXO_STAT_LOG", nullptr); }

    // The count always comes from the vector, so it matches the array. Tests that need a
    // mismatched pointer and count call send_ directly.
    void Send(int event, const std::vector<StatEntry>& entries, int argA, int argB) {
        send_(event, entries.data(), static_cast<int>(entries.size()), argA, argB);
    }

    // The one line the last test step wrote.
    JsonValue OnlyLine() {
        // ASSERT macros need a function returning void, so this one uses EXPECT and then guards
        // back() against an empty log itself.
        JsonLines log = ReadJsonLines(log_);
        EXPECT_EQ(log.bad, 0);
        EXPECT_EQ(log.lines.size(), 1u);
        return log.lines.empty() ? JsonValue() : log.lines.back();
    }

    TempDir dir_;
    UniqueModule module_;
    SendStatFn send_ = nullptr;
    std::wstring log_;
};

TEST_F(SendStatTest, StartEventLogsHostNameVersionAndArguments) {
    std::string name = "iexplore", version = "8.00.7601.17514";
    Send(kStatEventStart, {Text(kStatFieldHostName, name), Text(kStatFieldHostVersion, version)},
         2000, 5000);

    JsonValue line = OnlyLine();
    // The expected numbers are written out instead of reusing the kStat constants, so a changed
    // constant fails here instead of passing unnoticed.
    EXPECT_EQ(line["event"].integer(), 9);
    EXPECT_EQ(line["count"].integer(), 2);
    EXPECT_EQ(line["arg1"].integer(), 2000);
    EXPECT_EQ(line["arg2"].integer(), 5000);
    ASSERT_EQ(line["entries"].size(), 2u);
    EXPECT_EQ(line["entries"][0]["field"].integer(), 26);
    EXPECT_EQ(line["entries"][0]["type"].integer(), 30);
    EXPECT_EQ(line["entries"][0]["text"].str(), "iexplore");
    EXPECT_EQ(line["entries"][1]["field"].integer(), 27);
    EXPECT_EQ(line["entries"][1]["text"].str(), "8.00.7601.17514");
    // The DLL runs inside the test process, so the logged pid is the test's own.
    EXPECT_EQ(line["pid"].integer(), static_cast<long long>(::GetCurrentProcessId()));
}

// The player sends texts in the ANSI code page; the log holds them as UTF-8.
TEST_F(SendStatTest, AnsiTextsArriveAsUtf8) {
    // The texts are encoded below with a fixed 936; the expected UTF-8 only follows if the
    // system's ANSI code page is the same one.
    ASSERT_EQ(::GetACP(), 936u) << "tests run with the Chinese ANSI code page";
    // Besides Chinese text, the samples hold a quote, a backslash and a tab, which JSON must
    // escape and the reader must restore.
    const std::wstring texts[] = {
        L"映旋播放器",
        L"360浏览器 9.1.0.432",
        L"quote \" backslash \\ tab \t end",
        L"",
    };
    for (const std::wstring& text : texts) {
        std::string ansi = ToBytes(text, 936);
        Send(kStatEventStart, {Text(kStatFieldHostName, ansi)}, 2000, 5000);
    }
    JsonLines log = ReadJsonLines(log_);
    EXPECT_EQ(log.bad, 0);
    ASSERT_EQ(log.lines.size(), std::size(texts));
    // The sends run one after another and each appends one line, so line i belongs to texts[i].
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(log.lines[i]["entries"][0]["text"].str(), ToBytes(texts[i], CP_UTF8))
            << "text " << i;
    }
}

TEST_F(SendStatTest, BufferingAndEndOfPlayEventsKeepEveryNumber) {
    std::string hash = "0123456789ABCDEF0123456789ABCDEF01234567";
    Send(kStatEventBuffering,
         {Text(kStatFieldTaskHash, hash), Number(kStatFieldBufferCause, 2),
          Number(kStatFieldBufferMs, 1234)},
         1, 5000);
    // Unread media values are sent as -1, which the 32-bit unsigned type carries as 2^32 - 1.
    Send(kStatEventPlayEnd,
         {Text(kStatFieldTaskHash, hash), Number(kStatFieldTaskType, 2),
          Number(kStatFieldVideoRate, 0xFFFFFFFFu), Number(kStatFieldAudioRate, 128),
          Number(kStatFieldPlaySeconds, 3600)},
         0, 5000);

    JsonLines log = ReadJsonLines(log_);
    ASSERT_EQ(log.lines.size(), 2u);
    const JsonValue& buffering = log.lines[0];
    EXPECT_EQ(buffering["event"].integer(), 6);
    EXPECT_EQ(buffering["arg1"].integer(), 1);
    EXPECT_EQ(buffering["arg2"].integer(), 5000);
    ASSERT_EQ(buffering["entries"].size(), 3u);
    EXPECT_EQ(buffering["entries"][0]["text"].str(), hash);
    EXPECT_EQ(buffering["entries"][1]["field"].integer(), 22);
    EXPECT_EQ(buffering["entries"][1]["type"].integer(), 19);
    EXPECT_EQ(buffering["entries"][1]["value"].integer(), 2);
    EXPECT_EQ(buffering["entries"][2]["value"].integer(), 1234);

    const JsonValue& end = log.lines[1];
    EXPECT_EQ(end["event"].integer(), 11);
    EXPECT_EQ(end["count"].integer(), 5);
    EXPECT_EQ(end["arg1"].integer(), 0);
    ASSERT_EQ(end["entries"].size(), 5u);
    // Pairs of field and value for the entries after the hash, which is entry 0; hence the i + 1
    // below. The rate sent as 0xFFFFFFFF must read back as 4294967295, not -1, so the table needs
    // long long.
    const long long expected[][2] = {{28, 2}, {29, 4294967295LL}, {30, 128}, {31, 3600}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(end["entries"][i + 1]["field"].integer(), expected[i][0]);
        EXPECT_EQ(end["entries"][i + 1]["value"].integer(), expected[i][1]);
    }
}

TEST_F(SendStatTest, UnknownTypesAreLoggedAsHexAndNullTextsAsNull) {
    StatEntry odd = {};
    odd.field = 40;
    odd.type = 7;
    // The dump is expected in memory order, two lowercase digits a byte. The 0x00 shows that it
    // does not stop at a zero, and 0xA5 and 0xFF would reveal sign extension.
    const unsigned char raw[8] = {0x01, 0x02, 0x03, 0x04, 0xA5, 0x00, 0xFF, 0x08};
    std::memcpy(odd.value.raw, raw, sizeof raw);
    // Its value is never set, so the empty braces leave the text pointer null.
    StatEntry nullText = {};
    nullText.field = 26;
    nullText.type = kStatTypeAnsiText;
    Send(kStatEventStart, {odd, nullText}, 2000, 5000);

    JsonValue line = OnlyLine();
    EXPECT_EQ(line["entries"][0]["type"].integer(), 7);
    EXPECT_EQ(line["entries"][0]["hex"].str(), "01020304a500ff08");
    // The hex dump replaces the numeric value; an unknown type must not carry both.
    EXPECT_FALSE(line["entries"][0].has("value"));
    EXPECT_TRUE(line["entries"][1]["text"].is_null());
}

TEST_F(SendStatTest, ImpossibleEntryArraysAreLoggedWithoutBeingRead) {
    // Three cases: a null array said to hold 5 entries, a real array with a count of -1, and a
    // null array with a count of 0. The first two are errors; the third is a valid event without
    // entries.
    send_(kStatEventPlayEnd, nullptr, 5, 1, 5000);
    StatEntry one = Number(28, 1);
    send_(kStatEventPlayEnd, &one, -1, 1, 5000);
    send_(kStatEventPlayEnd, nullptr, 0, 1, 5000);

    JsonLines log = ReadJsonLines(log_);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0]["error"].str(), "bad entry array");
    // The count is logged as the caller gave it, even though no entry was read.
    EXPECT_EQ(log.lines[0]["count"].integer(), 5);
    EXPECT_EQ(log.lines[0]["entries"].size(), 0u);
    EXPECT_EQ(log.lines[1]["error"].str(), "bad entry array");
    EXPECT_FALSE(log.lines[2].has("error"));
    EXPECT_EQ(log.lines[2]["entries"].size(), 0u);
}

// The player reports from its interface thread and from worker threads at once.
TEST_F(SendStatTest, ConcurrentCallsEachAppendOneWholeLine) {
    // 8 threads with 50 calls each must give exactly 400 lines; a lost or split line changes that
    // count or shows up as bad.
    constexpr int kThreads = 8, kCalls = 50;
    std::string padding(1000, 'x');  // long lines make torn writes visible
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because all threads are joined before the test returns.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // The threads share send_ without a lock, since it is only read here. Entries 1
                // and 2 carry the thread and call numbers that the check below relies on.
                Send(kStatEventBuffering,
                     {Number(1, static_cast<unsigned>(t)), Number(2, static_cast<unsigned>(i)),
                      Text(20, padding)},
                     1, 5000);
            }
        });
    }
    // The log is read only after every thread has finished, so no line can still be on its way.
    for (auto& thread : threads) thread.join();

    JsonLines log = ReadJsonLines(log_);
    EXPECT_EQ(log.bad, 0);
    ASSERT_EQ(log.lines.size(), static_cast<size_t>(kThreads * kCalls));
    // The call number expected next from each thread. Lines of different threads may interleave
    // freely, so order is checked per thread.
    std::vector<int> nextCall(kThreads, 0);
    for (const JsonValue& line : log.lines) {
        int t = static_cast<int>(line["entries"][0]["value"].integer());
        // The range is asserted first because t indexes nextCall.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // Each thread's own calls stay in the order it made them.
        EXPECT_EQ(line["entries"][1]["value"].integer(), nextCall[t]++);
        EXPECT_EQ(line["entries"][2]["text"].str(), padding);
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(nextCall[t], kCalls) << "thread " << t;
}

// Without the test override the log lives in the data folder, which on this
// system is the all-users profile followed by "VexoPlayer".
TEST_F(SendStatTest, WithoutOverrideTheLogGoesToTheDataFolder) {
    // The variable belongs to the whole process, so its value is saved here and put back right
    // after the send, before any assertion can leave the test early.
    wchar_t saved[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"ALLUSERSPROFILE", saved, MAX_PATH);
    ::SetEnvironmentVariableW(L"VEXO_STAT_LOG", nullptr);
    ::SetEnvironmentVariableW(L"ALLUSERSPROFILE", dir_.path().c_str());

    std::string name = "firefox";
    Send(kStatEventStart, {Text(kStatFieldHostName, name)}, 2000, 5000);
    ::SetEnvironmentVariableW(L"ALLUSERSPROFILE", saved);

    // The temporary folder starts out empty, so finding the log here also shows that the
    // VexoPlayer subfolder was created.
    JsonLines log = ReadJsonLines(dir_.File(L"VexoPlayer\\stat_log.jsonl"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0]["entries"][0]["text"].str(), "firefox");
    // log_ still names the path of the removed override, where nothing may have been written.
    EXPECT_FALSE(FileExists(log_));
}

}  // namespace
}  // namespace vexo::test
