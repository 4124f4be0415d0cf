// Playing a local clip through the loaded engine: the events and their order,
// the clock, pause, seeking to key frames, the end, closing and clearing.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "platform/thread.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vexo::test {
namespace {

using Events = std::vector<std::string>;

// Unlike a fixture that opens its media in SetUp, this one attaches the sink and leaves the rest
// to the test, which calls Make and then Open. Recorded events therefore start with the test's own
// first call.
class MediaPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
    }
    // Some tests have cleared the engine themselves by now, so Clear has to tolerate being called
    // again.
    void TearDown() override { engine.Clear(); }

    void Make(avigen::ClipOptions options) {
        ASSERT_TRUE(MakeClip(dir.File(L"clip.avi"), options, &clip));
    }
    // Opens the clip that Make wrote last; start is in 100 ns units.
    int Open(MediaTime start = 0) { return engine->Open(clip.path.c_str(), 0, start); }

    // Declared ahead of the engine so that it is destroyed after it, and the directory object
    // outlives the player reading from it.
    TempDir dir;
    Clip clip;
    EventRecorder events;  // outlives the engine, which calls it
    LoadedEngine engine;
};

TEST_F(MediaPlayback, AWholePlayReportsOpeningBufferingPlayingEndStopped) {
    Make(SmallClip(1.0));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S1"));
    // S10 is opening, B and E bracket the buffering state S4, S3 is playing, and END comes before
    // the final S1.
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3", "END", "S1"}));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateStopped);

    // All of them from one thread of the engine's own.
    std::vector<DWORD> threads = events.Threads();
    for (DWORD t : threads) {
        EXPECT_EQ(t, threads.front());
        EXPECT_NE(t, ::GetCurrentThreadId());
    }
}

TEST_F(MediaPlayback, LengthPictureSizeRateAndKindOfTheClip) {
    avigen::ClipOptions o = SmallClip(2.0, 256, 144);
    Make(o);
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    engine->Pause();

    MediaTime duration = 0;
    ASSERT_EQ(engine->GetDuration(&duration), kEngineOk);
    EXPECT_EQ(duration, clip.info.duration100ns);
    int w = 0, h = 0;
    ASSERT_EQ(engine->GetVideoSize(&w, &h), kEngineOk);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 144);
    int rate = 0;
    ASSERT_EQ(engine->GetRate(&rate), kEngineOk);
    // The clip lasts 2 s, so file bytes divided by 2 is the average in bytes per second. The range
    // leaves room for file bytes that are not stream data: a file of 1,000,000 bytes expects
    // 500,000 and accepts a rate between 400,000 and 525,000.
    double expectedRate = clip.info.fileBytes / 2.0;
    EXPECT_GT(rate, expectedRate * 0.8);
    EXPECT_LT(rate, expectedRate * 1.05);
    int kind = -1;
    ASSERT_EQ(engine->GetSourceKind(&kind), kEngineOk);
    EXPECT_NE(kind, kSourceKindNoPicture);
    EXPECT_NE(engine->CanSeek(), 0);
    int percent = -1;
    ASSERT_EQ(engine->GetBufferPercent(&percent), kEngineOk);
    EXPECT_EQ(percent, 100);  // a local file is all there
    MediaStreamInfo picture{}, sound{};
    ASSERT_EQ(engine->GetMediaInfo(&picture, &sound), kEngineOk);
    EXPECT_EQ(picture.kind, static_cast<unsigned>(kStreamKindVideo));
    // The rate is in bytes, the stream figure in bits. With a rate of 1000 the picture must lie
    // above 6400 and at most at 8000 bits per second.
    EXPECT_GT(picture.bitsPerSecond, static_cast<unsigned>(rate) * 8 * 8 / 10);
    EXPECT_LE(picture.bitsPerSecond, static_cast<unsigned>(rate) * 8);
    EXPECT_EQ(sound.kind, 0u);
}

TEST_F(MediaPlayback, PositionRunsWhilePlayingAndStandsStillWhilePaused) {
    Make(SmallClip(4.0, 160, 120));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    MediaTime first = PositionOf(engine.get());
    // Waits for 0.3 s of movement, so the later standstill cannot be mistaken for a clock that
    // never ran.
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(engine.get()) > first + 3'000'000; }));

    ASSERT_EQ(engine->Pause(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S2"));
    EXPECT_EQ(StateOf(engine.get()), kPlayStatePaused);
    MediaTime paused = PositionOf(engine.get());
    ::Sleep(300);
    EXPECT_EQ(PositionOf(engine.get()), paused);

    // Marks where the resume begins; the S3 wait and the search for B below both ignore the events
    // of the first start.
    size_t before = events.Count();
    ASSERT_EQ(engine->Play(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3", before));
    ASSERT_TRUE(WaitUntil([&] { return PositionOf(engine.get()) > paused + 1'000'000; }));
    // A local file resumes without buffering.
    EXPECT_EQ(IndexOf(events.Events(), "B", before), -1);
}

TEST_F(MediaPlayback, SeekLandsOnTheKeyFrameAtOrBeforeTheTarget) {
    avigen::ClipOptions o = SmallClip(2.0);  // 50 frames, key frames every 5th
    o.keyFrameInterval = 5;
    Make(o);
    ASSERT_EQ(Open(), kEngineOk);
    // Paused first, because a running clock would move on between the seek and the exact
    // comparisons.
    engine->Pause();
    ASSERT_TRUE(events.WaitFor("S2"));

    struct Case {
        MediaTime target;
        int frame;
    };
    // With 400,000 units per frame, frame 13 plus 1000 falls back to key frame 10. 399,999 past
    // frame 4 is 1,999,999, one unit short of frame 5, so it lands on 0; one unit before frame 30
    // likewise gives 25. Frame 200 lies beyond the 50 frames and lands on the last key frame, 45,
    // and a negative target lands on 0.
    const Case cases[] = {
        {FrameTime25(13) + 1000, 10}, {FrameTime25(5), 5},  {FrameTime25(4) + 399'999, 0},
        {FrameTime25(49), 45},        {FrameTime25(200), 45}, {-5'000'000, 0},
        {FrameTime25(30) - 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_EQ(engine->SetPosition(c.target), kEngineOk);
        EXPECT_EQ(PositionOf(engine.get()), FrameTime25(c.frame));
        // The mark drawn into the picture, the snapshot's own time and the engine's position must
        // agree; a stale picture after a seek would show up here.
        Snapshot shot = TakeSnapshot(engine.get());
        ASSERT_TRUE(shot.ok);
        EXPECT_EQ(shot.mark, c.frame);
        EXPECT_EQ(shot.position, FrameTime25(c.frame));
    }
    EXPECT_EQ(StateOf(engine.get()), kPlayStatePaused);
}

TEST_F(MediaPlayback, OpenAtAStartPositionBeginsAtItsKeyFrame) {
    avigen::ClipOptions o = SmallClip(2.0);
    o.keyFrameInterval = 5;
    Make(o);
    ASSERT_EQ(Open(FrameTime25(12)), kEngineOk);
    // Sent straight after Open, without waiting for S3. The pause takes effect once buffering
    // ends, so the expected list goes from E to S2 with no S3 between.
    engine->Pause();
    ASSERT_TRUE(events.WaitFor("S2"));
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S2"}));
    // Frame 12 was asked for; with key frames every fifth, play begins at frame 10, which is
    // 4,000,000 units.
    EXPECT_EQ(PositionOf(engine.get()), FrameTime25(10));
    EXPECT_EQ(TakeSnapshot(engine.get()).mark, 10);
}

TEST_F(MediaPlayback, SeekWhilePlayingGoesOnPlayingToTheEnd) {
    Make(SmallClip(3.0, 160, 120));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    ASSERT_EQ(engine->SetPosition(FrameTime25(60)), kEngineOk);
    // Frame 60 is at 2.4 s. The clock keeps running after the seek, so the position may already be
    // later, but not earlier.
    EXPECT_GE(PositionOf(engine.get()), FrameTime25(60));
    // Half a second of clip left: the end comes long before the 3 s it had.
    ASSERT_TRUE(events.WaitFor("END", 0, 2500));
    ASSERT_TRUE(events.WaitFor("S1"));
    // The list is that of an undisturbed play: seeking in a local file adds neither a buffering
    // round nor a state change.
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3", "END", "S1"}));
}

TEST_F(MediaPlayback, AfterTheEndThePositionIsTheLengthAndPlayStartsAgain) {
    Make(SmallClip(0.6, 160, 120));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S1"));
    EXPECT_EQ(PositionOf(engine.get()), clip.info.duration100ns);
    // Marks count from 0, so the last picture carries the frame count less one. It is still
    // available after the stop.
    EXPECT_EQ(TakeSnapshot(engine.get()).mark, static_cast<int>(clip.info.frames) - 1);

    size_t before = events.Count();
    ASSERT_EQ(engine->Play(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S1", before));
    Events all = events.Events();
    Events again(all.begin() + static_cast<ptrdiff_t>(before), all.end());
    // The replay has no S10, since the clip is still open and is not opened again.
    EXPECT_EQ(again, (Events{"B", "S4", "E", "S3", "END", "S1"}));
}

TEST_F(MediaPlayback, CloseReportsStoppedOnceAndTheEngineFallsSilent) {
    Make(SmallClip(3.0, 160, 120));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    ASSERT_EQ(engine->Close(), kEngineOk);
    // Close returns after the last event: no wait needed.
    Events seen = events.Events();
    // S1 without END tells a closed play from one that ran out.
    EXPECT_EQ(seen, (Events{"S10", "B", "S4", "E", "S3", "S1"}));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateStopped);
    EXPECT_FALSE(TakeSnapshot(engine.get()).ok);
    MediaTime p = 0;
    EXPECT_NE(engine->GetPosition(&p), kEngineOk);

    // Closing twice succeeds and adds no second S1; the sleep gives a late event time to appear.
    ASSERT_EQ(engine->Close(), kEngineOk);
    ::Sleep(200);
    EXPECT_EQ(events.Events(), seen);
}

TEST_F(MediaPlayback, OpeningAnotherClipStopsTheFirst) {
    Make(SmallClip(3.0, 160, 120));
    Clip second;
    ASSERT_TRUE(MakeClip(dir.File(L"second.avi"), SmallClip(0.5, 200, 100), &second));
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    ASSERT_EQ(engine->Open(second.path.c_str(), 0, 0), kEngineOk);
    ASSERT_TRUE(events.WaitFor("END"));
    // The first clip's S1 is already recorded and would satisfy the wait at once, so the search
    // starts at END, which belongs to the second clip.
    ASSERT_TRUE(events.WaitFor("S1", static_cast<size_t>(IndexOf(events.Events(), "END"))));
    EXPECT_EQ(events.Events(),
              (Events{"S10", "B", "S4", "E", "S3", "S1", "S10", "B", "S4", "E", "S3", "END", "S1"}));
    int w = 0, h = 0;
    engine->GetVideoSize(&w, &h);
    EXPECT_EQ(w, 200);
}

TEST_F(MediaPlayback, ClearingWhileEventsAreDeliveredReturns) {
    Make(SmallClip(3.0, 160, 120));
    // A slow player that calls back into the engine from every event.
    std::atomic<int> calls{0};
    // Runs on the engine's thread. Calling GetState and GetPosition from here while another thread
    // is in Clear provokes the deadlock this test looks for: Clear waiting for the callback and
    // the callback waiting for the engine.
    events.onEvent = [&](int, int, int) {
        int state = 0;
        engine->GetState(&state);
        MediaTime p;
        engine->GetPosition(&p);
        ++calls;
        ::Sleep(100);
    };
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("B"));  // the thread is inside the sink now or soon

    // Cleared on another thread, watched with a time-out so a deadlock fails
    // the test instead of hanging it.
    Thread clearing;
    ASSERT_TRUE(clearing.Start([&] {
        engine.Clear();
        return DWORD{0};
    }));
    DWORD waited = ::WaitForSingleObject(clearing.handle(), 20000);
    // A stuck clear cannot be joined, and tearing down the fixture could block as well, so the
    // process is ended after the failure is recorded.
    if (waited != WAIT_OBJECT_0) {
        ADD_FAILURE() << "_ClearVexoMedia did not return";
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
    clearing.Join();
    EXPECT_GT(calls.load(), 0);
    // Cleared from outside the callback, the engine still reports its stop as the last event.
    EXPECT_EQ(events.Events().back(), "S1");
}

TEST_F(MediaPlayback, CloseFromInsideAnEventStopsThePlay) {
    Make(SmallClip(3.0, 160, 120));
    events.onEvent = [&](int code, int, int lParam) {
        // Close is called on the thread that delivers the event, so it cannot wait for that thread
        // to finish. The test therefore waits for S1 instead of relying on Close having returned.
        if (code == kEngineEventStateChanged && lParam == kPlayStatePlaying) engine->Close();
    };
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S1"));
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3", "S1"}));
    EXPECT_EQ(StateOf(engine.get()), kPlayStateStopped);
}

TEST_F(MediaPlayback, ClearingFromInsideAnEventDoesNotHang) {
    Make(SmallClip(3.0, 160, 120));
    events.onEvent = [&](int code, int, int lParam) {
        // Here Clear runs on the engine's own thread, which cannot join itself.
        if (code == kEngineEventStateChanged && lParam == kPlayStatePlaying) engine.Clear();
    };
    ASSERT_EQ(Open(), kEngineOk);
    ASSERT_TRUE(events.WaitFor("S3"));
    // A cleared engine says nothing more, not even its stop; its thread is
    // joined by the next call that comes from elsewhere.
    ::Sleep(300);
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3"}));
    // Loading and clearing a second engine supplies that call from elsewhere; the recorder must
    // stay unchanged through it.
    LoadedEngine next;
    ASSERT_TRUE(next.ok());
    next.Clear();
    EXPECT_EQ(events.Events(), (Events{"S10", "B", "S4", "E", "S3"}));
}

TEST_F(MediaPlayback, TransportWithoutMediaFails) {
    EXPECT_EQ(StateOf(engine.get()), kPlayStateNothing);
    EXPECT_NE(engine->Play(), kEngineOk);
    EXPECT_NE(engine->Pause(), kEngineOk);
    EXPECT_NE(engine->SetPosition(0), kEngineOk);
    EXPECT_EQ(engine->CanSeek(), 0);
    MediaTime d = 1;
    EXPECT_NE(engine->GetDuration(&d), kEngineOk);
    // Nonzero starting values show that the failing call sets both sizes to 0.
    int w = 1, h = 1;
    EXPECT_NE(engine->GetVideoSize(&w, &h), kEngineOk);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // With nothing open, Close succeeds but reports no S1, as the empty event list at the end
    // confirms.
    EXPECT_EQ(engine->Close(), kEngineOk);
    EXPECT_EQ(engine->Reserved2(), kEngineUnsupported);
    EXPECT_EQ(engine->Reserved59(), kEngineUnsupported);
    EXPECT_EQ(engine->Configure(kMediaConfigureValue), kEngineOk);
    EXPECT_EQ(engine->SetFlag12(0), kEngineOk);
    EXPECT_EQ(events.Count(), 0u);
}

}  // namespace
}  // namespace vexo::test
