// The texts and numbers behind script calls: decoding the link a page puts,
// where a seek lands, and which seek-bar positions a downloading task allows.
#include "controller/key_frame_snap.h"
#include "controller/url_text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

TEST(ScriptUrl, PercentTextsAreDecodedAndPlainTextsTrimmed) {
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"  vexo://1|h|n|  ", L"vexo://1|h|n|"},
        {L"\tC:\\a.avi\r\n", L"C:\\a.avi"},
        {L"vexo://1|h|%u4E2D%u6587.avi|", L"vexo://1|h|\u4E2D\u6587.avi|"},
        {L"%u0041%%%u0042", L"A%B"},
        {L"%uZZZZ", L"%uZZZZ"},                          // not four hex digits: kept
        {L"vexo://1|h|%D6%D0%CE%C4.avi|", L"vexo://1|h|\u4E2D\u6587.avi|"},  // bytes of code page 936
        {L"100%%|%41", L"100%|A"},
        {L"a%4", L"a%4"},                                // cut short: kept
        {L" %41 ", L" A "},                              // decoded texts are not trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeScriptUrl(c.in), c.out) << c.in;
}

TEST(KeyFrameSnap, TakesTheNearerKeyFrameWithinFifteenSeconds) {
    constexpr MediaTime s = 10000000;
    const std::vector<MediaTime> frames = {0, 10 * s, 20 * s, 60 * s};
    const struct {
        MediaTime target;
        double fraction;
        MediaTime landed;
    } cases[] = {
        {14 * s, 0.2, 10 * s},  // nearer the one before
        {16 * s, 0.2, 20 * s},  // nearer the one after
        {15 * s, 0.9, 10 * s},  // a tie goes back; a start too far on steps back
        {40 * s, 0.6, 40 * s},  // both 20 s away: stays
        {58 * s, 0.0, 60 * s},  // a start too early steps forward
        {70 * s, 1.0, 60 * s},  // beyond the last: the last, within reach
    };
    for (const auto& c : cases) EXPECT_EQ(SnapToKeyFrame(frames, c.target, c.fraction), c.landed) << c.target;
    EXPECT_EQ(SnapToKeyFrame({5 * s}, 7 * s, 0.5), 7 * s) << "one key frame is no table";
    EXPECT_EQ(SnapToKeyFrame({}, 7 * s, 0.5), 7 * s);
}

TEST(SeekBarReach, OnlyArrivedPiecesMayBeSoughtWhileDownloading) {
    // Pieces 0-3 and 5 of 8 have arrived: 1111 0100.
    const unsigned char bits[] = {0xF4};
    const struct {
        double fraction;
        bool allowed;
    } cases[] = {
        {0.0, true},
        {0.40, true},    // piece 3, half a piece on still piece 3
        {0.45, false},   // piece 3, but half a piece on is the missing piece 4
        {0.55, false},   // piece 4
        {0.65, true},    // piece 5, half on still 5
        {0.70, false},   // piece 5, half on is piece 6
        {0.95, false},   // half a piece on lies beyond the task
        {1.0, false},
        {-0.1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FractionDownloaded(bits, 8, c.fraction), c.allowed) << c.fraction;
    EXPECT_FALSE(FractionDownloaded(nullptr, 8, 0.1));
    EXPECT_FALSE(FractionDownloaded(bits, 0, 0.1));
}

}  // namespace
}  // namespace vexo
