// A live channel: pictures the engine draws itself, endless, not seekable.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"
#include "tests/media/window_capture.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

using Events = std::vector<std::string>;

// Each test starts with the channel already playing: SetUp attaches the recorder, opens the feed
// and waits for S3. A fatal failure in SetUp makes gtest skip the test body, so the tests can use
// engine without checking it again.
class MediaLive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
        ASSERT_EQ(engine->Open(L"vxlive://Channel-7|0|", 0, 0), kEngineOk);
        ASSERT_TRUE(events.WaitFor("S3"));
    }
    void TearDown() override { engine.Clear(); }

    // Declared before engine, hence destroyed after it, because the engine holds a pointer to this
    // sink.
    EventRecorder events;
    LoadedEngine engine;
};

TEST_F(MediaLive, StartsLikeAnyMediaButHasNoLengthAndNoSeeking) {
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3"}));
    EXPECT_EQ(engine->CanSeek(), 0);
    // Starts at -1 so that the 0 expected below proves the failing call wrote its output.
    MediaTime duration = -1;
    EXPECT_NE(engine->GetDuration(&duration), kEngineOk);
    EXPECT_EQ(duration, 0);
    EXPECT_NE(engine->SetPosition(0), kEngineOk);
    int w = 0, h = 0;
    ASSERT_EQ(engine->GetVideoSize(&w, &h), kEngineOk);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    int percent = 0;
    engine->GetBufferPercent(&percent);
    EXPECT_EQ(percent, 100);
    void* keys = nullptr;
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_IKeyFrameInfo, &keys), kEngineOk);
}

TEST_F(MediaLive, PicturesAreDrawnAnewAsTheClockRuns) {
    MediaTime first = PositionOf(engine.get());
    Snapshot a = TakeSnapshot(engine.get());
    ASSERT_TRUE(a.ok);
    // Positions count 100 ns units, so this waits for half a second of feed between the two
    // snapshots.
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(engine.get()) > first + 5'000'000; }));
    Snapshot b = TakeSnapshot(engine.get());
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.info.biWidth, 480);
    EXPECT_GT(b.position, a.position);
    // The running clock in the middle of the picture changed.
    ASSERT_EQ(a.bits.size(), b.bits.size());
    // 480 * 3 = 1440 is already a multiple of 4, so the rows carry no padding.
    const size_t stride = 480 * 3;
    auto band = [&](const Snapshot& s) {  // rows 130..190 from the top
        // Rows are stored bottom first, so the offsets are counted from the lower edge: 270 - 190
        // = 80 up to 270 - 130 = 140, which is 60 rows or 86,400 bytes.
        return std::vector<uint8_t>(s.bits.begin() + static_cast<ptrdiff_t>((270 - 190) * stride),
                                    s.bits.begin() + static_cast<ptrdiff_t>((270 - 130) * stride));
    };
    EXPECT_NE(band(a), band(b));
    int rate = 0;
    ASSERT_EQ(engine->GetRate(&rate), kEngineOk);
    EXPECT_GT(rate, 0);
}

TEST_F(MediaLive, PauseHoldsThePositionUntilPlay) {
    ASSERT_EQ(engine->Pause(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S2"));
    MediaTime held = PositionOf(engine.get());
    ::Sleep(250);
    EXPECT_EQ(PositionOf(engine.get()), held);
    // The S3 from SetUp is still in the list; searching from this count makes the wait below match
    // the S3 that Play causes.
    size_t before = events.Count();
    engine->Play();
    ASSERT_TRUE(events.WaitFor("S3", before));
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(engine.get()) > held; }));
    engine->Close();
    EXPECT_EQ(events.Events().back(), "S1");
}

TEST(MediaLiveWindow, TheFeedIsShownInTheWindow) {
    TestWindow window(480, 270);
    ASSERT_NE(window.get(), nullptr);
    EventRecorder events;
    LoadedEngine engine;
    ASSERT_TRUE(engine.ok());
    engine->SetEventSink(&events);
    engine->SetVideoWindow(window.get());
    ASSERT_EQ(engine->Open(L"vxlive://Channel-7|0|", 0, 0), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    // Lets 0.3 s of feed run before the pause, so that pictures have been drawn by the time the
    // window is captured.
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(engine.get()) > 3'000'000; }));
    engine->Pause();
    ASSERT_TRUE(events.WaitFor("S2"));
    engine->RefreshAfterSeek(nullptr);
    Pixels shot;
    ASSERT_TRUE(CaptureClient(window.get(), &shot));
    EXPECT_TRUE(SavePng(shot, WindowsPathOf(VEXO_MEDIA_TEST_OUTPUT) + L"\\media_live.png"));
    // The dark blue ground of the feed, the red badge top left.
    uint32_t ground = shot.At(240, 250);
    // Blue sits in the low byte and red in bits 16 to 23. The ground is checked by comparing the
    // two and not by an exact colour.
    EXPECT_GT(ground & 0xFF, (ground >> 16) & 0xFF);
    uint32_t badge = shot.At(24, 24);
    EXPECT_GT((badge >> 16) & 0xFF, 150u);
    engine.Clear();
}

}  // namespace
}  // namespace vexo::test
