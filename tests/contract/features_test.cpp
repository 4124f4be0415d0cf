// The feature interfaces of the media engine (COM, __stdcall), their fixed
// identifiers, and the piece-map helpers both engines and the player use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/engine_interfaces.h"
#include "tests/contract/vtable_access.h"

namespace {

using contract_test::CallCom;
using namespace vexo;

// The registry form is 38 characters plus the terminator, so 40 is enough; on failure the text is
// empty and matches none of the expected ones.
std::wstring GuidText(const GUID& id) {
    wchar_t text[40] = {};
    if (StringFromGUID2(id, text, 40) == 0) return L"";
    return text;
}

// The identifiers are part of the binary contract: a library built against an
// earlier copy of the header must keep finding its features.
TEST(ContractFeatureIds, EveryIdentifierHasItsFixedValue) {
    EXPECT_EQ(GuidText(IID_IKeyFrameInfo), L"{01A5BBD3-FE71-487C-A2EC-F585918A8724}");
    EXPECT_EQ(GuidText(IID_IKeyFrameOffsets), L"{A3600B7E-A6F8-49A5-A987-7C5693ED9704}");
    EXPECT_EQ(GuidText(IID_ISoundChannel), L"{E5B8BBDC-538E-4A72-9923-83C41E6498B6}");
    EXPECT_EQ(GuidText(IID_IImageEnhance), L"{4862285A-9BF7-469A-B2FB-E6FEE55FEC75}");
    EXPECT_EQ(GuidText(IID_IStereo3D), L"{0259E717-5992-449E-ADFE-1CA942BC383A}");
    EXPECT_EQ(GuidText(IID_ITagOverlay), L"{706C07A9-5518-427A-824C-E167703ADFAE}");
}

TEST(ContractFeatureIds, IdentifiersAreDistinctFromEachOtherAndFromCom) {
    const GUID* ids[] = {&IID_IKeyFrameInfo, &IID_IKeyFrameOffsets, &IID_ISoundChannel,
                         &IID_IImageEnhance, &IID_IStereo3D,        &IID_ITagOverlay};
    for (const GUID* a : ids) {
        SCOPED_TRACE(testing::PrintToString(GuidText(*a)));
        EXPECT_FALSE(IsEqualGUID(*a, GUID_NULL));
        EXPECT_FALSE(IsEqualGUID(*a, IID_IUnknown));
        EXPECT_FALSE(IsEqualGUID(*a, TIME_FORMAT_MEDIA_TIME));
        int same = 0;
        // The inner loop also meets the identifier itself, so exactly one match means there is no
        // duplicate.
        for (const GUID* b : ids) same += IsEqualGUID(*a, *b) ? 1 : 0;
        EXPECT_EQ(same, 1);
    }
}

// A COM object on the stack: reference counting only, no other interface.
template <typename Interface>
class ComRecorder : public Interface {
public:
    // Starts at 1 for the test that holds the object. Release only counts down and deletes
    // nothing, because the object lives on the stack.
    ULONG references = 1;
    // COM requires the out pointer to be cleared when the interface is refused.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

// Plays an engine with three key frames and remembers which time format it was asked for.
class KeyFrames final : public ComRecorder<IKeyFrameInfo> {
public:
    // Keeps the caller's pointer, not a copy of the identifier, so the test can compare addresses.
    const GUID* format = nullptr;
    HRESULT STDMETHODCALLTYPE GetKeyFrameCount(UINT& count) override {
        count = 3;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetKeyFrames(const GUID* timeFormat, MediaTime* keyFrames,
                                           UINT& count) override {
        format = timeFormat;
        // The later times need more than 32 bits, so a value cut short on the way would be
        // noticed.
        const MediaTime times[] = {0, 0x0000000100000000LL, 0x0000000200000001LL};
        // On entry count is the room in the caller's array; on return it is the number of times
        // written.
        UINT n = count < 3 ? count : 3;
        for (UINT i = 0; i < n; ++i) keyFrames[i] = times[i];
        count = n;
        return S_OK;
    }
};

TEST(ContractFeatureCalls, KeyFramesAreCountedThenReadInMediaTime) {
    KeyFrames feature;
    // The cast to the interface comes first, so that the void pointer addresses the part of the
    // object that starts with the interface's function table.
    void* object = static_cast<IKeyFrameInfo*>(&feature);
    UINT count = 0;
    // The number is the slot in the function table. IUnknown fills slots 0 to 2, so an interface's
    // own methods start at 3. A reference parameter travels as an address, which is why the call
    // passes a UINT pointer.
    EXPECT_EQ((CallCom<HRESULT, UINT*>(object, 3, &count)), S_OK);
    EXPECT_EQ(count, 3u);

    // One element more than there are key frames, all preset to -1, so that writing past the
    // stated room can be seen.
    std::vector<long long> times(4, -1);
    count = 2;  // room for two only
    EXPECT_EQ((CallCom<HRESULT, const GUID*, long long*, UINT*>(object, 4, &TIME_FORMAT_MEDIA_TIME,
                                                                 times.data(), &count)),
              S_OK);
    EXPECT_EQ(feature.format, &TIME_FORMAT_MEDIA_TIME);
    EXPECT_EQ(count, 2u);
    // With room for two, only the first two elements change and the other two keep their -1.
    EXPECT_EQ(times, (std::vector<long long>{0, 0x0000000100000000LL, -1, -1}));

    EXPECT_EQ((CallCom<ULONG>(object, 1)), 2u);  // AddRef
    EXPECT_EQ((CallCom<ULONG>(object, 2)), 1u);  // Release
}

class KeyFrameOffsets final : public ComRecorder<IKeyFrameOffsets> {
public:
    const GUID* format = nullptr;
    HRESULT STDMETHODCALLTYPE GetKeyFrameOffsets(const GUID* timeFormat, UINT count, const MediaTime* times,
                                                 long long* byteOffsets) override {
        format = timeFormat;
        // Tripling is an arbitrary rule that makes each offset traceable to its time.
        for (UINT i = 0; i < count; ++i) byteOffsets[i] = times[i] * 3;
        return S_OK;
    }
};

TEST(ContractFeatureCalls, KeyFrameTimesBecomeByteOffsets) {
    KeyFrameOffsets feature;
    void* object = static_cast<IKeyFrameOffsets*>(&feature);
    // The second time is 2 to the power 32, and three times that is 0x300000000. It comes out
    // right only if times and offsets are 64 bits wide in both directions.
    const long long times[] = {10, 0x0000000100000000LL};
    long long offsets[2] = {};
    EXPECT_EQ((CallCom<HRESULT, const GUID*, UINT, const long long*, long long*>(
                  object, 3, &TIME_FORMAT_MEDIA_TIME, 2u, times, offsets)),
              S_OK);
    EXPECT_EQ(feature.format, &TIME_FORMAT_MEDIA_TIME);
    EXPECT_EQ(offsets[0], 30);
    EXPECT_EQ(offsets[1], 0x0000000300000000LL);
}

// Stores channel mode and output level separately, so setting one must leave the other as it was.
class SoundChannel final : public ComRecorder<ISoundChannel> {
public:
    // The mode starts at -1, which differs from the value the test sets, so a call that never
    // arrived would be seen.
    int mode = -1, level = kOutputLevelStereo;
    HRESULT STDMETHODCALLTYPE GetChannelMode(int* m) override {
        *m = mode;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetChannelMode(int m) override {
        mode = m;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetOutputLevel(int* l) override {
        *l = level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOutputLevel(int l) override {
        level = l;
        return S_OK;
    }
};

TEST(ContractFeatureCalls, SurroundIsModeNormalWithLevel51) {
    SoundChannel feature;
    void* object = static_cast<ISoundChannel*>(&feature);
    // Getter and setter alternate: slots 3 and 4 read and set the mode, 5 and 6 read and set the
    // level.
    CallCom<HRESULT, int>(object, 4, kChannelModeNormal);
    CallCom<HRESULT, int>(object, 6, kOutputLevel51);
    // Literal numbers, not the constants, so that a changed constant in the header fails here.
    EXPECT_EQ(feature.mode, 3);
    EXPECT_EQ(feature.level, 51);
    int mode = 0, level = 0;
    CallCom<HRESULT, int*>(object, 3, &mode);
    CallCom<HRESULT, int*>(object, 5, &level);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(level, 51);
}

class ImageEnhance final : public ComRecorder<IImageEnhance> {
public:
    int on = 0;
    HRESULT STDMETHODCALLTYPE GetEnhance(int* value) override {
        *value = on;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetEnhance(int value) override {
        on = value;
        return S_OK;
    }
};

TEST(ContractFeatureCalls, EnhancementIsSwitchedInSlot4AndReadInSlot3) {
    ImageEnhance feature;
    void* object = static_cast<IImageEnhance*>(&feature);
    // The setter sits in the higher slot and takes its value directly; the getter in slot 3 takes
    // an address.
    CallCom<HRESULT, int>(object, 4, 1);
    int on = 0;
    CallCom<HRESULT, int*>(object, 3, &on);
    EXPECT_EQ(on, 1);
}

// The 21 reserved methods fill slots 3 to 23 and so put SetMode3D in slot 24. The order comes from
// the interface, not from this class, so the number in each name matches its slot only as long as
// the interface declares them in that order.
class Stereo3D final : public ComRecorder<IStereo3D> {
public:
    int code = -1;
    float parallax = 0;
    int reservedHits = 0;
    HRESULT STDMETHODCALLTYPE Reserved3() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved10() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved16() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved17() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved18() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved19() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved20() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved22() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE Reserved23() override { return Reserved(); }
    HRESULT STDMETHODCALLTYPE SetMode3D(int c, float p) override {
        code = c;
        parallax = p;
        return S_OK;
    }

private:
    // Shared by the reserved methods; the count lets the test see whether a call landed in one of
    // their slots.
    HRESULT Reserved() {
        ++reservedHits;
        return E_NOTIMPL;
    }
};

TEST(ContractFeatureCalls, Mode3DTakesAnIntegerCodeAndASingleFloatParallax) {
    Stereo3D feature;
    void* object = static_cast<IStereo3D*>(&feature);
    // The parallax must be passed as a four-byte float. As a double it would take up twice the
    // stack space and no longer match what the method expects.
    EXPECT_EQ((CallCom<HRESULT, int, float>(object, 24, 18, 0.015f)), S_OK);
    EXPECT_EQ(feature.code, 18);
    // Exact comparison is right here, since the value is only copied and never calculated with.
    EXPECT_EQ(feature.parallax, 0.015f);
    // Checked before the loop, to prove that the call above did not hit a reserved slot.
    EXPECT_EQ(feature.reservedHits, 0);
    for (int slot = 3; slot <= 23; ++slot) EXPECT_EQ((CallCom<HRESULT>(object, slot)), E_NOTIMPL);
    // Slots 3 to 23 make 21 calls, each of which must have reached a reserved method.
    EXPECT_EQ(feature.reservedHits, 21);
}

// Piece maps: one bit per piece, the most significant bit of each byte first.

TEST(ContractPieceMap, BufferHoldsTheHeadAndOneBitPerPiece) {
    // The size is 8 bytes of head plus one byte for each started group of eight pieces: 8 pieces
    // need 9 bytes, 9 need 10, and 17 need 8 + 3 = 11. No pieces leave just the head.
    struct Case {
        unsigned pieces, bytes;
    } cases[] = {{0, 8}, {1, 9}, {8, 9}, {9, 10}, {16, 10}, {17, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        EXPECT_EQ(PieceMapBufferSize(c.pieces), c.bytes);
    }
}

TEST(ContractPieceMap, PieceKIsBit7MinusKMod8OfByteKDiv8) {
    unsigned char bits[2] = {};
    // The chosen pieces sit at the edges of a byte and inside one. Pieces 0 and 7 give 0x80 + 0x01
    // = 0x81; piece 8 is the top bit of the second byte and piece 13 is bit 7 - 5 = 2, giving 0x80
    // + 0x04 = 0x84.
    for (unsigned k : {0u, 7u, 8u, 13u}) PieceMapSetPiece(bits, k);
    EXPECT_EQ(bits[0], 0x81);
    EXPECT_EQ(bits[1], 0x84);
    // Reads the unset pieces too, so a helper that answered true too often would fail.
    for (unsigned k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PieceMapHasPiece(bits, k), k == 0 || k == 7 || k == 8 || k == 13);
    }
}

TEST(ContractTaskInfo, ModesOneAndFourSetTheTaskModeFlag) {
    // Tries each value a byte can hold. The counter is an int because an unsigned char would wrap
    // from 255 to 0 and the loop would not end.
    for (int mode = 0; mode < 256; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(TaskModeSetsFlag(static_cast<unsigned char>(mode)), mode == 1 || mode == 4);
    }
}

}  // namespace
