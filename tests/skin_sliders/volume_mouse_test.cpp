// The volume group and the volume bar under a real mouse, through a real
// skin window: hover through the group's visible parts, the group's own
// enter and leave messages, presses that reach the part under the mouse,
// dragging the volume, and the speaker button inside the bar.
#include "skin/skin_arg.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "skin/sliders/slider_notify.h"
#include "tests/skin_sliders/slider_test_support.h"

using namespace vexo;
using namespace vexo::test;

namespace {

const wchar_t kVolumeImages[] =
    L" imagenum='10' image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png'"
    L" image4='vfill.png' image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png'"
    L" image9='spk9.png'";

// The group spans 100..219 but holds only the buttons at 100..111 and the
// bar at 120..225; the bar's track starts at 120 and is 100 long (a 6-pixel
// thumb frame), so a press at x on the track picks volume x - 123.
std::wstring GroupSkin() {
    return std::wstring(L"<subview width='300' height='100' bgcolor='FF000080'>"
                        L"  <volumectrls id='volctrls' x='100' y='40' width='120' height='20'>"
                        L"    <testbtn id='mute' x='100' y='44' width='12' height='12' bgcolor='FFFF00FF'/>"
                        L"    <testbtn id='unmute' x='100' y='44' width='12' height='12' bgcolor='FF00FF00'/>"
                        L"    <volumebtn id='volume' x='120' y='44' width='106' height='12'") +
           kVolumeImages + L"/>  </volumectrls></subview>";
}

class VolumeMouse : public SliderWindowTest {
protected:
    void BuildGroup() {
        Build(GroupSkin());
        group_ = Find<CSkinVolumeCtrls>(L"volctrls");
        volume_ = Find<CSkinVolume>(L"volume");
        mute_ = Find<TestButton>(L"mute");
        ASSERT_TRUE(group_ && volume_ && mute_);
        group_->DoCommand(L"SetMute", 1, 0);  // the mute button shows, the unmute one hides
    }
    std::vector<std::pair<int, int>> GroupHover() {
        std::vector<std::pair<int, int>> seen;
        for (const auto& e : owner_.Of(kMsgVolumeGroupHover)) seen.emplace_back(e.wParam, e.lParam);
        return seen;
    }
    std::vector<std::pair<int, int>> Seen(const wchar_t* id) {
        std::vector<std::pair<int, int>> seen;
        for (const SliderEvent& e : EventsOf(id)) seen.emplace_back(e.code, e.value);
        return seen;
    }
    int Icon(int level) { return ArgFromPointer(volume_->SpeakerImage(level)); }

    CSkinVolumeCtrls* group_ = nullptr;
    CSkinVolume* volume_ = nullptr;
    TestButton* mute_ = nullptr;
};

TEST_F(VolumeMouse, TheGroupIsHitOnlyThroughItsVisibleParts) {
    BuildGroup();
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {
        {105, 50, true},   // the mute button
        {115, 50, false},  // inside the group's rectangle, between the parts
        {101, 41, false},
        {150, 50, true},   // the volume bar
        {224, 50, true},   // the bar reaches past the group's own rectangle
        {150, 58, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(group_->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        MoveTo(c.x, c.y);
        EXPECT_EQ(window_->HoverElement() == group_, c.hit) << c.x << "," << c.y;
    }
    group_->DoCommand(L"SetState", kVolumePartAll, kSkinStateHide);
    EXPECT_FALSE(group_->HitTest(105, 50));
    EXPECT_FALSE(group_->HitTest(150, 50));
    group_->DoCommand(L"SetState", kVolumePartUnmute, kSkinStateShow);
    EXPECT_TRUE(group_->HitTest(105, 50)) << "the unmute button in the same place";
}

TEST_F(VolumeMouse, EnteringAndLeavingTheGroupAndItsParts) {
    BuildGroup();
    MoveTo(105, 50);  // into the group, on the mute button
    MoveTo(106, 50);
    MoveTo(150, 50);  // over to the volume bar, still in the group
    MoveTo(115, 50);  // between the parts: out of the group
    MoveTo(150, 50);
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(GroupHover(), (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(Seen(L"mute"), (std::vector<std::pair<int, int>>{{kBlockEnter, 105}, {kBlockMove, 106}, {kBlockLeave, 0}}));
    EXPECT_EQ(Seen(L"volume"), (std::vector<std::pair<int, int>>{
                                   {0, kVolumeEnter}, {0, kVolumeLeave}, {0, kVolumeEnter}, {0, kVolumeLeave}}));
    EXPECT_EQ(group_->HoveredChild(), nullptr);
}

TEST_F(VolumeMouse, APressRightAfterEnteringReachesThePartUnderTheMouse) {
    BuildGroup();
    MoveTo(105, 50);  // one move only
    Press(105, 50);
    Release(106, 50);
    EXPECT_EQ(Seen(L"mute"), (std::vector<std::pair<int, int>>{{kBlockEnter, 105}, {kBlockDown, 105}, {kBlockUp, 106}}));
    EXPECT_EQ(group_->PressedChild(), nullptr);
}

TEST_F(VolumeMouse, DraggingTheVolumeReportsEveryNewLevelWithItsIcon) {
    BuildGroup();
    group_->DoCommand(L"SetPos", 0, 20);
    MoveTo(160, 49);
    ClearEvents();
    Press(173, 49);    // on the track: 173 - 123
    DragTo(183, 49);   // ten pixels on
    DragTo(183, 50);   // no change
    DragTo(300, 49);   // past the end
    DragTo(310, 49);
    Release(300, 49);  // outside the bar
    EXPECT_EQ(Seen(L"volume"), (std::vector<std::pair<int, int>>{
                                   {Icon(50), 50}, {Icon(60), 60}, {Icon(100), 100}, {0, kVolumeReleasedOutside}}));
    EXPECT_EQ(volume_->Volume(), 100);
    EXPECT_FALSE(volume_->IsPressed());
    EXPECT_NE(Icon(50), Icon(100));

    // Dragging the thumb down to the start.
    MoveTo(222, 49);  // the thumb at 220..225
    ClearEvents();
    Press(222, 49);
    DragTo(100, 49);
    Release(100, 49);
    EXPECT_EQ(Seen(L"volume"), (std::vector<std::pair<int, int>>{{Icon(0), 0}, {0, kVolumeReleasedOutside}}));
}

TEST_F(VolumeMouse, TheSpeakerButtonInsideTheBarTakesItsOwnClicks) {
    Build(std::wstring(L"<subview width='300' height='100'>"
                       L"  <volumebtn id='volume' x='20' y='40' width='123' height='12'") +
          kVolumeImages +
          L">"
          L"    <testbtn id='mute' width='12' height='12'/>"
          L"  </volumebtn></subview>");
    volume_ = Find<CSkinVolume>(L"volume");
    auto* speaker = Find<TestButton>(L"mute");
    ASSERT_TRUE(volume_ && speaker);
    ASSERT_EQ(volume_->TrackStart(), 37);  // after the 12-pixel speaker and a 5-pixel gap
    ASSERT_EQ(volume_->TrackLength(), 100);

    MoveTo(25, 45);
    Press(25, 45);
    Release(31, 45);  // on the speaker's last column
    MoveTo(90, 45);   // off the speaker, onto the track (rows 44..47)
    Press(90, 45);    // 90 - 37 - 3
    Release(90, 45);
    // The speaker hears coordinates relative to the bar.
    EXPECT_EQ(Seen(L"mute"), (std::vector<std::pair<int, int>>{
                                 {kBlockEnter, 5}, {kBlockDown, 5}, {kBlockUp, 11}, {kBlockLeave, 0}}));
    EXPECT_EQ(Seen(L"volume"), (std::vector<std::pair<int, int>>{{0, kVolumeEnter}, {Icon(50), 50}}));

    // The speaker's icon follows the level.
    std::vector<int> icons;
    for (const auto& c : speaker->commands)
        if (c.first == L"SetImage") icons.push_back(c.second);
    EXPECT_EQ(icons, (std::vector<int>{Icon(0), Icon(50)}));
}

TEST_F(VolumeMouse, LeavingTheGroupMidDragStillEndsTheDragOnRelease) {
    BuildGroup();
    MoveTo(150, 49);
    Press(150, 49);
    DragTo(150, 90);  // far below: the group keeps the mouse while a part is dragged
    Release(150, 90);
    EXPECT_FALSE(volume_->IsPressed());
    EXPECT_EQ(group_->PressedChild(), nullptr);
    MoveTo(150, 91);  // the next move finds the mouse outside
    EXPECT_EQ(GroupHover().back(), std::make_pair(0, 0));
}

}  // namespace
