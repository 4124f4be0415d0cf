// The media engine as the player reaches it: each operation is called by slot
// number with its arguments written out as raw __thiscall types, and a
// recording engine says which operation ran and what it received. A wrong
// slot, a narrowed or widened argument or a different result width shows up
// as the wrong operation or as garbled values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "controller/engine_interfaces.h"
#include "tests/contract/vtable_access.h"

namespace {

using contract_test::CallThis;
using namespace vexo;

// Distinct upper and lower halves, so that a 64-bit value read as 32 bits (or
// the other way round) cannot pass for the original.
constexpr long long kWideValue = 0x0000001234567890LL;
// In 64 bits this is 0xFFFFFFF6789ABCDF. Its lower half alone, 0x789ABCDF, is positive, so a value
// cut to 32 bits stays wrong even when it is sign-extended back to 64.
constexpr long long kOtherWideValue = -0x0000000987654321LL;

// Each operation ends in Saw, which overwrites op, numbers and pointers, so the three fields
// describe the latest call only. The getters first store a fixed value through their out pointers,
// which therefore must be valid, and then record the pointers themselves, so a test can check both
// the value and that its own variable was reached.
class MediaRecorder final : public IMediaEngine {
public:
    std::string op;
    // Integer arguments in the order they are declared, widened to 64 bits. Pointers go to the
    // other list, so Open leaves {reserved, start} here and {link} there.
    std::vector<long long> numbers;
    // Only addresses are kept, never what they point to. Tests compare identity, so they must pass
    // the same pointer to the call and to ExpectSaw.
    std::vector<const void*> pointers;
    // It stays in force until a test changes it. CanSeek and the placeholders ignore it and return
    // fixed values.
    int answer = 0;  // what the next operation returns
    // GetSnapshot and QueryFeature both hand out this array's address as something a test can
    // recognise. The contents are not used.
    unsigned char snapshot[64] = {};

    int HandleMessage(int message, int wParam, int lParam) override {
        return Saw("HandleMessage", {message, wParam, lParam});
    }
    int Open(const wchar_t* link, int reserved, MediaTime start) override {
        return Saw("Open", {reserved, start}, {link});
    }
    int Reserved2() override { return Reserved(2); }
    int Reserved3() override { return Reserved(3); }
    int Reserved4() override { return Reserved(4); }
    int Play() override { return Saw("Play"); }
    int Close() override { return Saw("Close"); }
    int Pause() override { return Saw("Pause"); }
    int GetState(int* state) override {
        *state = kPlayStateBuffering;
        return Saw("GetState", {}, {state});
    }
    int GetPosition(MediaTime* position) override {
        *position = kWideValue;
        return Saw("GetPosition", {}, {position});
    }
    int SetPosition(MediaTime position) override { return Saw("SetPosition", {position}); }
    // The result is a single byte and does not come from answer. 0xA5 has its top bit set, so
    // reading it as a signed char would give -91 instead of 165, and reading a full int would take
    // in register bits that a byte result does not define.
    unsigned char CanSeek() override {
        Saw("CanSeek");
        return 0xA5;
    }
    int SetFlag12(int value) override { return Saw("SetFlag12", {value}); }
    // Duration and position answer with different wide values, so mixing up these two getters,
    // which take the same pointer type, shows in the value as well as in op.
    int GetDuration(MediaTime* duration) override {
        *duration = kOtherWideValue;
        return Saw("GetDuration", {}, {duration});
    }
    int Reserved14() override { return Reserved(14); }
    int SetMute(int mute) override { return Saw("SetMute", {mute}); }
    int GetVolume(int* volume) override {
        *volume = 73;
        return Saw("GetVolume", {}, {volume});
    }
    int SetVolume(int volume) override { return Saw("SetVolume", {volume}); }
    int Reserved18() override { return Reserved(18); }
    int Reserved19() override { return Reserved(19); }
    int Reserved20() override { return Reserved(20); }
    int GetViewFrame(int* mode, int* scratch) override {
        *mode = 2;
        *scratch = 77;
        return Saw("GetViewFrame", {}, {mode, scratch});
    }
    int SetAspect(int aspect, int stretch) override { return Saw("SetAspect", {aspect, stretch}); }
    int GetSoundChannel(int* channel) override {
        *channel = kSoundRight;
        return Saw("GetSoundChannel", {}, {channel});
    }
    int SetSoundChannel(int channel) override { return Saw("SetSoundChannel", {channel}); }
    int Reserved25() override { return Reserved(25); }
    int Reserved26() override { return Reserved(26); }
    int Reserved27() override { return Reserved(27); }
    int Reserved28() override { return Reserved(28); }
    int Reserved29() override { return Reserved(29); }
    int GetVideoSize(int* width, int* height) override {
        *width = 640;
        *height = 360;
        return Saw("GetVideoSize", {}, {width, height});
    }
    int GetRate(int* bytesPerSecond) override {
        *bytesPerSecond = 250000;
        return Saw("GetRate", {}, {bytesPerSecond});
    }
    // The caller receives a pointer into the recorder, not a copy, so it must not free it or use
    // it after the recorder is gone. The size reported is 64.
    int GetSnapshot(unsigned char** picture, int reserved, int* size) override {
        *picture = snapshot;
        *size = static_cast<int>(sizeof snapshot);
        return Saw("GetSnapshot", {reserved}, {picture, size});
    }
    int GetBufferPercent(int* percent) override {
        *percent = 42;
        return Saw("GetBufferPercent", {}, {percent});
    }
    int Reserved34() override { return Reserved(34); }
    int Reserved35() override { return Reserved(35); }
    int Reserved36() override { return Reserved(36); }
    int GetMediaInfo(MediaStreamInfo* picture, MediaStreamInfo* sound) override {
        picture->bitsPerSecond = 800000;
        sound->bitsPerSecond = 128000;
        return Saw("GetMediaInfo", {}, {picture, sound});
    }
    int Reserved38() override { return Reserved(38); }
    int Reserved39() override { return Reserved(39); }
    int Reserved40() override { return Reserved(40); }
    int SetVideoWindow(HWND window) override { return Saw("SetVideoWindow", {}, {window}); }
    // Nothing is written through net, so the caller's pointer keeps its old value and only the
    // address of that pointer is recorded.
    int AttachNet(INetEngine** net) override { return Saw("AttachNet", {}, {net}); }
    int Reserved43() override { return Reserved(43); }
    int Reserved44() override { return Reserved(44); }
    int SetEventSink(IVexoCallBack* sink) override { return Saw("SetEventSink", {}, {sink}); }
    // rect is recorded without being read, which is why a test may pass null here.
    int RefreshAfterSeek(RECT* rect) override { return Saw("RefreshAfterSeek", {}, {rect}); }
    int Reserved47() override { return Reserved(47); }
    int SelectAudioStream(int streamNumber) override { return Saw("SelectAudioStream", {streamNumber}); }
    int Reserved49() override { return Reserved(49); }
    // self is an ordinary argument in addition to the hidden this pointer, so a caller supplies
    // the engine twice.
    int QueryFeature(IMediaEngine* self, const GUID* feature, void** object) override {
        *object = snapshot;
        return Saw("QueryFeature", {}, {self, feature, object});
    }
    int Reserved51() override { return Reserved(51); }
    int Reserved52() override { return Reserved(52); }
    int Reserved53() override { return Reserved(53); }
    int Reserved54() override { return Reserved(54); }
    int Reserved55() override { return Reserved(55); }
    int Reserved56() override { return Reserved(56); }
    int Reserved57() override { return Reserved(57); }
    int Reserved58() override { return Reserved(58); }
    int Reserved59() override { return Reserved(59); }
    int Configure(int value) override { return Saw("Configure", {value}); }
    int EnableEnhance(int enable, int mode) override { return Saw("EnableEnhance", {enable, mode}); }
    int Reserved62() override { return Reserved(62); }
    int Reserved63() override { return Reserved(63); }
    int Reserved64() override { return Reserved(64); }
    int GetSourceKind(int* kind) override {
        *kind = kSourceKindMaybePicture;
        return Saw("GetSourceKind", {}, {kind});
    }
    int Reserved66() override { return Reserved(66); }
    int Reserved67() override { return Reserved(67); }
    int IsEnhanceOn() override { return Saw("IsEnhanceOn"); }
    int Init3D() override { return Saw("Init3D"); }

private:
    // The empty defaults matter: a call without arguments clears both lists, so values left by an
    // earlier call cannot satisfy a later check. Inside the braces int and MediaTime widen to long
    // long, which keeps all 64 bits of a time.
    int Saw(const char* name, std::initializer_list<long long> n = {},
            std::initializer_list<const void*> p = {}) {
        op = name;
        numbers = n;
        pointers = p;
        return answer;
    }
    // The slot number comes from the override that ran, not from the caller. If slot 14 led to
    // Reserved18, numbers would hold 18. The result of Saw is dropped, so answer has no effect
    // here.
    int Reserved(int slot) {
        Saw("Reserved", {slot});
        return kEngineUnsupported;
    }
};

// GoogleTest builds a new fixture for each test, so the recorder starts with an empty op, empty
// lists and an answer of 0 every time.
class ContractMediaCalls : public ::testing::Test {
protected:
    // The address a library holds: the interface pointer itself.
    void* engine() { return static_cast<IMediaEngine*>(&recorder_); }
    // Call this directly after the operation it checks, because the next call overwrites the
    // record. The lists must match in length too: {0} means one argument that was zero, while {}
    // means no argument of that sort.
    void ExpectSaw(const char* op, std::vector<long long> numbers, std::vector<const void*> pointers) {
        EXPECT_EQ(recorder_.op, op);
        EXPECT_EQ(recorder_.numbers, numbers);
        EXPECT_EQ(recorder_.pointers, pointers);
    }
    MediaRecorder recorder_;
};

// The first type given to CallThis is the result and the rest are the arguments. On x86 a
// __thiscall function removes its own arguments from the stack, so the list must agree with the
// operation in number and width, or the stack is left unbalanced.
TEST_F(ContractMediaCalls, Slot0PassesAHostMessageUnchanged) {
    recorder_.answer = 0x1234;
    // The extra parentheses are needed because the preprocessor would otherwise split EXPECT_EQ's
    // arguments at the commas inside the template list.
    EXPECT_EQ((CallThis<int, int, int, int>(engine(), 0, 0x500, 17, -3)), 0x1234);
    ExpectSaw("HandleMessage", {0x500, 17, -3}, {});
}

// On 32-bit x86 the arguments take 4 + 4 + 8 bytes. A start passed as 32 bits would leave the
// operation reading 4 bytes beyond what the caller pushed.
TEST_F(ContractMediaCalls, Slot1OpensAWideLinkAtA64BitStart) {
    const wchar_t* link = L"hash://0123456789012345678901234567890123456789|0|";
    recorder_.answer = 5;
    EXPECT_EQ((CallThis<int, const wchar_t*, int, long long>(engine(), 1, link, 0, kWideValue)), 5);
    ExpectSaw("Open", {0, kWideValue}, {link});
}

// These three have the same signature, so a swap between them would give no garbled value. Only
// the recorded name tells them apart.
TEST_F(ContractMediaCalls, Slots5To7AreTransport) {
    CallThis<int>(engine(), 5);
    ExpectSaw("Play", {}, {});
    CallThis<int>(engine(), 6);
    ExpectSaw("Close", {}, {});
    CallThis<int>(engine(), 7);
    ExpectSaw("Pause", {}, {});
}

TEST_F(ContractMediaCalls, Slot8ReportsThePlayState) {
    int state = -1;
    // The call's result is the recorder's default answer of 0. The state travels separately,
    // through the pointer.
    EXPECT_EQ((CallThis<int, int*>(engine(), 8, &state)), 0);
    EXPECT_EQ(state, kPlayStateBuffering);
    ExpectSaw("GetState", {}, {&state});
}

// The two directions differ: reading passes the address of a 64-bit variable, seeking passes the
// 64-bit value itself. Both are checked for width.
TEST_F(ContractMediaCalls, Slots9And10ReadAndSeekA64BitPosition) {
    long long position = 0;
    CallThis<int, long long*>(engine(), 9, &position);
    EXPECT_EQ(position, kWideValue);
    ExpectSaw("GetPosition", {}, {&position});

    CallThis<int, long long>(engine(), 10, kOtherWideValue);
    ExpectSaw("SetPosition", {kOtherWideValue}, {});
}

TEST_F(ContractMediaCalls, Slot11AnswersInOneByte) {
    EXPECT_EQ((CallThis<unsigned char>(engine(), 11)), 0xA5);
    ExpectSaw("CanSeek", {}, {});
}

TEST_F(ContractMediaCalls, Slots12And13) {
    CallThis<int, int>(engine(), 12, 0);
    ExpectSaw("SetFlag12", {0}, {});

    long long duration = 0;
    CallThis<int, long long*>(engine(), 13, &duration);
    EXPECT_EQ(duration, kOtherWideValue);
    ExpectSaw("GetDuration", {}, {&duration});
}

TEST_F(ContractMediaCalls, Slots15To17AreMuteAndVolume) {
    CallThis<int, int>(engine(), 15, 1);
    ExpectSaw("SetMute", {1}, {});
    int volume = 0;
    CallThis<int, int*>(engine(), 16, &volume);
    EXPECT_EQ(volume, 73);
    ExpectSaw("GetVolume", {}, {&volume});
    CallThis<int, int>(engine(), 17, 64);
    ExpectSaw("SetVolume", {64}, {});
}

TEST_F(ContractMediaCalls, Slots21To24ArePictureFrameAspectAndChannel) {
    int mode = 0, scratch = 0;
    // Both parameters are int pointers, so the compiler cannot catch a swapped order. The
    // differing values 2 and 77 do.
    CallThis<int, int*, int*>(engine(), 21, &mode, &scratch);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(scratch, 77);
    ExpectSaw("GetViewFrame", {}, {&mode, &scratch});

    CallThis<int, int, int>(engine(), 22, kAspect16x9, 1);
    ExpectSaw("SetAspect", {kAspect16x9, 1}, {});

    int channel = 0;
    CallThis<int, int*>(engine(), 23, &channel);
    EXPECT_EQ(channel, kSoundRight);
    ExpectSaw("GetSoundChannel", {}, {&channel});

    CallThis<int, int>(engine(), 24, kSoundSurround51);
    ExpectSaw("SetSoundChannel", {kSoundSurround51}, {});
}

TEST_F(ContractMediaCalls, Slots30To33ArePictureSizeRateSnapshotAndBuffer) {
    int width = 0, height = 0;
    CallThis<int, int*, int*>(engine(), 30, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    ExpectSaw("GetVideoSize", {}, {&width, &height});

    int rate = 0;
    CallThis<int, int*>(engine(), 31, &rate);
    EXPECT_EQ(rate, 250000);
    ExpectSaw("GetRate", {}, {&rate});

    unsigned char* picture = nullptr;
    int size = 0;
    // The reserved number sits between the two pointers in the call but is checked in its own
    // list, so ExpectSaw sees {0} and {&picture, &size}.
    CallThis<int, unsigned char**, int, int*>(engine(), 32, &picture, 0, &size);
    EXPECT_EQ(picture, recorder_.snapshot);
    EXPECT_EQ(size, 64);
    ExpectSaw("GetSnapshot", {0}, {&picture, &size});

    int percent = 0;
    CallThis<int, int*>(engine(), 33, &percent);
    EXPECT_EQ(percent, 42);
    ExpectSaw("GetBufferPercent", {}, {&percent});
}

TEST_F(ContractMediaCalls, Slot37FillsTwoStreamRecords) {
    MediaStreamInfo picture = {}, sound = {};
    // The records are passed as untyped pointers, and the two different rates show which one
    // arrived first.
    CallThis<int, void*, void*>(engine(), 37, &picture, &sound);
    EXPECT_EQ(picture.bitsPerSecond, 800000u);
    EXPECT_EQ(sound.bitsPerSecond, 128000u);
    ExpectSaw("GetMediaInfo", {}, {&picture, &sound});
}

TEST_F(ContractMediaCalls, Slots41To46WireWindowNetworkSinkAndRepaint) {
    // The handle is just a recognisable number. No window exists behind it, which is fine because
    // the recorder never uses it as one.
    HWND window = reinterpret_cast<HWND>(0x00120034);
    CallThis<int, HWND>(engine(), 41, window);
    ExpectSaw("SetVideoWindow", {}, {window});

    void* net = nullptr;
    CallThis<int, void**>(engine(), 42, &net);
    ExpectSaw("AttachNet", {}, {&net});

    // Any address will do as a sink, since the recorder stores it without calling through it.
    int sink = 0;
    CallThis<int, void*>(engine(), 45, &sink);
    ExpectSaw("SetEventSink", {}, {&sink});

    // Four ints take the same room as a RECT, whose four members are 32-bit.
    int rect[4] = {};
    CallThis<int, int*>(engine(), 46, rect);
    ExpectSaw("RefreshAfterSeek", {}, {rect});
    CallThis<int, int*>(engine(), 46, nullptr);
    ExpectSaw("RefreshAfterSeek", {}, {nullptr});
}

TEST_F(ContractMediaCalls, Slot48SelectsAnAudioStream) {
    recorder_.answer = 0;
    CallThis<int, int>(engine(), 48, 3);
    ExpectSaw("SelectAudioStream", {3}, {});
}

TEST_F(ContractMediaCalls, Slot50TakesTheEngineAGuidAndAnOutPointer) {
    void* object = nullptr;
    // The first engine() is the object whose table is used, the second is the explicit self
    // argument. The recorded pointers contain the latter.
    CallThis<int, void*, const GUID*, void**>(engine(), 50, engine(), &IID_IStereo3D, &object);
    EXPECT_EQ(object, recorder_.snapshot);
    ExpectSaw("QueryFeature", {}, {engine(), &IID_IStereo3D, &object});
}

TEST_F(ContractMediaCalls, Slots60To69ConfigureEnhanceSourceAnd3D) {
    CallThis<int, int>(engine(), 60, 786444);
    ExpectSaw("Configure", {786444}, {});
    // The header's constant is compared with the same literal that was just sent, so changing the
    // constant alone makes this test fail.
    EXPECT_EQ(kMediaConfigureValue, 786444);

    CallThis<int, int, int>(engine(), 61, 1, 2);
    ExpectSaw("EnableEnhance", {1, 2}, {});

    int kind = 0;
    CallThis<int, int*>(engine(), 65, &kind);
    EXPECT_EQ(kind, kSourceKindMaybePicture);
    ExpectSaw("GetSourceKind", {}, {&kind});

    // A non-zero answer shows that the result really comes back from slot 68. It also remains set
    // for Init3D below, whose result is not looked at.
    recorder_.answer = 1;
    EXPECT_EQ((CallThis<int>(engine(), 68)), 1);
    ExpectSaw("IsEnhanceOn", {}, {});

    CallThis<int>(engine(), 69);
    ExpectSaw("Init3D", {}, {});
}

TEST_F(ContractMediaCalls, EveryPlaceholderSlotAnswersUnsupported) {
    const int reserved[] = {2,  3,  4,  14, 18, 19, 20, 25, 26, 27, 28, 29, 34, 35, 36, 38, 39, 40,
                            43, 44, 47, 49, 51, 52, 53, 54, 55, 56, 57, 58, 59, 62, 63, 64, 66, 67};
    // Of the 70 slots 34 are named operations, which leaves 36 placeholders. When a placeholder
    // becomes a real operation, take it out of the list and raise the 34.
    EXPECT_EQ(sizeof reserved / sizeof reserved[0], 70u - 34u);
    for (int slot : reserved) {
        // Adds the slot number to any failure message, since all rounds of the loop fail on the
        // same lines.
        SCOPED_TRACE(slot);
        EXPECT_EQ(CallThis<int>(engine(), slot), kEngineUnsupported);
        ExpectSaw("Reserved", {slot}, {});
    }
}

}  // namespace
