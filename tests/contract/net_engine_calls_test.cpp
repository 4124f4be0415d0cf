// The network engine, the HTTP object of NetUtil.dll and the player's callback
// as the other side reaches them: by slot number with raw __thiscall types,
// answered by recorders that say which operation ran and what it received.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "controller/engine_interfaces.h"
#include "tests/contract/vtable_access.h"

namespace {

using contract_test::CallThis;
using namespace vexo;

// The array has 41 elements: 40 characters and the closing zero. The recorder copies
// kTaskHashLength of them, so the hashes it hands out carry no terminator.
constexpr char kHash[] = "0123456789abcdef0123456789abcdef01234567";
static_assert(sizeof kHash == kTaskHashLength + 1, "a task hash and its zero");

// Works like a log with room for one call: Saw replaces op, numbers and pointers each time.
// Operations with out parameters fill them with fixed values before recording, so a test must pass
// valid buffers. Two of them, GetPieceMap and BufferAdQuery, also check the offered size and can
// refuse.
class NetRecorder final : public INetEngine {
public:
    std::string op;
    std::vector<long long> numbers;
    std::vector<const void*> pointers;
    // Returned by operations that succeed. Saw lets a non-zero result of its own take precedence,
    // and the placeholders do not use this at all.
    int answer = 0;

    int Reserved0() override { return Reserved(0); }
    int Reserved1() override { return Reserved(1); }
    int TaskOpening(const char* taskHash) override { return Saw("TaskOpening", {}, {taskHash}); }
    int Reserved3() override { return Reserved(3); }
    int Reserved4() override { return Reserved(4); }
    int SetTaskPaused(const char* taskHash, int paused) override {
        return Saw("SetTaskPaused", {paused}, {taskHash});
    }
    int Reserved6() override { return Reserved(6); }
    int Reserved7() override { return Reserved(7); }
    int QueryCloudStatus(CloudStatus* status) override {
        status->state = 9;
        return Saw("QueryCloudStatus", {}, {status});
    }
    int Start() override { return Saw("Start"); }
    // Exactly 40 characters are written to taskHash and no zero after them, so the caller needs
    // room for 40 and must not treat the result as a C string.
    int AddTask(const char* link, char* taskHash, const char* pageAddress, int flag) override {
        std::memcpy(taskHash, kHash, kTaskHashLength);
        return Saw("AddTask", {flag}, {link, taskHash, pageAddress});
    }
    int Reserved11() override { return Reserved(11); }
    int Reserved12() override { return Reserved(12); }
    int Reserved13() override { return Reserved(13); }
    int GetEngineFlags(EngineFlags* flags) override {
        flags->flags = kEngineFlagAnnounceOpening;
        return Saw("GetEngineFlags", {}, {flags});
    }
    int Reserved15() override { return Reserved(15); }
    int Reserved16() override { return Reserved(16); }
    int Reserved17() override { return Reserved(17); }
    int StopTask(const char* taskHash, int reserved) override {
        return Saw("StopTask", {reserved}, {taskHash});
    }
    int SetPlayingTask(const char* taskHash, int reserved) override {
        return Saw("SetPlayingTask", {reserved}, {taskHash});
    }
    int Reserved20() override { return Reserved(20); }
    int Reserved21() override { return Reserved(21); }
    int Reserved22() override { return Reserved(22); }
    int Reserved23() override { return Reserved(23); }
    int Reserved24() override { return Reserved(24); }
    // bufferSize is read as the room available and written as the room needed. For 12 pieces that
    // is 10 bytes: 8 for the header and 2 for the bits, since 12 bits round up to two bytes. When
    // the room is too small the buffer is left untouched.
    int GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) override {
        const int needed = static_cast<int>(PieceMapBufferSize(12));
        if (*bufferSize < needed) {
            *bufferSize = needed;
            return Saw("GetPieceMap", {}, {taskHash, buffer, bufferSize}, kNetBufferTooSmall);
        }
        PieceMapHeader head = {4096, 12};
        // Copied as bytes because a plain byte buffer need not be aligned for the header type.
        std::memcpy(buffer, &head, sizeof head);
        // The bits follow the 8-byte header, highest bit first. 0xF0 marks pieces 0 to 3, and in
        // the next byte, which covers pieces 8 to 15, 0x10 marks piece 11.
        buffer[8] = 0xF0;
        buffer[9] = 0x10;
        *bufferSize = needed;
        return Saw("GetPieceMap", {}, {taskHash, buffer, bufferSize});
    }
    int Reserved26() override { return Reserved(26); }
    // The total needs more than 32 bits. Cut to its lower half it would read 0x23456789, which is
    // the downloaded size, so a total field of the wrong width cannot pass as 0x123456789.
    int GetTaskInfo(const char* taskHash, TaskInfo* info) override {
        info->downloadRate = 300000;
        info->totalSize = 0x123456789ULL;
        info->downloadedSize = 0x23456789ULL;
        info->kind = 2;
        return Saw("GetTaskInfo", {}, {taskHash, info});
    }
    int Reserved28() override { return Reserved(28); }
    int Reserved29() override { return Reserved(29); }
    // The hash field gets 40 characters without a terminator, and resultSize is set to the size of
    // the whole record, not the length of the hash.
    int AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result, int* resultSize) override {
        std::memcpy(result->taskHash, kHash, kTaskHashLength);
        *resultSize = static_cast<int>(sizeof *result);
        return Saw("AddTorrentTask", {}, {torrentPath, result, resultSize});
    }
    int Reserved31() override { return Reserved(31); }
    int Reserved32() override { return Reserved(32); }
    int Reserved33() override { return Reserved(33); }
    int Reserved34() override { return Reserved(34); }
    int Reserved35() override { return Reserved(35); }
    // Sizes here count characters, not bytes. The text has 27 characters, so 28 are needed with
    // the closing zero, yet the size reported back is 27 in both outcomes. A caller must add one
    // before it allocates, unlike GetPieceMap, whose reported size can be used as it is.
    int BufferAdQuery(int mode, const char* taskHash, int* size, wchar_t* result) override {
        const wchar_t address[] = L"http://ads.example/pi4.html";
        const int length = static_cast<int>(sizeof address / sizeof address[0]) - 1;
        if (*size < length + 1) {
            *size = length;
            return Saw("BufferAdQuery", {mode}, {taskHash, size, result}, kNetBufferTooSmall);
        }
        // sizeof gives bytes and includes the closing zero, so the result arrives terminated.
        std::memcpy(result, address, sizeof address);
        *size = length;
        return Saw("BufferAdQuery", {mode}, {taskHash, size, result});
    }
    int Reserved37() override { return Reserved(37); }
    int Reserved38() override { return Reserved(38); }
    // Only the first character is changed, so the rest of the caller's buffer must survive the
    // call.
    int AddLiveTask(const char* channel, char* taskHash, int flag) override {
        taskHash[0] = 'L';
        return Saw("AddLiveTask", {flag}, {channel, taskHash});
    }
    int Reserved40() override { return Reserved(40); }
    int DeleteTask(const char* taskHash) override { return Saw("DeleteTask", {}, {taskHash}); }
    int Reserved42() override { return Reserved(42); }
    int ReportPlayRate(const char* taskHash, int kilobytesPerSecond) override {
        return Saw("ReportPlayRate", {kilobytesPerSecond}, {taskHash});
    }

private:
    // A result other than 0 is returned as it is, and 0 means fall back to answer. That is how the
    // two refusals report kNetBufferTooSmall whatever answer holds.
    int Saw(const char* name, std::initializer_list<long long> n = {},
            std::initializer_list<const void*> p = {}, int result = 0) {
        op = name;
        numbers = n;
        pointers = p;
        return result != 0 ? result : answer;
    }
    // Records the number belonging to the override that ran, then returns kEngineUnsupported in
    // place of what Saw gave back.
    int Reserved(int slot) {
        Saw("Reserved", {slot});
        return kEngineUnsupported;
    }
};

class ContractNetCalls : public ::testing::Test {
protected:
    // The cast to the interface must come before the pointer becomes void*, because after that the
    // compiler can no longer adjust it to the part of the object that holds the interface's table.
    void* engine() { return static_cast<INetEngine*>(&recorder_); }
    // Compares the complete record of the latest call. Pointers are compared by address, so a copy
    // of the same text would not match.
    void ExpectSaw(const char* op, std::vector<long long> numbers, std::vector<const void*> pointers) {
        EXPECT_EQ(recorder_.op, op);
        EXPECT_EQ(recorder_.numbers, numbers);
        EXPECT_EQ(recorder_.pointers, pointers);
    }
    NetRecorder recorder_;
};

TEST_F(ContractNetCalls, Slots2And5AnnounceAndPauseATask) {
    CallThis<int, const char*>(engine(), 2, kHash);
    ExpectSaw("TaskOpening", {}, {kHash});
    CallThis<int, const char*, int>(engine(), 5, kHash, 1);
    ExpectSaw("SetTaskPaused", {1}, {kHash});
}

// The status is passed as an untyped pointer, so the value 9 read back also shows that both sides
// place the state field alike.
TEST_F(ContractNetCalls, Slots8And9AreCloudStatusAndStart) {
    CloudStatus status = {};
    recorder_.answer = 0;
    EXPECT_EQ((CallThis<int, void*>(engine(), 8, &status)), 0);
    EXPECT_EQ(status.state, 9);
    ExpectSaw("QueryCloudStatus", {}, {&status});
    CallThis<int>(engine(), 9);
    ExpectSaw("Start", {}, {});
}

TEST_F(ContractNetCalls, Slot10AddsATaskAndFillsItsHash) {
    const char* link = "vexo://1024|0123456789abcdef0123456789abcdef01234567|a.rmvb|";
    const char* page = "http://page.example/";
    // The buffer has exactly the 40 characters that AddTask writes, which is why the comparison
    // below builds its string from an explicit length.
    char hash[kTaskHashLength] = {};
    EXPECT_EQ((CallThis<int, const char*, char*, const char*, int>(engine(), 10, link, hash, page, 1)), 0);
    EXPECT_EQ(std::string(hash, sizeof hash), kHash);
    ExpectSaw("AddTask", {1}, {link, hash, page});
}

TEST_F(ContractNetCalls, Slot14ReportsTheFlagByte) {
    EngineFlags flags = {};
    CallThis<int, void*>(engine(), 14, &flags);
    // The recorder sets the named flag and the test expects the plain number 16, which ties the
    // constant to its value.
    EXPECT_EQ(flags.flags, 16);
    ExpectSaw("GetEngineFlags", {}, {&flags});
}

TEST_F(ContractNetCalls, Slots18And19StopAndMarkATask) {
    CallThis<int, const char*, int>(engine(), 18, kHash, 0);
    ExpectSaw("StopTask", {0}, {kHash});
    CallThis<int, const char*, int>(engine(), 19, kHash, 0);
    ExpectSaw("SetPlayingTask", {0}, {kHash});
}

// The usual two-step exchange: the first call offers 4 bytes and learns that 10 are needed, the
// second passes the updated size back. The 16-byte buffer is large enough for both.
TEST_F(ContractNetCalls, Slot25AsksForRoomThenFillsThePieceMap) {
    unsigned char buffer[16] = {};
    int size = 4;
    EXPECT_EQ((CallThis<int, const char*, unsigned char*, int*>(engine(), 25, kHash, buffer, &size)),
              kNetBufferTooSmall);
    EXPECT_EQ(size, 10);

    EXPECT_EQ((CallThis<int, const char*, unsigned char*, int*>(engine(), 25, kHash, buffer, &size)), 0);
    ExpectSaw("GetPieceMap", {}, {kHash, buffer, &size});
    PieceMapHeader head;
    std::memcpy(&head, buffer, sizeof head);
    EXPECT_EQ(head.pieceSize, 4096u);
    EXPECT_EQ(head.pieceCount, 12u);
    // The bits start right after the header, at byte 8, and piece numbers count from there.
    const unsigned char* bits = buffer + sizeof head;
    for (unsigned k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Twelve pieces leave the last four bits of the second byte unused, so the loop stops at
        // 11. Pieces 4 to 10 must read as absent.
        EXPECT_EQ(PieceMapHasPiece(bits, k), k < 4 || k == 11);
    }
}

TEST_F(ContractNetCalls, Slot27FillsTheTaskInformation) {
    TaskInfo info = {};
    CallThis<int, const char*, void*>(engine(), 27, kHash, &info);
    EXPECT_EQ(info.downloadRate, 300000u);
    EXPECT_EQ(info.totalSize, 0x123456789ULL);
    EXPECT_EQ(info.downloadedSize, 0x23456789ULL);
    EXPECT_EQ(info.kind, 2);
    ExpectSaw("GetTaskInfo", {}, {kHash, &info});
}

TEST_F(ContractNetCalls, Slot30AddsATorrentFromAWidePath) {
    const wchar_t* path = L"C:\\Temp\\film.torrent";
    TorrentTaskResult result = {};
    int size = static_cast<int>(sizeof result);
    CallThis<int, const wchar_t*, void*, int*>(engine(), 30, path, &result, &size);
    // The hash in the record is not terminated, so its length is given explicitly.
    EXPECT_EQ(std::string(result.taskHash, kTaskHashLength), kHash);
    ExpectSaw("AddTorrentTask", {}, {path, &result, &size});
}

TEST_F(ContractNetCalls, Slot36CountsTheAdAddressInCharacters) {
    wchar_t small[4] = {};
    int size = 4;
    EXPECT_EQ((CallThis<int, int, const char*, int*, wchar_t*>(engine(), 36, kAdQueryBufferAd, kHash, &size,
                                                                small)),
              kNetBufferTooSmall);
    // The refusal reports 27, the length without the closing zero. Offering 27 would be refused
    // again, since the operation asks for 28.
    EXPECT_EQ(size, 27);

    // One more than the reported length makes room for the zero. The size is then reset to 28 to
    // state the real capacity.
    std::vector<wchar_t> room(size + 1);
    size = static_cast<int>(room.size());
    EXPECT_EQ((CallThis<int, int, const char*, int*, wchar_t*>(engine(), 36, kAdQueryPauseAd, kHash, &size,
                                                                room.data())),
              0);
    EXPECT_EQ(std::wstring(room.data()), L"http://ads.example/pi4.html");
    // The mode differs from the one in the first call, so this check cannot be met by the earlier
    // record.
    ExpectSaw("BufferAdQuery", {kAdQueryPauseAd}, {kHash, &size, room.data()});
}

TEST_F(ContractNetCalls, Slot39AddsALiveChannel) {
    char hash[kTaskHashLength];
    // Fills all 40 characters and leaves out the zero, for which the array has no room. The call
    // then turns the leading '0' into 'L'.
    std::memcpy(hash, kHash, sizeof hash);
    const char* channel = "cctv1";
    CallThis<int, const char*, char*, int>(engine(), 39, channel, hash, 1);
    EXPECT_EQ(hash[0], 'L');
    ExpectSaw("AddLiveTask", {1}, {channel, hash});
}

TEST_F(ContractNetCalls, Slots41And43DeleteAndReportRate) {
    CallThis<int, const char*>(engine(), 41, kHash);
    ExpectSaw("DeleteTask", {}, {kHash});
    CallThis<int, const char*, int>(engine(), 43, kHash, 245);
    ExpectSaw("ReportPlayRate", {245}, {kHash});
}

TEST_F(ContractNetCalls, EveryPlaceholderSlotAnswersUnsupported) {
    const int reserved[] = {0,  1,  3,  4,  6,  7,  11, 12, 13, 15, 16, 17, 20, 21, 22,
                            23, 24, 26, 28, 29, 31, 32, 33, 34, 35, 37, 38, 40, 42};
    // 15 of the 44 slots are named operations, leaving 29 placeholders. Keep this sum and the list
    // in step with the interface.
    EXPECT_EQ(sizeof reserved / sizeof reserved[0], 44u - 15u);
    for (int slot : reserved) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(CallThis<int>(engine(), slot), kEngineUnsupported);
        ExpectSaw("Reserved", {slot}, {});
    }
}

// The HTTP object of NetUtil.dll.

class HttpRecorder final : public INetUtilHttp {
public:
    std::string op;
    // Kept to compare with the caller's record. It points to the caller's object and is valid only
    // as long as that object lives.
    const HttpRequestRecord* request = nullptr;
    // A copy of the text, taken during the call, so reading the field through the record is
    // checked as well as the pointer.
    std::wstring url;
    // -1 is no slot, so it cannot be mistaken for a placeholder that was called.
    int reservedSlot = -1;

    int Request(const HttpRequestRecord* r) override {
        op = "Request";
        request = r;
        url = r->url;
        return 0;
    }
    int WaitResult() override {
        op = "WaitResult";
        return 0;
    }
    int Reserved2() override { return Reserved(2); }
    int Reserved3() override { return Reserved(3); }
    int Reserved4() override { return Reserved(4); }
    int Reserved5() override { return Reserved(5); }
    int GetBodyLength() override {
        op = "GetBodyLength";
        return 5;
    }
    // Copies at most 5 characters and returns how many were copied. With a length of 3 the caller
    // gets 3. No zero is added.
    int ReadBody(char* buffer, int length) override {
        op = "ReadBody";
        std::memcpy(buffer, "<x/>!", length < 5 ? length : 5);
        return length < 5 ? length : 5;
    }

private:
    int Reserved(int slot) {
        op = "Reserved";
        reservedSlot = slot;
        return kEngineUnsupported;
    }
};

TEST(ContractHttpCalls, AGetGoesThroughSlots0And1ThenTheBodyThrough6And7) {
    HttpRecorder http;
    void* object = static_cast<INetUtilHttp*>(&http);
    // The record begins with its own size. sizeof may name the variable being initialised because
    // it needs only the type.
    HttpRequestRecord request = {sizeof request, L"http://resolver.example/hc_get.ashx?k=1", 10000,
                                 kHttpMethodGet, kHttpFlagNoCache | kHttpFlagFollowRedirects};
    EXPECT_EQ((CallThis<int, const void*>(object, 0, &request)), 0);
    EXPECT_EQ(http.op, "Request");
    EXPECT_EQ(http.request, &request);
    EXPECT_EQ(http.url, L"http://resolver.example/hc_get.ashx?k=1");

    EXPECT_EQ(CallThis<int>(object, 1), 0);
    EXPECT_EQ(http.op, "WaitResult");

    const int length = CallThis<int>(object, 6);
    EXPECT_EQ(http.op, "GetBodyLength");
    // ASSERT rather than EXPECT: the length sizes the string below, so a wrong one must end the
    // test here.
    ASSERT_EQ(length, 5);
    std::string body(length, '\0');
    EXPECT_EQ((CallThis<int, char*, int>(object, 7, &body[0], length)), 5);
    EXPECT_EQ(http.op, "ReadBody");
    EXPECT_EQ(body, "<x/>!");

    // The same call type works for the four placeholders in between, and the recorded slot shows
    // which of them was reached.
    for (int slot = 2; slot <= 5; ++slot) {
        EXPECT_EQ(CallThis<int>(object, slot), kEngineUnsupported);
        EXPECT_EQ(http.reservedSlot, slot);
    }
}

// The player's callback as an engine calls it.

class CallbackRecorder final : public IVexoCallBack {
public:
    int code = 0, wParam = 0, lParam = 0;
    // The result needs 24 bits, so a caller that reads only a byte or 16 bits of it would get a
    // different number.
    int OnEngineEvent(int c, int w, int l) override {
        code = c;
        wParam = w;
        lParam = l;
        return 0x00ABCDEF;
    }
};

TEST(ContractCallback, AnEngineEventArrivesInSlot0WithCodeAndBothParameters) {
    CallbackRecorder sink;
    void* object = static_cast<IVexoCallBack*>(&sink);
    // The event is sent with the named constants and checked below against the plain numbers 1 and
    // 10, so a change to either constant fails here.
    EXPECT_EQ((CallThis<int, int, int, int>(object, 0, kEngineEventStateChanged, 0, kPlayStateOpening)),
              0x00ABCDEF);
    EXPECT_EQ(sink.code, 1);
    EXPECT_EQ(sink.wParam, 0);
    EXPECT_EQ(sink.lParam, 10);
}

}  // namespace
