// Where the picture is placed in the window for each aspect setting.
#include "standins/media/frame_placement.h"

#include "controller/engine_interfaces.h"

#include <gtest/gtest.h>

namespace vexo::media {
namespace {

// One row of the table: window size, picture size, aspect code and stretch flag, with the
// rectangle they must give.
struct Placement {
    const char* name;
    int clientW, clientH, picW, picH, aspect;
    bool stretch;
    RECT expected;
};

TEST(MediaAspect, PlacementTable) {
    // Bars share the space left over. A 4:3 picture in 640x360 is 360 * 4 / 3 = 480 wide, so it
    // runs from 80 to 560. At 16:9, a width of 400 gives a height of 225; the spare 75 rows halve
    // to 37, rounded down, so it runs from 37 to 262.
    const Placement cases[] = {
        {"same shape fills", 640, 480, 320, 240, kAspectDefault, false, {0, 0, 640, 480}},
        {"wide window: bars left and right", 640, 360, 320, 240, kAspectDefault, false, {80, 0, 560, 360}},
        {"tall window: bars above and below", 400, 400, 320, 240, kAspectDefault, false, {0, 50, 400, 350}},
        {"16:9 in a 4:3 window", 400, 300, 320, 240, kAspect16x9, false, {0, 37, 400, 262}},
        {"4:3 in a 16:9 window", 640, 360, 640, 360, kAspect4x3, false, {80, 0, 560, 360}},
        {"stretch fills whatever the shapes", 500, 100, 320, 240, kAspectDefault, true, {0, 0, 500, 100}},
        {"stretch ignores the aspect code", 500, 100, 320, 240, kAspect16x9, true, {0, 0, 500, 100}},
        {"unknown code keeps the picture's shape", 640, 360, 320, 240, 7, false, {80, 0, 560, 360}},
        {"no window area", 0, 300, 320, 240, kAspectDefault, false, {0, 0, 0, 0}},
        {"no picture", 640, 480, 0, 0, kAspectDefault, false, {0, 0, 0, 0}},
    };
    for (const Placement& c : cases) {
        // Names the failing row, since all rows share the same four checks.
        SCOPED_TRACE(c.name);
        RECT r = PlacePicture(c.clientW, c.clientH, c.picW, c.picH, c.aspect, c.stretch);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(MediaAspect, FrameModesFollowThePlayersNumbering) {
    EXPECT_EQ(FrameModeOf(kAspectDefault, false), 0);
    EXPECT_EQ(FrameModeOf(kAspectDefault, true), 1);
    EXPECT_EQ(FrameModeOf(kAspect4x3, false), 2);
    EXPECT_EQ(FrameModeOf(kAspect16x9, false), 3);
    // Stretch wins over the aspect code, so 16:9 gives the same mode as the default does when
    // stretched.
    EXPECT_EQ(FrameModeOf(kAspect16x9, true), 1);
}

}  // namespace
}  // namespace vexo::media
