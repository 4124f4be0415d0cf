// What the page shows: the skinned play window in the host window, with the
// media engine's decoded frame in the video window once the engines run.
#include "skin/windows/play_wnd.h"
#include "skin/windows/video_wnd.h"
#include "tests/controller/player_fixture.h"
#include "tests/media/media_fixtures.h"
#include "tools/avigen/frame_mark.h"

#include <algorithm>

namespace vexo::test {
namespace {

bool Dark(uint32_t px) {
    return (px & 0xFF) < 40 && ((px >> 8) & 0xFF) < 40 && ((px >> 16) & 0xFF) < 40;
}

// The rectangle of the host's client area covered by a window.
RECT RectIn(HWND host, HWND window) {
    RECT rc = {};
    ::GetWindowRect(window, &rc);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

using PlayerPicture = PlayerTest;

TEST_F(PlayerPicture, TheVideoWindowShowsTheDecodedFrame) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Create(clip_.path()), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    host_.PumpUntil([] { return false; }, 600);

    CPlayWnd* play = player_.ctrl().PlayWindow();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->VideoWindow(), nullptr);
    const HWND video = play->VideoWindow()->hwnd();
    ASSERT_TRUE(::IsWindowVisible(video)) << "the video window is shown once playing";
    const RECT area = RectIn(host_.hwnd(), video);
    ASSERT_GT(area.right - area.left, 0);

    Pixels shot;
    ASSERT_TRUE(host_.Capture(&shot));
    SavePng(shot, WindowsPathOf(VEXO_CONTROLLER_TEST_OUTPUT) + L"\\controller_playing.png");

    // The picture: the part of the video window that is not black border.
    RECT picture = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom && y < shot.height; ++y)
        for (int x = area.left; x < area.right && x < shot.width; ++x)
            if (!Dark(shot.argb[static_cast<size_t>(y) * shot.width + x])) {
                picture.left = std::min<LONG>(picture.left, x);
                picture.top = std::min<LONG>(picture.top, y);
                picture.right = std::max<LONG>(picture.right, x + 1);
                picture.bottom = std::max<LONG>(picture.bottom, y + 1);
            }
    ASSERT_LT(picture.left, picture.right) << "the video window is black";
    const auto* top = reinterpret_cast<const uint8_t*>(
        &shot.argb[static_cast<size_t>(picture.top) * shot.width + picture.left]);
    const int frame = avigen::ReadFrameMark(top, static_cast<ptrdiff_t>(shot.width) * 4,
                                            picture.right - picture.left, picture.bottom - picture.top, 4);
    EXPECT_GE(frame, 0) << "no clip frame in the picture area";
}

}  // namespace
}  // namespace vexo::test
