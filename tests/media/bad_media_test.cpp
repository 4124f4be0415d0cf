// Damaged and unreadable media: Open refuses what cannot be played, and what
// breaks later stops with state 1; nothing crashes or hangs.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include "platform/text.h"

#include <algorithm>
#include <functional>

namespace vexo::test {
namespace {

using Events = std::vector<std::string>;

enum class Outcome {
    kOpenFails,    // Open refuses it
    kPlaysToEnd,   // plays and ends normally
    kStopsBroken,  // plays, then stops with state 1 and no end of media
};

// The two hooks act at different times: options changes what the generator writes, while damage
// alters the finished bytes. Either may be null and is then skipped.
struct BadCase {
    const char* name;
    std::function<void(avigen::ClipOptions*)> options;
    std::function<void(std::string*)> damage;  // applied to the written bytes
    Outcome outcome;
};

// Overwrites the start of the JPEG data of the given pictures.
void BreakPictures(std::string* bytes, size_t from, size_t to) {
    // Positions come from the chunks found in the bytes, and the end is clamped to their number,
    // so a caller can pass 1000 to mean all that follow. The chunk headers stay whole, so the file
    // still parses and the fault shows up when a picture is decoded.
    std::vector<ChunkAt> video = VideoChunks(*bytes);
    for (size_t i = from; i < std::min(to, video.size()); ++i)
        for (size_t k = 0; k < 64 && k < video[i].size; ++k) (*bytes)[video[i].offset + 8 + k] = '\x5A';
}

class MediaBadFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the engine
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
    }
    void TearDown() override { engine.Clear(); }

    TempDir dir;
    EventRecorder events;
    // Declared last and so destroyed first, while the recorder it sends events to still exists.
    // TearDown already clears it before that.
    LoadedEngine engine;
};

TEST_F(MediaBadFiles, DamageTable) {
    const BadCase cases[] = {
        {"cut inside the head", nullptr, [](std::string* b) { b->resize(100); }, Outcome::kOpenFails},
        {"cut before the first picture", nullptr,
         [](std::string* b) { b->resize(VideoChunks(*b)[0].offset + 20); }, Outcome::kOpenFails},
        {"another codec", [](avigen::ClipOptions* o) { o->mutations.videoCodec = "XVID"; }, nullptr,
         Outcome::kOpenFails},
        {"absurd picture size",
         [](avigen::ClipOptions* o) { o->mutations.claimedSize = avigen::ClaimedSize{70000, 70000}; },
         nullptr, Outcome::kOpenFails},
        {"head claims another size than the pictures have",
         [](avigen::ClipOptions* o) { o->mutations.claimedSize = avigen::ClaimedSize{640, 480}; },
         nullptr, Outcome::kOpenFails},
        {"zero frame rate", [](avigen::ClipOptions* o) { o->mutations.zeroFrameRate = true; }, nullptr,
         Outcome::kOpenFails},
        {"first picture is no JPEG", nullptr, [](std::string* b) { BreakPictures(b, 0, 1); },
         Outcome::kOpenFails},
        {"not a RIFF file", nullptr, [](std::string* b) { (*b)[0] = 'X'; }, Outcome::kOpenFails},
        {"empty file", nullptr, [](std::string* b) { b->clear(); }, Outcome::kOpenFails},
        {"lying index", [](avigen::ClipOptions* o) { o->mutations.lyingIndexFrom = 3; }, nullptr,
         Outcome::kPlaysToEnd},
        {"file cut in the middle of the pictures", nullptr,
         [](std::string* b) { b->resize(b->size() / 2); }, Outcome::kPlaysToEnd},
        {"one damaged picture in the middle", nullptr, [](std::string* b) { BreakPictures(b, 5, 6); },
         Outcome::kPlaysToEnd},
        {"every picture after the first damaged", nullptr,
         [](std::string* b) { BreakPictures(b, 1, 1000); }, Outcome::kStopsBroken},
    };
    // Gives each case a file name of its own, so no case depends on replacing a file used by the
    // one before.
    int n = 0;
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        avigen::ClipOptions o = SmallClip(0.8, 96, 64);
        o.audioStreams = 1;
        if (c.options) c.options(&o);
        Clip clip;
        ASSERT_TRUE(MakeClip(dir.File(L"bad" + std::to_wstring(++n) + L".avi"), o, &clip));
        if (c.damage) {
            // Changes just the bytes. The clip's info still describes the undamaged clip, which is
            // why the duration below is compared with "at most".
            c.damage(&clip.bytes);
            ASSERT_TRUE(WriteFileBytes(clip.path, clip.bytes));
        }
        // Drops what the previous case recorded; otherwise its "S1" would satisfy the wait below
        // at once.
        events.Reset();
        int opened = engine->Open(clip.path.c_str(), 0, 0);
        if (c.outcome == Outcome::kOpenFails) {
            EXPECT_NE(opened, kEngineOk);
            ::Sleep(50);
            // Events may arrive after Open has returned, so the check follows a short wait. A
            // refused file must not report any state.
            EXPECT_EQ(events.Count(), 0u);
            continue;
        }
        ASSERT_EQ(opened, kEngineOk);
        // Both playable outcomes finish in state 1; what came before it tells them apart.
        ASSERT_TRUE(events.WaitFor("S1"));
        Events seen = events.Events();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front(), "S10");
        if (c.outcome == Outcome::kPlaysToEnd) {
            // The end of media is reported directly before the stop, so it is the last entry but
            // one.
            EXPECT_EQ(seen[seen.size() - 2], "END");
            MediaTime duration = 0;
            engine->GetDuration(&duration);
            EXPECT_GT(duration, 0);
            // A file cut in half plays for less time than the whole clip, while the lying index
            // and a single damaged picture need not shorten it.
            EXPECT_LE(duration, clip.info.duration100ns);
        } else {
            EXPECT_EQ(IndexOf(seen, "END"), -1);
            // The first picture is intact, so playing does begin before the broken ones stop it.
            EXPECT_NE(IndexOf(seen, "S3"), -1);
        }
        EXPECT_EQ(StateOf(engine.get()), kPlayStateStopped);
        engine->Close();
    }
}

// Checks the pictures themselves, where the table above just checks that playing reaches the end.
TEST_F(MediaBadFiles, ALyingIndexStillShowsEveryPicture) {
    avigen::ClipOptions o = SmallClip(1.0, 320, 240);
    o.mutations.lyingIndexFrom = 2;
    Clip clip;
    ASSERT_TRUE(MakeClip(dir.File(L"lying.avi"), o, &clip));
    ASSERT_EQ(engine->Open(clip.path.c_str(), 0, 0), kEngineOk);
    // Pausing holds the picture still, so that each snapshot shows the position just set and not a
    // later one.
    engine->Pause();
    ASSERT_TRUE(events.WaitFor("S2"));
    MediaTime duration = 0;
    engine->GetDuration(&duration);
    EXPECT_EQ(duration, clip.info.duration100ns);
    // One second holds frames 0 to 24, so this asks for an early, a middle and the last picture.
    // The mark read from the snapshot is the frame's number.
    for (int frame : {2, 13, 24}) {
        engine->SetPosition(FrameTime25(frame));
        EXPECT_EQ(TakeSnapshot(engine.get()).mark, frame);
    }
}

TEST_F(MediaBadFiles, LinksThatNameNothingPlayable) {
    TempDir other;
    const std::wstring links[] = {
        L"",
        other.File(L"missing.avi"),
        other.path(),       // a folder
        L"hash://|0|",      // no task hash
        L"hash://0123456789012345678901234567890123456789|0|",  // no network engine attached
        L"vxlive://|0|",
    };
    // One engine takes all the links in turn, so a refused link must also leave it able to refuse
    // the next.
    for (const std::wstring& link : links) {
        EXPECT_NE(engine->Open(link.c_str(), 0, 0), kEngineOk) << ToBytes(link);
    }
    // Tested apart from the list, because a std::wstring cannot be made from a null pointer.
    EXPECT_NE(engine->Open(nullptr, 0, 0), kEngineOk);
    ::Sleep(50);
    EXPECT_EQ(events.Count(), 0u);
    // The state is still "nothing" and not "stopped", since no link was ever opened.
    EXPECT_EQ(StateOf(engine.get()), kPlayStateNothing);
}

}  // namespace
}  // namespace vexo::test
