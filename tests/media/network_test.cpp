// A network task played while it downloads: the head awaited in state 10,
// buffering whenever the next picture has not arrived, the index read once
// it comes, the file renamed under the engine's feet at completion.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/fake_net_engine.h"
#include "tests/media/media_fixtures.h"

#include "platform/com.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace vexo::test {
namespace {

using Events = std::vector<std::string>;

class MediaNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
    }
    void TearDown() override {
        engine.Clear();
        net.reset();
    }

    void Serve(avigen::ClipOptions o, uint32_t pieceSize) {
        ASSERT_TRUE(MakeClip(dir.File(L"made.avi"), o, &clip));
        net = std::make_unique<FakeNetEngine>(dir.File(L"task.avi"), clip.bytes, pieceSize);
        netPointer = net.get();
        ASSERT_EQ(engine->AttachNet(&netPointer), kEngineOk);
    }
    int Open() { return engine->Open(net->Link().c_str(), 0, 0); }
    int BufferPercent() {
        int p = -1;
        engine->GetBufferPercent(&p);
        return p;
    }

    TempDir dir;
    Clip clip;
    EventRecorder events;
    LoadedEngine engine;
    std::unique_ptr<FakeNetEngine> net;
    INetEngine* netPointer = nullptr;
};

TEST_F(MediaNetwork, PlaysWhileDownloadingAndBuffersWhenThePicturesRunOut) {
    avigen::ClipOptions o = SmallClip(4.0, 192, 144);
    o.audioStreams = 1;
    o.sampleRate = 8000;
    Serve(o, 8192);
    ASSERT_EQ(Open(), kEngineOk);

    // Nothing has arrived: opening, no picture size yet.
    ::Sleep(300);
    EXPECT_EQ(events.Events(), (Events{"S10"}));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateOpening);
    int w = 0, h = 0;
    EXPECT_NE(engine->GetVideoSize(&w, &h), kEngineOk);
    int kind = 0;
    engine->GetSourceKind(&kind);
    EXPECT_EQ(kind, kSourceKindMaybePicture);

    // The first half arrives quickly: enough to start.
    const uint32_t half = net->pieceCount() / 2;
    net->Trickle(0, half, 5);
    ASSERT_TRUE(events.WaitFor("S3"));
    net->WaitTrickle();
    EXPECT_EQ(engine->GetVideoSize(&w, &h), kEngineOk);
    EXPECT_EQ(w, 192);

    // Playing reaches the missing half: a stall.
    size_t playing = static_cast<size_t>(IndexOf(events.Events(), "S3"));
    ASSERT_TRUE(events.WaitFor("B", playing));
    ASSERT_TRUE(events.WaitFor("S4", playing));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateBuffering);
    EXPECT_LT(BufferPercent(), 100);
    MediaTime stalled = PositionOf(engine.get());
    EXPECT_GT(stalled, 0);
    EXPECT_LT(stalled, clip.info.duration100ns);
    ::Sleep(200);
    EXPECT_EQ(PositionOf(engine.get()), stalled);  // the clock waits for the data

    // The rest arrives; the file is renamed on completion.
    net->Trickle(half + 1, net->pieceCount() - 1, 2);
    ASSERT_TRUE(events.WaitFor("END"));
    ASSERT_TRUE(events.WaitFor("S1"));
    EXPECT_TRUE(net->Renamed());
    EXPECT_EQ(events.Events(),
              (Events{"S10", "A1", "B", "S4", "E", "S3", "B", "S4", "E", "S3", "END", "S1"}));
    EXPECT_EQ(BufferPercent(), 100);
    // The last picture shown is the clip's last: read from the arrived bytes.
    EXPECT_EQ(TakeSnapshot(engine.get()).mark, static_cast<int>(clip.info.frames) - 1);
    EXPECT_GT(net->pieceMapCalls.load(), 0);
}

TEST_F(MediaNetwork, TheIndexAtTheEndCountsOnceItArrives) {
    avigen::ClipOptions o = SmallClip(1.0, 160, 120);
    o.keyFrameInterval = 5;
    ASSERT_TRUE(MakeClip(dir.File(L"probe.avi"), o, &clip));
    // Pieces cut right where idx1 starts: piece 0 is the head and every
    // picture, piece 1 the index.
    uint64_t idx1 = clip.bytes.rfind("idx1");
    ASSERT_NE(idx1, std::string::npos);
    net = std::make_unique<FakeNetEngine>(dir.File(L"task.avi"), clip.bytes, static_cast<uint32_t>(idx1));
    netPointer = net.get();
    ASSERT_EQ(engine->AttachNet(&netPointer), kEngineOk);
    ASSERT_EQ(net->pieceCount(), 2u);
    net->Write(0);
    ASSERT_EQ(Open(), kEngineOk);
    engine->Pause();
    ASSERT_TRUE(events.WaitFor("S2"));

    ComRef<IKeyFrameInfo> keys;
    ASSERT_EQ(engine->QueryFeature(engine.get(), &IID_IKeyFrameInfo, keys.put_void()), kEngineOk);
    UINT count = 0;
    // Without the index every picture found by walking the file is a key frame.
    ASSERT_TRUE(WaitUntil([&] { return keys->GetKeyFrameCount(count) == S_FALSE && count == 25; }));

    net->Write(1);
    ASSERT_TRUE(WaitUntil([&] { return keys->GetKeyFrameCount(count) == S_OK && count == 5; }));
    std::vector<MediaTime> times(5);
    ASSERT_EQ(keys->GetKeyFrames(&TIME_FORMAT_MEDIA_TIME, times.data(), count), S_OK);
    EXPECT_EQ(times, (std::vector<MediaTime>{0, FrameTime25(5), FrameTime25(10), FrameTime25(15),
                                             FrameTime25(20)}));
    // Seeking now honours the index's key frames.
    engine->SetPosition(FrameTime25(8));
    EXPECT_EQ(PositionOf(engine.get()), FrameTime25(5));
}

TEST_F(MediaNetwork, SeekingWhereNothingArrivedYetBuffersThere) {
    avigen::ClipOptions o = SmallClip(4.0, 192, 144);
    Serve(o, 8192);
    std::vector<ChunkAt> video = VideoChunks(clip.bytes);
    net->WriteRange(0, net->PieceOf(video[60].offset));  // pictures 0..59 and a bit
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    size_t before = events.Count();

    // Picture 80 lies well past what has arrived.
    ASSERT_EQ(engine->SetPosition(FrameTime25(80)), kEngineOk);
    EXPECT_EQ(PositionOf(engine.get()), FrameTime25(80));
    ASSERT_TRUE(events.WaitFor("S4", before));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateBuffering);

    net->WriteRange(0, net->pieceCount() - 1);
    ASSERT_TRUE(events.WaitFor("S1", before));
    Events all = events.Events();
    Events after(all.begin() + static_cast<ptrdiff_t>(before), all.end());
    EXPECT_EQ(after, (Events{"B", "S4", "E", "S3", "END", "S1"}));
}

TEST_F(MediaNetwork, ATaskThatIsNoMediaStopsAfterOpening) {
    Serve(SmallClip(0.4, 64, 48), 4096);
    net.reset();
    std::string junk(20000, '\x33');
    net = std::make_unique<FakeNetEngine>(dir.File(L"junk.avi"), junk, 4096);
    netPointer = net.get();
    net->WriteRange(0, net->pieceCount() - 1);
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S1"));
    EXPECT_EQ(events.Events(), (Events{"S10", "S1"}));
}

TEST_F(MediaNetwork, CloseWhileStillWaitingForTheHead) {
    Serve(SmallClip(1.0, 64, 48), 4096);
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S10"));
    ASSERT_EQ(engine->Close(), kEngineOk);
    EXPECT_EQ(events.Events(), (Events{"S10", "S1"}));
}

TEST_F(MediaNetwork, NoTaskWithoutANetworkEngine) {
    ASSERT_TRUE(MakeClip(dir.File(L"made.avi"), SmallClip(0.4, 64, 48), &clip));
    net = std::make_unique<FakeNetEngine>(dir.File(L"task.avi"), clip.bytes, 4096);
    EXPECT_NE(Open(), kEngineOk);  // nothing attached
    INetEngine* none = nullptr;
    engine->AttachNet(&none);
    EXPECT_NE(Open(), kEngineOk);  // attached, but the player's pointer is empty
    EXPECT_NE(engine->AttachNet(nullptr), kEngineOk);
    EXPECT_EQ(events.Count(), 0u);
}

}  // namespace
}  // namespace vexo::test
