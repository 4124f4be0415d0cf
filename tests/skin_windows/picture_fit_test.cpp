// Where the picture and the logo go, and which monitor a window is on.
#include "skin/windows/monitor_rect.h"
#include "skin/windows/picture_fit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vexo {
// Both operators are in namespace vexo, not in the unnamed one below, so that GoogleTest's
// templates find them by argument-dependent lookup.
static std::ostream& operator<<(std::ostream& out, const PictureSize& s) { return out << s.width << "x" << s.height; }
static bool operator==(const PictureSize& a, const PictureSize& b) { return a.width == b.width && a.height == b.height; }
}  // namespace vexo

using namespace vexo;

namespace {

// Keeping the ratio, the tighter side decides: 640 x 480 at height 1080 is 1080 * 640 / 480 = 1440
// wide, and 1880 x 800 at width 1920 is 1920 * 800 / 1880 = 817 high, rounded down. Cinema caps
// the height at the picture's own, so fill gives 480 * 1920 / 1080 = 853 wide.
TEST(FitPicture, EachModeInAFullHdArea) {
    struct Case {
        const char* what;
        int mode;
        bool cinema;
        // W and H are the area, vw and vh the picture.
        int W, H, vw, vh;
        PictureSize expected;
    } cases[] = {
        {"4:3 kept: pillars", kFrameKeepRatio, false, 1920, 1080, 640, 480, {1440, 1080}},
        {"2.35:1 kept: bands", kFrameKeepRatio, false, 1920, 1080, 1880, 800, {1920, 817}},
        {"same ratio", kFrameKeepRatio, false, 1920, 1080, 1280, 720, {1920, 1080}},
        {"fill", kFrameFill, false, 1920, 1080, 640, 480, {1920, 1080}},
        {"16:9 forced in a 4:3 area", kFrame16x9, false, 1024, 768, 640, 480, {1024, 576}},
        {"4:3 forced in a wide area", kFrame4x3, false, 1920, 1080, 1280, 720, {1440, 1080}},
        {"cinema keeps a small picture's size", kFrameKeepRatio, true, 1920, 1080, 640, 480, {640, 480}},
        {"cinema 4:3 no taller than the picture", kFrame4x3, true, 1024, 768, 640, 480, {640, 480}},
        {"cinema fill no taller than the picture", kFrameFill, true, 1920, 1080, 640, 480, {853, 480}},
        {"a sliver of a picture is not shown", kFrameKeepRatio, false, 1920, 1080, 1, 200, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitPicture(c.mode, c.cinema, c.W, c.H, c.vw, c.vh), c.expected);
    }
}

// The logo is never enlarged. At 800 x 200 in a width of 640, the height becomes 200 * 640 / 800 =
// 160.
TEST(FitLogo, ALargeLogoShrinksWithItsRatioASmallOneKeepsItsSize) {
    EXPECT_EQ(FitLogo(200, 50, 640, 320), (PictureSize{200, 50}));
    EXPECT_EQ(FitLogo(800, 200, 640, 480), (PictureSize{640, 160}));  // width limits
    EXPECT_EQ(FitLogo(400, 400, 640, 200), (PictureSize{200, 200}));  // height limits
}

// The windows here overlap the left and right monitors by 120 and 480 columns, then 500 and 100,
// then 100 and 100. A tie, or no overlap at all, gives the first monitor in the list.
TEST(ChooseMonitor, TheOneHoldingMostOfTheWindowFirstOnTies) {
    const RECT left = {0, 0, 1920, 1080}, right = {1920, 0, 3840, 1080};
    EXPECT_EQ(ChooseMonitor({left, right}, RECT{1800, 100, 2400, 500}).left, 1920);  // more on the right
    EXPECT_EQ(ChooseMonitor({left, right}, RECT{1420, 100, 2020, 500}).left, 0);
    EXPECT_EQ(ChooseMonitor({left, right}, RECT{1820, 100, 2020, 500}).left, 0);    // a tie
    EXPECT_EQ(ChooseMonitor({left, right}, RECT{5000, 0, 5100, 100}).left, 0);      // on none
    // With no monitors the result is an empty rectangle, so callers must be ready for zero width.
    RECT none = ChooseMonitor({}, RECT{0, 0, 10, 10});
    EXPECT_EQ(none.right - none.left, 0);
}

}  // namespace
