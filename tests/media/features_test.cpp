// The feature interfaces behind QueryFeature: key frames with their times and
// file offsets, image enhancement and 2D-to-3D, as the player uses them.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "platform/com.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

// The engine is declared last and so destroyed first, while its event sink and the clip's folder
// still exist.
class MediaFeatures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
    }
    void TearDown() override { engine.Clear(); }

    // Makes a clip, opens it and waits for the paused state, so that tests query a picture that
    // stands still. A failed ASSERT here leaves only this helper; the calling test goes on.
    void OpenPaused(uint32_t keyFrameInterval, double seconds = 2.0) {
        avigen::ClipOptions o = SmallClip(seconds, 320, 240);
        o.keyFrameInterval = keyFrameInterval;
        o.audioStreams = 1;
        ASSERT_TRUE(MakeClip(dir.File(L"clip.avi"), o, &clip));
        ASSERT_EQ(engine->Open(clip.path.c_str(), 0, 0), kEngineOk);
        engine->Pause();
        ASSERT_TRUE(events.WaitFor("S2"));
    }

    template <typename T>
    ComRef<T> Feature(const GUID& id) {
        ComRef<T> feature;
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value;
        // callers check the reference for null themselves.
        EXPECT_EQ(engine->QueryFeature(engine.get(), &id, feature.put_void()), kEngineOk);
        return feature;
    }

    TempDir dir;
    Clip clip;
    EventRecorder events;
    LoadedEngine engine;
};

TEST_F(MediaFeatures, KeyFrameCountAndTimesFollowTheIndexFlags) {
    OpenPaused(5);  // 50 frames
    ComRef<IKeyFrameInfo> keys = Feature<IKeyFrameInfo>(IID_IKeyFrameInfo);
    ASSERT_TRUE(keys);
    UINT count = 0;
    EXPECT_EQ(keys->GetKeyFrameCount(count), S_OK);
    // 50 frames with a key frame every 5 give frames 0, 5, ... 45.
    ASSERT_EQ(count, 10u);
    std::vector<MediaTime> times(count);
    UINT room = count;
    // room goes in as the capacity and comes back as the number of times stored.
    ASSERT_EQ(keys->GetKeyFrames(&TIME_FORMAT_MEDIA_TIME, times.data(), room), S_OK);
    ASSERT_EQ(room, 10u);
    for (UINT i = 0; i < count; ++i) EXPECT_EQ(times[i], FrameTime25(5 * static_cast<int>(i)));

    // Less room than key frames: the first ones, and a hint that more exist.
    std::vector<MediaTime> few(3);
    room = 3;
    EXPECT_EQ(keys->GetKeyFrames(&TIME_FORMAT_MEDIA_TIME, few.data(), room), S_FALSE);
    EXPECT_EQ(room, 3u);
    // The third key frame is frame 10, so the short list starts at the beginning of the clip.
    EXPECT_EQ(few[2], FrameTime25(10));
    room = 3;
    EXPECT_EQ(keys->GetKeyFrames(&TIME_FORMAT_FRAME, few.data(), room), E_INVALIDARG);
}

TEST_F(MediaFeatures, EveryFrameAKeyFrameIsSaidSo) {
    OpenPaused(1, 1.0);
    ComRef<IKeyFrameInfo> keys = Feature<IKeyFrameInfo>(IID_IKeyFrameInfo);
    ASSERT_TRUE(keys);
    UINT count = 0;
    // S_FALSE is a success code here: it says that every frame is a key frame, and the count is
    // still filled in, 25 for one second.
    EXPECT_EQ(keys->GetKeyFrameCount(count), S_FALSE);
    EXPECT_EQ(count, 25u);
}

TEST_F(MediaFeatures, KeyFrameOffsetsPointAtTheirPictureChunks) {
    OpenPaused(5);
    ComRef<IKeyFrameOffsets> offsets = Feature<IKeyFrameOffsets>(IID_IKeyFrameOffsets);
    ASSERT_TRUE(offsets);
    std::vector<ChunkAt> chunks = VideoChunks(clip.bytes);
    // One chunk per frame, so a frame number can index this list directly below.
    ASSERT_EQ(chunks.size(), 50u);
    // Times on, between and after key frames map to the key frame at or before.
    const MediaTime times[] = {FrameTime25(0), FrameTime25(7), FrameTime25(10), FrameTime25(49)};
    // Frame 7 lies between key frames 5 and 10 and maps to 5; frame 49, the last, maps to 45.
    const int keyOf[] = {0, 5, 10, 45};
    long long got[4] = {};
    ASSERT_EQ(offsets->GetKeyFrameOffsets(&TIME_FORMAT_MEDIA_TIME, 4, times, got), S_OK);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<uint64_t>(got[i]), chunks[static_cast<size_t>(keyOf[i])].offset) << i;
        // The offset must point at the chunk's header, whose id "00dc" marks compressed video of
        // stream 0, not at the data behind it.
        EXPECT_EQ(clip.bytes.substr(static_cast<size_t>(got[i]), 4), "00dc");
    }
    EXPECT_EQ(offsets->GetKeyFrameOffsets(&TIME_FORMAT_BYTE, 4, times, got), E_INVALIDARG);
}

TEST_F(MediaFeatures, NoKeyFramesWithoutMediaAndUnknownFeaturesAreRefused) {
    // A non-null start value, so the check for null below proves that a refused query clears the
    // pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_IKeyFrameInfo, &object), kEngineOk);
    EXPECT_EQ(object, nullptr);
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_ITagOverlay, &object), kEngineOk);
    // IUnknown is refused as a feature id, although a feature object itself answers for it through
    // QueryInterface.
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_IUnknown, &object), kEngineOk);
    EXPECT_NE(engine->QueryFeature(engine.get(), nullptr, &object), kEngineOk);
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_IImageEnhance, nullptr), kEngineOk);
}

TEST_F(MediaFeatures, FeatureObjectsAreComObjects) {
    ComRef<IImageEnhance> enhance = Feature<IImageEnhance>(IID_IImageEnhance);
    ASSERT_TRUE(enhance);
    ComRef<IUnknown> unknown;
    EXPECT_EQ(enhance->QueryInterface(IID_IUnknown, unknown.put_void()), S_OK);
    ComRef<IImageEnhance> again;
    EXPECT_EQ(unknown->QueryInterface(IID_IImageEnhance, again.put_void()), S_OK);
    // COM identity: going through IUnknown and back must end at the same interface pointer.
    EXPECT_EQ(again.get(), enhance.get());
    ComRef<IStereo3D> other;
    // Each feature stands alone; stereo cannot be reached from the enhancement object.
    EXPECT_EQ(enhance->QueryInterface(IID_IStereo3D, other.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(other);
}

TEST_F(MediaFeatures, EnhancementChangesThePictureAndComesOffAgain) {
    OpenPaused(1, 1.0);
    // A fixed frame while paused, so any difference between the snapshots comes from the
    // enhancement alone.
    engine->SetPosition(FrameTime25(12));
    Snapshot plain = TakeSnapshot(engine.get());
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(engine->IsEnhanceOn(), 0);

    ASSERT_EQ(engine->EnableEnhance(1, 1), kEngineOk);
    ComRef<IImageEnhance> enhance = Feature<IImageEnhance>(IID_IImageEnhance);
    ASSERT_TRUE(enhance);
    ASSERT_EQ(enhance->SetEnhance(1), S_OK);
    EXPECT_NE(engine->IsEnhanceOn(), 0);
    int on = 0;
    enhance->GetEnhance(&on);
    EXPECT_EQ(on, 1);
    Snapshot lifted = TakeSnapshot(engine.get());
    ASSERT_TRUE(lifted.ok);
    ASSERT_EQ(lifted.bits.size(), plain.bits.size());
    // More contrast: the spread of the picture's values grows.
    auto spread = [](const std::vector<uint8_t>& bits) {
        long long sum = 0, square = 0;
        for (uint8_t b : bits) sum += b, square += b * b;
        double mean = static_cast<double>(sum) / bits.size();
        // Variance as the mean of the squares less the square of the mean: values 10 and 30 give
        // 500 - 400 = 100.
        return static_cast<double>(square) / bits.size() - mean * mean;
    };
    EXPECT_GT(spread(lifted.bits), spread(plain.bits) * 1.1);
    EXPECT_EQ(lifted.mark, 12);  // still that picture

    ASSERT_EQ(enhance->SetEnhance(0), S_OK);
    // Byte for byte the same as before, so enhancing must not alter the picture it starts from.
    EXPECT_EQ(TakeSnapshot(engine.get()).bits, plain.bits);
}

TEST_F(MediaFeatures, StereoConversionShiftsTheRedViewOnly) {
    OpenPaused(1, 1.0);
    EXPECT_EQ(engine->Init3D(), kEngineOk);
    // Taken after Init3D but before a mode is set, as the reference for both comparisons below.
    Snapshot plain = TakeSnapshot(engine.get());
    ComRef<IStereo3D> stereo = Feature<IStereo3D>(IID_IStereo3D);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Reserved3(), E_NOTIMPL);
    EXPECT_EQ(stereo->SetMode3D(23, 1.0f), E_INVALIDARG);
    ASSERT_EQ(stereo->SetMode3D(1, 2.5f), S_OK);  // 2.5 % of 320 = 8 pixels
    Snapshot shifted = TakeSnapshot(engine.get());
    ASSERT_TRUE(plain.ok && shifted.ok);
    // Three bytes per pixel; a row of 960 bytes is a multiple of 4 and needs no padding.
    const int stride = 320 * 3, shift = 8;
    int checked = 0;
    // Samples 15 rows by 24 columns, 360 pixels in all, with steps that spread them over the
    // picture.
    for (int y = 0; y < 240; y += 17) {
        // Starts at shift so that x - shift stays inside the row; the left edge has no source
        // pixel to compare with.
        for (int x = shift; x < 320; x += 13) {
            const uint8_t* now = &shifted.bits[static_cast<size_t>(y * stride + x * 3)];
            const uint8_t* was = &plain.bits[static_cast<size_t>(y * stride + x * 3)];
            const uint8_t* left = &plain.bits[static_cast<size_t>(y * stride + (x - shift) * 3)];
            ASSERT_EQ(now[0], was[0]);    // blue stays
            ASSERT_EQ(now[1], was[1]);    // green stays
            ASSERT_EQ(now[2], left[2]);   // red from the left
            ++checked;
        }
    }
    // Guards against loops that run too rarely to prove anything.
    EXPECT_GT(checked, 100);
    ASSERT_EQ(stereo->SetMode3D(0, 0.0f), S_OK);
    // Mode 0 must bring back the exact picture.
    EXPECT_EQ(TakeSnapshot(engine.get()).bits, plain.bits);
}

}  // namespace
}  // namespace vexo::test
