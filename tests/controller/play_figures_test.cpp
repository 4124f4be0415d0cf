// The figures behind the statistics: why a buffering happened and how long
// the player played; and the control bar's time text.
#include "controller/play_statistics.h"
#include "controller/time_text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

TEST(BufferingCause, ASeekCountsOnlyWithinOneSecond) {
    PlayStatistics s;
    s.ExpectBuffering(kBufferCauseSeek, 10000);
    s.BufferingStarted(11000);
    EXPECT_EQ(s.Cause(), kBufferCauseSeek);

    s.ExpectBuffering(kBufferCauseSeek, 10000);
    s.BufferingStarted(11001);
    EXPECT_EQ(s.Cause(), kBufferCauseStall);
}

TEST(BufferingCause, PauseAndOpenKeepTheirCauseAndAnythingElseIsAStall) {
    PlayStatistics s;
    s.SetPaused();
    s.BufferingStarted(500);
    EXPECT_EQ(s.Cause(), kBufferCausePaused);

    PlayStatistics fresh;
    fresh.BufferingStarted(500);
    EXPECT_EQ(fresh.Cause(), kBufferCauseStall);

    // The buffering an open starts with is the open's, timed from the open.
    PlayStatistics opened;
    opened.ExpectBuffering(kBufferCauseFirstOpen, 100);
    opened.BufferingStarted(5000);
    EXPECT_EQ(opened.Cause(), kBufferCauseFirstOpen);
    int cause = 0;
    DWORD ms = 0;
    ASSERT_TRUE(opened.TakeBuffering(5400, false, 0, &cause, &ms));
    EXPECT_EQ(ms, 5300u);
    // Once taken, the next buffering is a stall.
    opened.BufferingStarted(9000);
    EXPECT_EQ(opened.Cause(), kBufferCauseStall);
}

TEST(BufferingRecord, IsDueOnlyForARealCauseOfAnIncompleteTask) {
    const struct {
        int cause;
        bool release;
        unsigned progress;
        DWORD now;
        bool due;
    } cases[] = {
        {kBufferCauseFirstOpen, false, 10, 1500, true},
        {kBufferCauseStall, false, 999, 1500, true},
        {kBufferCauseSeek, false, 0, 1500, true},
        {kBufferCauseFirstOpen, true, 10, 1500, false},    // a release never sends
        {kBufferCauseFirstOpen, false, 1000, 1500, false}, // the task is complete
        {kBufferCauseFirstOpen, false, 10, 1000, false},   // no time has passed
        {kBufferCausePaused, false, 10, 1500, false},
        {kBufferCauseNone, false, 10, 1500, false},
    };
    for (const auto& c : cases) {
        PlayStatistics s;
        if (c.cause == kBufferCausePaused)
            s.SetPaused();
        else if (c.cause != kBufferCauseNone)
            s.ExpectBuffering(c.cause, 1000);
        int cause = 0;
        DWORD ms = 0;
        EXPECT_EQ(s.TakeBuffering(c.now, c.release, c.progress, &cause, &ms), c.due) << c.cause;
        if (c.due) {
            EXPECT_EQ(cause, c.cause);
            EXPECT_EQ(ms, c.now - 1000);
        }
        // Taken once: the next look finds nothing.
        EXPECT_FALSE(s.TakeBuffering(c.now + 10, false, 0, &cause, &ms));
        EXPECT_EQ(s.Cause(), kBufferCauseNone);
    }
}

TEST(PlayTime, CountsOnlyWhileTimingAndIsTakenOnce) {
    PlayStatistics s;
    s.StartTiming(1000);
    s.StopTiming(3500);
    s.StopTiming(9000);  // not timing: nothing added
    s.StartTiming(10000);
    s.StopTiming(12600);
    EXPECT_EQ(s.TakePlayedSeconds(), 5u);  // 2.5 s + 2.6 s
    EXPECT_EQ(s.TakePlayedSeconds(), 0u);
    EXPECT_FALSE(s.Timing());
}

TEST(TimeText, ShowsHoursOnlyForLongMedia) {
    const struct {
        int position, duration;
        const wchar_t* text;
    } cases[] = {
        {307, 7200, L"00:05:07 / 02:00:00"},
        {307, 3000, L"05:07 / 50:00"},
        {0, 3600, L"00:00 / 60:00"},
        {3599, 3601, L"00:59:59 / 01:00:01"},
        {10, 5, L""},
        {0, 0, L"00:00 / 00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeText(c.position, c.duration), c.text) << c.position;
}

}  // namespace
}  // namespace vexo
