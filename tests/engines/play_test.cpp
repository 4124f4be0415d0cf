// One clip from its product link to its last picture: the network engine
// fetches it in pieces from two seeds while the media engine plays it into a
// real window; the finished file takes its final name; the picture on the
// screen is the frame the engine's position names.
#include "tests/engines/engines_fixture.h"
#include "tests/net/task_watch.h"
#include "tools/avigen/frame_mark.h"

#include <algorithm>
#include <cstdio>

namespace vexo::test {
namespace {

constexpr MediaTime kSecond = 10'000'000;
constexpr MediaTime kFrameTime = 400'000;  // the clip's 25 frames per second
// A 4:3 picture in the 640x360 window: 480x360 between two 80-pixel bars.
constexpr RECT kPicture{80, 0, 560, 360};

int FrameOf(MediaTime t) { return static_cast<int>(t / kFrameTime); }

bool Dark(uint32_t px) {
    return (px & 0xFF) < 24 && ((px >> 8) & 0xFF) < 24 && ((px >> 16) & 0xFF) < 24;
}

// The frame number drawn into the part of the capture at r; -1 when no clip
// frame fills exactly that part.
int MarkIn(const Pixels& p, const RECT& r) {
    const auto* top =
        reinterpret_cast<const uint8_t*>(&p.argb[static_cast<size_t>(r.top) * p.width + r.left]);
    return avigen::ReadFrameMark(top, static_cast<ptrdiff_t>(p.width) * 4, r.right - r.left,
                                 r.bottom - r.top, 4);
}

// One look at the window while playing, between two position readings.
struct Look {
    MediaTime before;
    MediaTime after;
    int mark;
};

using EnginesPlay = EnginesTest;

TEST_F(EnginesPlay, DownloadsFromTwoSeedsWhilePlayingIntoTheWindowToTheEnd) {
    // Together the seeds bring the clip about twice as fast as it plays, so
    // the piece map is seen filling while the pictures run.
    seed::SeedServer* a = StartSeed(ContentRate());
    seed::SeedServer* b = StartSeed(ContentRate());
    ASSERT_TRUE(a && b);
    StartEngines();
    AddAndOpen();
    EXPECT_EQ(engines_.TaskFile(hash_), PartialPath());

    std::vector<MediaTime> playing;  // positions read in state 3
    std::vector<Look> looks;
    Pixels midPlay;
    MediaTime nextLook = kSecond;
    auto sample = [&] {
        window_.Pump();
        if (State() != kPlayStatePlaying) return;
        MediaTime before = Position();
        playing.push_back(before);
        if (before < nextLook || looks.size() >= 4) return;
        Pixels shot;
        if (!CaptureClient(window_.get(), &shot)) return;
        looks.push_back({before, Position(), MarkIn(shot, kPicture)});
        if (midPlay.argb.empty()) midPlay = shot;
        nextLook = before + kSecond;
    };

    TaskWatchReport download =
        WatchTask(engines_.net(), hash_, kWaitMs, [&](const TaskInfo&) { sample(); });
    for (DWORD start = ::GetTickCount();
         IndexOf(events_.Events(), "END") < 0 && ::GetTickCount() - start < kWaitMs;
         ::Sleep(15))
        sample();
    int end = WaitEvent("END");
    ASSERT_GE(end, 0) << "the clip did not play to its end";
    ASSERT_GE(WaitEvent("S1", static_cast<size_t>(end)), 0);

    // The download: every piece of the clip, seen arriving, from both seeds,
    // complete and under its final name with the clip's exact bytes.
    EXPECT_TRUE(download.completed);
    EXPECT_TRUE(download.violations.empty()) << download.violations.front();
    EXPECT_EQ(download.pieceSize, 262144u);
    EXPECT_EQ(download.pieceCount, (clip_.info.fileBytes + 262143) / 262144);
    EXPECT_TRUE(AllPieces(download));
    EXPECT_GE(download.partialMaps, 2u) << "the map never showed the download under way";
    EXPECT_EQ(download.last.progressPermille, 1000u);
    EXPECT_EQ(download.last.totalSize, clip_.info.fileBytes);
    EXPECT_EQ(download.last.downloadedSize, clip_.info.fileBytes);
    EXPECT_FALSE(Requests(*a).empty());
    EXPECT_FALSE(Requests(*b).empty());
    EXPECT_FALSE(FileExists(PartialPath()));
    EXPECT_EQ(engines_.TaskFile(hash_), FinalPath());
    EXPECT_TRUE(ReadFileBytes(FinalPath()) == clip_.bytes) << "the finished file differs";

    // The events: opening, the first buffering, playing; any stall on the
    // way is a whole buffering round; then the end and the stop.
    Events e = events_.Events();
    ASSERT_GE(e.size(), 8u);
    EXPECT_EQ(Events(e.begin(), e.begin() + 6), (Events{"S10", "A1", "B", "S4", "E", "S3"}));
    EXPECT_EQ(Events(e.end() - 2, e.end()), (Events{"END", "S1"}));
    EXPECT_EQ((e.size() - 8) % 4, 0u);
    for (size_t i = 6; i + 4 <= e.size() - 2; i += 4)
        EXPECT_EQ(Events(e.begin() + i, e.begin() + i + 4), (Events{"B", "S4", "E", "S3"})) << i;

    // The position ran forward through the clip and rests at its end.
    MediaTime duration = 0;
    ASSERT_EQ(engines_.media()->GetDuration(&duration), kEngineOk);
    EXPECT_EQ(duration, clip_.info.duration100ns);
    ASSERT_FALSE(playing.empty());
    EXPECT_TRUE(std::is_sorted(playing.begin(), playing.end()));
    EXPECT_GE(playing.back() - playing.front(), 4 * kSecond);
    EXPECT_EQ(Position(), duration);
    EXPECT_EQ(State(), kPlayStateStopped);

    // What the window showed was the frame of the position at that moment.
    ASSERT_GE(looks.size(), 3u);
    for (const Look& look : looks) {
        EXPECT_GE(look.mark, FrameOf(look.before) - 3) << "at " << look.before;
        EXPECT_LE(look.mark, FrameOf(look.after) + 1) << "at " << look.after;
    }

    // The first look, as a person would have seen it: the picture in the
    // middle at 4:3, black bars left and right.
    ASSERT_FALSE(midPlay.argb.empty());
    std::wstring png = WindowsPathOf(VEXO_ENGINES_TEST_OUTPUT) + L"\\engines_midplay.png";
    EXPECT_TRUE(SavePng(midPlay, png));
    std::printf("mid-play screenshot (frame %d): %ls\n", looks.front().mark, png.c_str());
    for (int y = 0; y < 360; y += 30) {
        EXPECT_TRUE(Dark(midPlay.At(8, y))) << y;
        EXPECT_TRUE(Dark(midPlay.At(70, y))) << y;
        EXPECT_TRUE(Dark(midPlay.At(570, y))) << y;
        EXPECT_TRUE(Dark(midPlay.At(631, y))) << y;
    }
    EXPECT_GE(MarkIn(midPlay, kPicture), 0);
}

}  // namespace
}  // namespace vexo::test
