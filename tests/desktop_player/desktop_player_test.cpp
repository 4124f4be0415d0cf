// VexoPlayer.exe seen from the plug-in's side: started, found by its window
// class, sent every message and record the plug-in sends, and its log and
// answers checked.
#include "platform/text.h"
#include "tests/desktop_player/json_reader.h"
#include "tests/desktop_player/plugin_records.h"
#include "tests/desktop_player/standin_process.h"
#include "tests/desktop_player/test_host_window.h"
#include "tests/desktop_player/unix_path.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace vexo::test {
namespace {

// The window class by which the tests find the player; the ready line in the log must report the
// same name.
constexpr wchar_t kPlayerClass[] = L"VEXOPLAYERWND";
constexpr DWORD kWait = 10000;  // keeps a broken stand-in from hanging a test

// What the plug-in sends, by number.
constexpr UINT kMsgNotice = 0x85D;
// Posted by the player to a plug-in window: wParam 2 carries the acceleration state in lParam, and
// wParam 1 carries a private list question.
constexpr UINT kMsgAnswer = 0x536;
// These travel in the wParam of WM_COPYDATA, where Windows programs usually put the sender's
// window handle. The dwData member is logged but does not select the command.
constexpr WPARAM kHandOff = 0x00, kPlayInfo = 0x10, kPlayQueryPartial = 0x40, kText = 0x50,
                 kCloud = 0x60, kPrepare = 0x200, kCmd201 = 0x201, kPrivateQuery = 0x203,
                 kPrivateAdd = 0x204, kFinishedItem = 0x205, kSnapshotSaved = 0x206,
                 kAccelToggle = 0x207, kAccelQuery = 0x208, kTagData = 0x209;
constexpr WPARAM kControl = 0x7C00;  // the stand-in's own control channel

const std::string kHash = "C1A2B3C4D5E6F708192A3B4C5D6E7F8091A2B3C4";  // 40 characters

// The log is read as UTF-8, so wide expectations are converted before they are compared with its
// texts.
std::string Utf8(const std::wstring& text) { return ToBytes(text, CP_UTF8); }

// Shared by both test groups. Launch starts the player and waits until it is ready, Send and
// Control talk to it synchronously, and the log is read back to see what it understood. TearDown
// closes the player and checks the finished log.
class PlayerFixture : public ::testing::Test {
protected:
    // Starts the stand-in with the log in this test's folder.
    void Launch(const std::wstring& arguments = L"") {
        // The ASSERT lines leave only Launch, not the calling test. If the start fails, window_
        // stays null and TearDown has nothing to close.
        ASSERT_TRUE(player_.Start(WindowsPathOf(VEXO_DESKTOP_PLAYER_EXE),
                                  L"--log " + QuoteArgument(log_) + L" " + arguments))
            << "VexoPlayer.exe did not start";
        window_ = player_.WaitForWindow(kPlayerClass, kWait);
        ASSERT_NE(window_, nullptr) << "no VEXOPLAYERWND window";
        // Waiting for both lines matters for later counting: a test that takes LineCount() must
        // not have a start-up line arrive after it.
        ASSERT_EQ(WaitForJsonLines(log_, 2, kWait).lines.size(), 2u) << "start and ready lines";
    }

    void TearDown() override {
        // Null when the player never started or showed no window; the checks below would then only
        // add noise to the first failure.
        if (!window_) return;
        // Starts as a failure value, so a Close that does not fill it in cannot pass as a normal
        // exit.
        DWORD code = 1;
        EXPECT_TRUE(player_.Close(window_, kWait, &code));
        EXPECT_EQ(code, 0u);
        JsonLines log = ReadJsonLines(log_);
        EXPECT_EQ(log.bad, 0) << "every log line is one JSON object";
        ASSERT_FALSE(log.lines.empty());
        // Checked after the process has ended, so nothing may be logged behind the exit line.
        EXPECT_EQ(log.lines.back()["event"].str(), "exit");
    }

    // Sends one copy-data block as the plug-in does; returns the answer.
    LRESULT Send(WPARAM command, const std::string& data, ULONG_PTR dwData = 0) {
        COPYDATASTRUCT cds = {};
        cds.dwData = dwData;
        cds.cbData = static_cast<DWORD>(data.size());
        // The const_cast is needed only because lpData is a non-const pointer; WM_COPYDATA data is
        // read-only for the receiver. An empty block goes out as a null pointer with size 0.
        cds.lpData = data.empty() ? nullptr : const_cast<char*>(data.data());
        DWORD_PTR reply = 0;
        // The call returns 0 on a timeout or error, which is separate from the player's own answer
        // in reply. A failed send is reported here and reply stays 0, so a test expecting 0 still
        // fails.
        EXPECT_NE(::SendMessageTimeoutW(window_, WM_COPYDATA, command,
                                        reinterpret_cast<LPARAM>(&cds), SMTO_ABORTIFHUNG, kWait,
                                        &reply),
                  0)
            << "no answer to command " << command;
        return static_cast<LRESULT>(reply);
    }
    // Sends plain text, with no record layout. In the tests 1 means that the command was accepted
    // and 0 that it was refused.
    LRESULT Control(const std::string& text) { return Send(kControl, text); }

    // The log line of the last copy-data block (the log is complete when
    // SendMessage returns).
    JsonValue LastCopy() {
        JsonLines log = ReadJsonLines(log_);
        // Searches from the end because a copy-data line need not be the last one: an acceleration
        // toggle also writes a "post" line after it. Without a match the result is an empty value.
        for (auto it = log.lines.rbegin(); it != log.lines.rend(); ++it)
            if ((*it)["event"].str() == "copydata") return *it;
        return {};
    }

    // Waits for the line that follows the first `count` lines.
    JsonValue LineNumber(size_t seq) {
        // seq counts from 1, so LineNumber(1) is the start line at index 0. If the line does not
        // arrive in time, an empty value comes back and the caller's comparison fails instead of
        // reading past the end.
        JsonLines log = WaitForJsonLines(log_, seq, kWait);
        return seq <= log.lines.size() ? log.lines[seq - 1] : JsonValue();
    }
    size_t LineCount() { return ReadJsonLines(log_).lines.size(); }

    // Makes `host` known to the desktop player the way a plug-in does.
    void Announce(HWND host) {
        // Counted before posting. The posted message is handled later in the player's own process,
        // so counting afterwards could already include its line.
        size_t before = LineCount();
        ::PostMessageW(window_, kMsgNotice, 2, reinterpret_cast<LPARAM>(host));
        // Besides checking the line, this waits until the player has handled the notice, so a
        // following command finds the host known.
        ASSERT_EQ(LineNumber(before + 1)["event"].str(), "notice");
    }

    // Declared first because log_ is built from it. Members are destroyed in reverse order, so the
    // folder also outlives player_, whose process writes into it.
    TempDir dir_;
    std::wstring log_ = dir_.File(L"desktop_log.jsonl");
    StandinProcess player_;
    HWND window_ = nullptr;
};

// Starts each test with a fresh player and default answers, so a reply changed through Control in
// one test does not reach the next.
class DesktopPlayerTest : public PlayerFixture {
protected:
    void SetUp() override { Launch(); }
};

// One record each: its name, answer and decoded fields.
struct RecordCase {
    const char* label;
    WPARAM command;
    // A function, so the bytes are built only when the case runs; the loop calls it once and uses
    // the same block for sending and for the size check.
    std::function<std::string()> block;
    ULONG_PTR dwData;
    const char* name;
    LRESULT reply;
    // Only the fields named here and in numbers are compared. Others may appear in the log, except
    // "error", which the loop rules out.
    std::map<std::string, std::string> texts;
    std::map<std::string, long long> numbers;
};

// Each command goes through the same round trip: build the block, send it, compare the answer,
// then compare the log line with what was sent. The answer is checked twice, as received and as
// logged.
TEST_F(DesktopPlayerTest, RecordsAreDecodedIntoTheirFields) {
    const std::wstring note = L"请在选项中填入正确的图片截取保存位置！";
    const std::wstring url = L"http://127.0.0.1/影片.mp4";
    const RecordCase cases[] = {
        {"private query", kPrivateQuery,
         [] { return RecordBytes(kTaskHashSize).Ansi(0, kHash).bytes(); }, 0, "private_query", 0,
         {{"hash", kHash}}, {}},
        {"finished item", kFinishedItem,
         [] { return RecordBytes(40).Ansi(0, kHash).bytes(); }, 0, "finished_item", 1,
         {{"item", kHash}}, {}},
        {"text", kText, [&] { return RecordBytes(kTextBlockSize).Wide(0, note).bytes(); }, 0,
         "text", 1, {{"text", Utf8(note)}}, {}},
        {"cloud", kCloud,
         [&] {
             return RecordBytes(play_info::kSize)
                 .Wide(play_info::kLink, url)
                 .Ansi(play_info::kHash, kHash)
                 .bytes();
         },
         0, "cloud", 1, {{"link", Utf8(url)}, {"hash", kHash}}, {}},
        {"snapshot saved", kSnapshotSaved,
         [&] {
             return RecordBytes(snapshot::kSize)
                 .Byte(snapshot::kFullScreen, 1)
                 .Byte(snapshot::kNetworkTask, 1)
                 .Byte(snapshot::kTorrent, 0)
                 .Int32(snapshot::kVideoWindow, 0x00010203)
                 .Wide(snapshot::kLastUrl, url)
                 .Wide(snapshot::kPicture, L"C:\\Users\\Public\\Documents\\截图\\a_00-01-02.jpg")
                 .bytes();
         },
         0, "snapshot_saved", 1,
         {{"last_url", Utf8(url)},
          {"picture", Utf8(L"C:\\Users\\Public\\Documents\\截图\\a_00-01-02.jpg")}},
         {{"full_screen", 1}, {"network_task", 1}, {"torrent_task", 0},
          {"video_window", 0x00010203}}},
        {"tag data", kTagData,
         [] {
             // The length 3 is given explicitly because the tag holds a zero byte, at which a
             // plain literal would end. The log must show all three bytes as "07002a".
             return RecordBytes(kTagRecordHead + 3).Ansi(0, kHash).Ansi(40, std::string("\x07\x00\x2A", 3)).bytes();
         },
         0, "tag_data", 1, {{"hash", kHash}, {"after_hash_hex", "07002a"}}, {{"data_bytes", 3}}},
        {"unused 0x201", kCmd201, [] { return std::string(); }, 8, "unused_command", 0, {},
         {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string block = c.block();
        EXPECT_EQ(Send(c.command, block, c.dwData), c.reply);
        JsonValue line = LastCopy();
        // Upper-case hex without leading zeros, as the player logs it: 0x203 becomes "0x203" and 0
        // becomes "0x0".
        EXPECT_EQ(line["command"].str(), FormatA("0x%X", static_cast<unsigned>(c.command)));
        EXPECT_EQ(line["name"].str(), c.name);
        EXPECT_EQ(line["size"].integer(), static_cast<long long>(block.size()));
        EXPECT_EQ(line["dwdata"].integer(), static_cast<long long>(c.dwData));
        EXPECT_EQ(line["reply"].integer(), c.reply);
        EXPECT_FALSE(line["fields"].has("error"));
        for (const auto& [key, text] : c.texts) EXPECT_EQ(line["fields"][key].str(), text) << key;
        for (const auto& [key, number] : c.numbers)
            EXPECT_EQ(line["fields"][key].integer(), number) << key;
    }
}

// The same record serves as a report and as a question; the duration tells them apart. The test
// checks both readings and that a changed query answer does not disturb the report.
TEST_F(DesktopPlayerTest, PlayInformationIsDecodedAndTheTimerQueryRecognised) {
    std::wstring page = L"http://127.0.0.1:8080/page.html?id=7";
    // 259 characters plus the closing zero make 260, so a decoder that cuts one character short
    // fails here.
    std::wstring link(259, L'x');  // the longest link the record holds
    // The duration 72000000000 does not fit in 32 bits, which shows that the field is read at its
    // full width.
    std::string start = RecordBytes(play_info::kSize)
                            .Wide(play_info::kPage, page)
                            .Wide(play_info::kLink, link)
                            .Ansi(play_info::kHash, kHash)
                            .Int64(play_info::kDuration, 72000000000LL)
                            .Int32(play_info::kRate, 250000)
                            .Int32(play_info::kWidth, 1280)
                            .Int32(play_info::kHeight, 720)
                            .Int32(play_info::kMsSinceAdded, 3500)
                            .bytes();
    EXPECT_EQ(Send(kPlayInfo, start), 1);
    JsonValue line = LastCopy();
    const JsonValue& f = line["fields"];
    EXPECT_EQ(line["name"].str(), "play_info");
    EXPECT_FALSE(f["query"].boolean());
    EXPECT_EQ(f["page"].str(), Utf8(page));
    EXPECT_EQ(f["link"].str(), Utf8(link));
    EXPECT_EQ(f["hash"].str(), kHash);
    EXPECT_EQ(f["duration"].integer(), 72000000000LL);
    EXPECT_EQ(f["data_rate"].integer(), 250000);
    EXPECT_EQ(f["width"].integer(), 1280);
    EXPECT_EQ(f["height"].integer(), 720);
    EXPECT_EQ(f["ms_since_added"].integer(), 3500);

    // The timer query: nothing but a duration of -1, with 0x10 for a complete
    // task and 0x40 otherwise. Answer 1 means the automatic speed mode is on.
    std::string query = RecordBytes(play_info::kSize).Int64(play_info::kDuration, -1).bytes();
    // Both command numbers must be recognised as a query and get the default answer 0.
    for (WPARAM command : {kPlayInfo, kPlayQueryPartial}) {
        EXPECT_EQ(Send(command, query), 0);
        EXPECT_TRUE(LastCopy()["fields"]["query"].boolean());
    }
    // The loop ended with the 0x40 command, so the last line carries that name.
    EXPECT_EQ(LastCopy()["name"].str(), "play_query_partial");
    EXPECT_EQ(Control("reply play_query 1"), 1);
    EXPECT_EQ(Send(kPlayQueryPartial, query), 1);
    // The report also answers 1, so the log's "query" flag, not the answer, shows that it was not
    // taken for a query.
    EXPECT_EQ(Send(kPlayInfo, start), 1);
    EXPECT_FALSE(LastCopy()["fields"]["query"].boolean());
}

TEST_F(DesktopPlayerTest, HandOffIsPreparedThenTakenOver) {
    std::wstring link = L"hash://" + ToWide(kHash) + L"|0|";
    // Each field gets its own value where its range allows, so a wrong offset shows up in the
    // checks below. The position needs more than 32 bits.
    std::string record = RecordBytes(hand_off::kSize)
                             .Wide(hand_off::kLink, link)
                             .Ansi(hand_off::kHash, kHash)
                             .Wide(hand_off::kLastUrl, L"vexo://abc|片名.rmvb|")
                             .Int64(hand_off::kPosition, 123456789012LL)
                             .Int32(hand_off::kMute, 1)
                             .Int32(hand_off::kAspect, 2)
                             .Int32(hand_off::kVolume, 65)
                             .Int32(hand_off::kChannel, 3)
                             .Int32(hand_off::kAudioMenu, 31420)
                             .Int32(hand_off::kEnhance, 1)
                             .bytes();
    // Preparing and taking over use the same record under different commands. Only a block with
    // content counts as a prepare; an empty one under the same command asks for snapshot
    // permission.
    EXPECT_EQ(Send(kPrepare, record), 1);
    EXPECT_EQ(LastCopy()["name"].str(), "handoff_prepare");
    EXPECT_EQ(LastCopy()["fields"]["hash"].str(), kHash);

    EXPECT_EQ(Send(kHandOff, record), 1);
    JsonValue line = LastCopy();
    const JsonValue& f = line["fields"];
    EXPECT_EQ(line["command"].str(), "0x0");
    EXPECT_EQ(line["name"].str(), "handoff");
    EXPECT_EQ(f["link"].str(), Utf8(link));
    EXPECT_EQ(f["last_url"].str(), Utf8(L"vexo://abc|片名.rmvb|"));
    // The record sets neither reserved field, so both must be read back as 0.
    const std::pair<const char*, long long> numbers[] = {
        {"position", 123456789012LL}, {"mute", 1}, {"aspect", 2}, {"volume", 65},
        {"sound_channel", 3}, {"audio_menu_id", 31420}, {"enhance", 1}, {"reserved0", 0},
        {"reserved1", 0}};
    for (const auto& [key, value] : numbers) EXPECT_EQ(f[key].integer(), value) << key;

    // A desktop player that refuses leaves playback in the plug-in.
    EXPECT_EQ(Control("reply handoff 0"), 1);
    EXPECT_EQ(Send(kHandOff, record), 0);
}

// An empty block under the prepare command asks whether a snapshot may be taken. The default
// answer is 1, and the control command changes it for later questions.
TEST_F(DesktopPlayerTest, SnapshotPermissionFollowsItsSetting) {
    EXPECT_EQ(Send(kPrepare, ""), 1);
    EXPECT_EQ(LastCopy()["name"].str(), "snapshot_permission");
    EXPECT_EQ(Control("reply snapshot 0"), 1);
    EXPECT_EQ(Send(kPrepare, ""), 0);
    EXPECT_EQ(LastCopy()["reply"].integer(), 0);
}

TEST_F(DesktopPlayerTest, PrivateListRemembersFilmsMovedToIt) {
    std::string film = RecordBytes(kTaskHashSize).Ansi(0, kHash).bytes();
    // A second hash that is never added by the plug-in command, to show that the list matches by
    // hash and does not answer 1 for everything once it holds an entry.
    std::string other = RecordBytes(kTaskHashSize).Ansi(0, std::string(40, 'F')).bytes();
    EXPECT_EQ(Send(kPrivateQuery, film), 0);
    EXPECT_FALSE(LastCopy()["fields"]["private"].boolean());
    // The answer is left unchecked; the effect shows in the next query.
    Send(kPrivateAdd, film);
    EXPECT_EQ(LastCopy()["name"].str(), "private_add");
    EXPECT_EQ(LastCopy()["fields"]["hash"].str(), kHash);
    EXPECT_EQ(Send(kPrivateQuery, film), 1);
    EXPECT_TRUE(LastCopy()["fields"]["private"].boolean());
    EXPECT_EQ(Send(kPrivateQuery, other), 0);
    // The control channel adds to the same list that the plug-in commands use.
    EXPECT_EQ(Control("private " + std::string(40, 'F')), 1);
    EXPECT_EQ(Send(kPrivateQuery, other), 1);
}

// The new state reaches the plug-in in two ways: posted to its announced window and returned by
// the query. Both must agree after each toggle.
TEST_F(DesktopPlayerTest, AccelerationButtonsAreAnsweredOnThePlugInWindow) {
    TestHostWindow host;
    ASSERT_NE(host.hwnd(), nullptr);
    Announce(host.hwnd());
    EXPECT_EQ(Send(kAccelQuery, ""), 0);

    // The state starts at 0, so the first toggle gives 1 and the second returns it to 0.
    for (LPARAM expected : {1, 0}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(Send(kAccelToggle, ""), 1);
        MSG answer = {};
        // The answer is posted, not sent, so it may arrive after the toggle call has returned and
        // has to be waited for.
        ASSERT_TRUE(host.WaitForMessage(kMsgAnswer, &answer, kWait));
        EXPECT_EQ(answer.wParam, 2u);
        EXPECT_EQ(answer.lParam, expected);
        EXPECT_EQ(Send(kAccelQuery, ""), expected);
        JsonLines log = ReadJsonLines(log_);
        const JsonValue& post = log.lines[log.lines.size() - 2];  // the query line is last
        EXPECT_EQ(post["event"].str(), "post");
        EXPECT_EQ(post["message"].str(), "0x536");
        EXPECT_EQ(post["lparam"].integer(), expected);
        // Only the one announced window may be listed as a receiver.
        ASSERT_EQ(post["hosts"].size(), 1u);
        EXPECT_EQ(post["hosts"][0].integer(), reinterpret_cast<intptr_t>(host.hwnd()));
    }
}

TEST_F(DesktopPlayerTest, NoticesAreLoggedAndADestroyedPlugInIsForgotten) {
    TestHostWindow host;
    LPARAM hostValue = reinterpret_cast<LPARAM>(host.hwnd());
    size_t before = LineCount();
    // Messages posted by one thread to one window arrive in order, so notice i is expected on line
    // before + 1 + i. The WM_NULL posted last is logged as "wake" and must follow all four.
    for (WPARAM notice : {0, 1, 2, 3}) ::PostMessageW(window_, kMsgNotice, notice, hostValue);
    ::PostMessageW(window_, WM_NULL, 0, 0);
    const char* names[] = {"playback_started", "playback_stopped", "task_opened",
                           "plugin_destroyed"};
    for (size_t i = 0; i < 4; ++i) {
        JsonValue line = LineNumber(before + 1 + i);
        EXPECT_EQ(line["event"].str(), "notice");
        EXPECT_EQ(line["message"].str(), "0x85D");
        EXPECT_EQ(line["wparam"].integer(), static_cast<long long>(i));
        EXPECT_EQ(line["name"].str(), names[i]);
        // The window handle travels in lParam and is logged as a plain integer.
        EXPECT_EQ(line["host"].integer(), hostValue);
        EXPECT_TRUE(line["posted"].boolean());
    }
    JsonValue wake = LineNumber(before + 5);
    EXPECT_EQ(wake["event"].str(), "wake");
    EXPECT_TRUE(wake["posted"].boolean());

    // After notice 3 the desktop player no longer answers that window.
    Send(kAccelToggle, "");
    JsonLines log = ReadJsonLines(log_);
    EXPECT_EQ(log.lines.back()["event"].str(), "post");
    // Notice 3 removed the host that notice 2 had added, so the player still logs its post but
    // with no receivers.
    EXPECT_EQ(log.lines.back()["hosts"].size(), 0u);

    // A sent notice is handled as well and marked as such.
    ::SendMessageTimeoutW(window_, kMsgNotice, 2, hostValue, SMTO_ABORTIFHUNG, kWait, nullptr);
    // The log is a snapshot and has to be read again to see the new line. The sent notice is
    // finished when the call returns, so no waiting is needed.
    log = ReadJsonLines(log_);
    EXPECT_EQ(log.lines.back()["name"].str(), "task_opened");
    EXPECT_FALSE(log.lines.back()["posted"].boolean());
}

TEST_F(DesktopPlayerTest, ControlNotifyAsksThePlugInsAboutThePrivateList) {
    TestHostWindow host;
    Announce(host.hwnd());
    // The two numbers become wParam and lParam of the message posted to the announced plug-in
    // window.
    EXPECT_EQ(Control("notify 1 0"), 1);
    MSG answer = {};
    ASSERT_TRUE(host.WaitForMessage(kMsgAnswer, &answer, kWait));
    EXPECT_EQ(answer.wParam, 1u);
    EXPECT_EQ(answer.lParam, 0);

    // Each text breaks one rule: an unknown word, an unknown reply name, a value that is no
    // number, a value other than 0 or 1, too few arguments, and no text at all. All must be
    // refused with a reason in the log.
    const char* wrong[] = {"bogus", "reply nosuch 1", "reply snapshot x", "acceleration 2",
                           "notify 1", ""};
    for (const char* text : wrong) {
        EXPECT_EQ(Control(text), 0) << text;
        EXPECT_FALSE(LastCopy()["fields"]["ok"].boolean()) << text;
        EXPECT_FALSE(LastCopy()["fields"]["error"].str().empty()) << text;
    }
}

TEST_F(DesktopPlayerTest, MalformedBlocksAreLoggedWithoutBeingTrusted) {
    // Three bytes where 1052 are expected. The record is not decoded; the log gives the error, the
    // expected size and the raw bytes.
    EXPECT_EQ(Send(kSnapshotSaved, std::string("\x01\x02\x03", 3)), 0);
    JsonValue line = LastCopy();
    EXPECT_EQ(line["name"].str(), "snapshot_saved");
    EXPECT_EQ(line["fields"]["error"].str(), "short record");
    EXPECT_EQ(line["fields"]["expected"].integer(), 1052);
    EXPECT_EQ(line["fields"]["hex"].str(), "010203");

    // An empty block is too short for this command, unlike the prepare command, where empty has a
    // meaning of its own.
    EXPECT_EQ(Send(kPlayInfo, ""), 0);
    EXPECT_EQ(LastCopy()["fields"]["error"].str(), "short record");

    // An unknown command is answered with 0 and logged in hex. Four bytes are sent but "abcd" is
    // expected, so zeros at the end are left out of the dump.
    EXPECT_EQ(Send(0x77, std::string("\xAB\xCD\0\0", 4)), 0);
    line = LastCopy();
    EXPECT_EQ(line["command"].str(), "0x77");
    EXPECT_EQ(line["name"].str(), "unknown");
    EXPECT_EQ(line["fields"]["hex"].str(), "abcd");

    // Too long is not an error: the first 40 bytes are used as the hash and the other 50 - 40 = 10
    // are only counted.
    std::string longer = RecordBytes(50).Ansi(0, kHash).bytes();
    Send(kPrivateAdd, longer);
    EXPECT_EQ(LastCopy()["fields"]["hash"].str(), kHash);
    EXPECT_EQ(LastCopy()["fields"]["extra_bytes"].integer(), 10);
}

// Scripts steer a running stand-in through a second VexoPlayer.exe.
TEST_F(DesktopPlayerTest, ControlClientHandsItsCommandToTheRunningPlayer) {
    // Starts a second process that finds the player by its window handle, given in decimal, and
    // returns that process's exit code.
    auto run = [&](const std::wstring& text) {
        StandinProcess client;
        std::wstring window = std::to_wstring(reinterpret_cast<uintptr_t>(window_));
        EXPECT_TRUE(client.Start(WindowsPathOf(VEXO_DESKTOP_PLAYER_EXE),
                                 L"--control " + QuoteArgument(text) + L" --window " + window));
        // A value that neither outcome uses, so a client that never finished is not mistaken for
        // accepted (0) or refused (1).
        DWORD code = 99;
        EXPECT_TRUE(client.WaitForExit(kWait, &code));
        return code;
    };
    EXPECT_EQ(run(L"acceleration 1"), 0u);
    EXPECT_EQ(Send(kAccelQuery, ""), 1);
    EXPECT_EQ(run(L"no such command"), 1u);
    // The refused text still reached the running player, so the exit code 1 came from its answer
    // and not from a client that failed to connect.
    EXPECT_EQ(LastCopy()["fields"]["text"].str(), "no such command");
}

using DesktopPlayerStartTest = PlayerFixture;

// The plug-in starts the desktop player through the shell, hidden, with
// "-insert" only; the log path then comes from the environment.
TEST_F(DesktopPlayerStartTest, PlugInStartIsHiddenAndLogged) {
    ::SetEnvironmentVariableW(L"VEXO_DESKTOP_LOG", log_.c_str());
    // The variable is set before the start because the new process takes its environment from this
    // one, and it is removed straight afterwards.
    bool started = player_.ShellStart(WindowsPathOf(VEXO_DESKTOP_PLAYER_EXE), L"-insert", SW_HIDE);
    ::SetEnvironmentVariableW(L"VEXO_DESKTOP_LOG", nullptr);
    // Checked only after the variable has been removed, so a failed start cannot leave it set for
    // the tests that follow.
    ASSERT_TRUE(started);
    window_ = player_.WaitForWindow(kPlayerClass, kWait);
    ASSERT_NE(window_, nullptr);
    EXPECT_FALSE(::IsWindowVisible(window_));

    JsonLines log = WaitForJsonLines(log_, 2, kWait);
    ASSERT_EQ(log.lines.size(), 2u);
    const JsonValue& start = log.lines[0];
    EXPECT_EQ(start["event"].str(), "start");
    EXPECT_EQ(start["pid"].integer(), static_cast<long long>(player_.pid()));
    // Exactly one argument: the log path came from the environment and does not appear on the
    // command line.
    ASSERT_EQ(start["args"].size(), 1u);
    EXPECT_EQ(start["args"][0].str(), "-insert");
    EXPECT_TRUE(start["insert"].boolean());
    EXPECT_EQ(start["links"].size(), 0u);
    EXPECT_EQ(start["show"].integer(), SW_HIDE);
    const JsonValue& ready = log.lines[1];
    EXPECT_EQ(ready["event"].str(), "ready");
    // Ties the log to the window found by class, so a player left over from elsewhere would be
    // noticed.
    EXPECT_EQ(ready["window"].integer(), reinterpret_cast<intptr_t>(window_));
    EXPECT_EQ(ready["class"].str(), "VEXOPLAYERWND");
    EXPECT_FALSE(ready["visible"].boolean());
}

TEST_F(DesktopPlayerStartTest, LinksOnTheCommandLineAndPresetsAreTaken) {
    // The space in the name makes quoting necessary; unquoted, the path would arrive as two links.
    std::wstring film = L"C:\\Films\\片名 第1集.mp4";
    Launch(L"vexo://abc|def| -fullscreen " + QuoteArgument(film) +
           L" --reply handoff=0 --acceleration --private " + ToWide(kHash));
    JsonValue start = LineNumber(1);
    ASSERT_EQ(start["links"].size(), 2u);
    EXPECT_EQ(start["links"][0].str(), "vexo://abc|def|");
    EXPECT_EQ(start["links"][1].str(), Utf8(film));
    ASSERT_EQ(start["switches"].size(), 1u);
    EXPECT_EQ(start["switches"][0].str(), "-fullscreen");
    EXPECT_FALSE(start["insert"].boolean());
    EXPECT_EQ(start["errors"].size(), 0u);

    EXPECT_EQ(Send(kAccelQuery, ""), 1);
    EXPECT_EQ(Send(kPrivateQuery, RecordBytes(kTaskHashSize).Ansi(0, kHash).bytes()), 1);
    // The hand-off block is blank because only the preset answer 0 matters here; without the
    // preset a hand-off is answered with 1.
    EXPECT_EQ(Send(kHandOff, RecordBytes(hand_off::kSize).bytes()), 0);
}

TEST_F(DesktopPlayerStartTest, UnusableSwitchesAreReported) {
    // Launch still expects the start and ready lines, so bad switches must not keep the player
    // from running.
    Launch(L"--reply nosuch=1 --frobnicate");
    JsonValue start = LineNumber(1);
    // One error for the unknown reply name and one for the unknown switch.
    EXPECT_EQ(start["errors"].size(), 2u);
}

}  // namespace
}  // namespace vexo::test
