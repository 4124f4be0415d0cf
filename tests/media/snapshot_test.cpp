// GetSnapshot hands out the picture being shown, in the block layout the
// player saves from.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vexo::test {
namespace {

class MediaSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
        ASSERT_TRUE(MakeClip(dir.File(L"clip.avi"), SmallClip(3.0, 320, 240), &clip));
        ASSERT_EQ(engine->Open(clip.path.c_str(), 0, 0), kEngineOk);
        engine->Pause();
        ASSERT_TRUE(events.WaitFor("S2"));
    }
    void TearDown() override { engine.Clear(); }

    TempDir dir;
    Clip clip;
    EventRecorder events;
    LoadedEngine engine;
};

TEST_F(MediaSnapshot, BlockIsABottomUpBitmapFollowedByThePosition) {
    ASSERT_EQ(engine->SetPosition(FrameTime25(10)), kEngineOk);
    unsigned char* block = nullptr;
    int size = 0;
    ASSERT_EQ(engine->GetSnapshot(&block, 0, &size), kEngineOk);
    ASSERT_NE(block, nullptr);
    SnapshotHeader head;
    std::memcpy(&head, block, sizeof head);
    EXPECT_EQ(head.info.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(head.info.biWidth, 320);
    EXPECT_EQ(head.info.biHeight, 240);  // bottom row first
    EXPECT_EQ(head.info.biPlanes, 1);
    EXPECT_EQ(head.info.biBitCount, 24);
    EXPECT_EQ(head.info.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(head.info.biSizeImage, 320u * 3 * 240);
    EXPECT_EQ(head.reserved, 0u);
    EXPECT_EQ(size, static_cast<int>(SnapshotBlockSize(head.info.biSizeImage)));
    MediaTime position = -1;
    std::memcpy(&position, block + kSnapshotPixelOffset + head.info.biSizeImage, sizeof position);
    EXPECT_EQ(position, FrameTime25(10));
    ::CoTaskMemFree(block);
}

TEST_F(MediaSnapshot, PicturesAtTwoPositionsAreThoseFrames) {
    ASSERT_EQ(engine->SetPosition(FrameTime25(7)), kEngineOk);
    Snapshot a = TakeSnapshot(engine.get());
    ASSERT_EQ(engine->SetPosition(FrameTime25(61)), kEngineOk);
    Snapshot b = TakeSnapshot(engine.get());
    ASSERT_TRUE(a.ok && b.ok);
    // The decoded pictures carry the frame numbers the clip drew into them.
    EXPECT_EQ(a.mark, 7);
    EXPECT_EQ(b.mark, 61);
    // And they are pictures, not blank blocks: the frame-number strip (the
    // bottom eighth, first rows of a bottom-up bitmap) differs.
    size_t strip = static_cast<size_t>(320 * 3) * 30;
    EXPECT_NE(std::vector<uint8_t>(a.bits.begin(), a.bits.begin() + strip),
              std::vector<uint8_t>(b.bits.begin(), b.bits.begin() + strip));
}

TEST_F(MediaSnapshot, NothingToTakeOnceClosed) {
    engine->Close();
    unsigned char* block = reinterpret_cast<unsigned char*>(1);
    int size = 5;
    EXPECT_NE(engine->GetSnapshot(&block, 0, &size), kEngineOk);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(size, 0);
}

}  // namespace
}  // namespace vexo::test
