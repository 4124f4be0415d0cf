// The default skin as the player loads it: the play window and the video
// window made by their own classes, and the play area, control bar, seek bar
// and full-screen bar where a person expects them at two player sizes.
#include "tests/skin_windows/player_tree.h"

#include "skin/skin_state.h"

using namespace vexo;
using namespace vexo::test;

namespace {

struct PlayerSize {
    int width;
    int height;
};
void PrintTo(const PlayerSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class DefaultSkinLayout : public PlayerWindowTest, public ::testing::WithParamInterface<PlayerSize> {};

TEST_P(DefaultSkinLayout, PlaysAboveAFortyPixelBar) {
    const int W = GetParam().width, H = GetParam().height;
    PlayerTree tree;
    ASSERT_TRUE(tree.LoadDefault(W, H));
    ASSERT_NE(tree.play(), nullptr) << "playWnd is made by the play-window class";
    ASSERT_NE(tree.video(), nullptr) << "videownd is made by the video-window class";

    EXPECT_EQ(tree.WindowRect(L"playWnd"), (SkinRect{0, 0, W, H - 40}));
    EXPECT_EQ(tree.WindowRect(L"videownd"), (SkinRect{0, 0, W, H - 40}));
    EXPECT_EQ(tree.WindowRect(L"controlbar"), (SkinRect{0, H - 40, W, 40}));
    EXPECT_EQ(tree.WindowRect(L"fbar1"), (SkinRect{3, 2, 162, 32}));
    // The seek bar runs along the top edge of the control bar.
    ISkin* seek = tree.root().FindChild(L"mediaPos");
    ASSERT_NE(seek, nullptr);
    EXPECT_EQ(AsSkinCtrl(seek)->Rect(), (SkinRect{0, 0, W, 12}));
    // The element parts agree with the windows.
    EXPECT_EQ(tree.play()->Rect(), (SkinRect{0, 0, W, H - 40}));
    EXPECT_EQ(tree.video()->Rect(), (SkinRect{0, 0, W, H - 40}));
}

TEST_P(DefaultSkinLayout, ResetHidesTheVideoTheNoteBarAndTheFullScreenBar) {
    PlayerTree tree;
    ASSERT_TRUE(tree.LoadDefault(GetParam().width, GetParam().height));
    EXPECT_FALSE(::IsWindowVisible(tree.video()->hwnd()));
    EXPECT_FALSE(::IsWindowVisible(tree.registry().Find(L"noteBar")->hwnd()));
    EXPECT_FALSE(::IsWindowVisible(tree.registry().Find(L"fbar1")->hwnd()));
    EXPECT_TRUE(::IsWindowVisible(tree.play()->hwnd()));
    EXPECT_TRUE(::IsWindowVisible(tree.registry().Find(L"controlbar")->hwnd()));
    // The video window lies under every other child of the play window.
    EXPECT_EQ(::GetWindow(tree.video()->hwnd(), GW_HWNDNEXT), nullptr);
    EXPECT_EQ(tree.video()->PlayWindow(), tree.play()->hwnd());
}

INSTANTIATE_TEST_SUITE_P(Sizes, DefaultSkinLayout, ::testing::Values(PlayerSize{640, 360}, PlayerSize{1280, 720}),
                         [](const ::testing::TestParamInfo<PlayerSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
