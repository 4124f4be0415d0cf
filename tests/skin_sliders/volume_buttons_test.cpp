// The volume controls with real buttons: the mute button clicked through
// the group, and the volume bar's speaker button taking the icon of the
// level and its own clicks.
#include "skin/buttons/button_elements.h"
#include "skin/buttons/skin_button.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <algorithm>

using namespace vexo;
using namespace vexo::test;

namespace {

// The names fill slots 0 to 9 in order. Both end caps, slots 1 and 3, share one file.
const wchar_t kVolumeImages[] =
    L" imagenum='10' image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png'"
    L" image4='vfill.png' image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png'"
    L" image9='spk9.png'";

class VolumeButtons : public SliderWindowTest {
protected:
    void SetUp() override {
        SliderWindowTest::SetUp();
        // The btn tag has to be known before a test calls Build, which creates the buttons.
        RegisterButtonElements();
    }
    // Counts clicks since the last ClearEvents, which Build calls, so the numbers in a test are
    // running totals.
    int Clicks(const wchar_t* id) {
        const std::vector<int> codes = CodesOf(id);
        return static_cast<int>(std::count(codes.begin(), codes.end(), kButtonClick));
    }
};

TEST_F(VolumeButtons, TheMuteButtonIsClickedThroughTheGroup) {
    // thumb.png doubles as a five-frame button strip (10 x 16 frames).
    Build(std::wstring(L"<subview width='300' height='100'>"
                       L"  <volumectrls id='volctrls' x='100' y='40' width='120' height='20'>"
                       L"    <btn id='mute' image='thumb.png' x='100' y='40' width='10' height='16'/>"
                       L"    <btn id='unmute' image='thumb.png' x='100' y='40' width='10' height='16'/>"
                       L"    <volumebtn id='volume' x='120' y='42' width='106' height='12'") +
          kVolumeImages + L"/>  </volumectrls></subview>");
    auto* group = Find<CSkinVolumeCtrls>(L"volctrls");
    ASSERT_NE(group, nullptr);
    // Both buttons occupy the same rectangle. Muting shows the mute button and hides the other,
    // which decides who gets the click at (105, 48).
    group->DoCommand(L"SetMute", 1, 0);

    MoveTo(105, 48);
    Press(105, 48);
    Release(105, 48);
    EXPECT_EQ(Clicks(L"mute"), 1);

    // Pressed on the button, let go over the volume bar: no click, and the
    // volume stays.
    MoveTo(105, 48);
    Press(105, 48);
    // x 160 lies on the volume bar, which spans 120 to 225. The button pressed first must keep the
    // drag, or the bar would take a new volume from it.
    DragTo(160, 48);
    Release(160, 48);
    EXPECT_EQ(Clicks(L"mute"), 1);
    EXPECT_EQ(Find<CSkinVolume>(L"volume")->Volume(), 0);

    group->DoCommand(L"SetMute", 0, 0);
    // Leaving for the bar and coming back gives the newly shown button a mouse move of its own
    // before the press.
    MoveTo(160, 48);
    MoveTo(105, 48);
    Press(105, 48);
    Release(105, 48);
    EXPECT_EQ(Clicks(L"unmute"), 1) << "the unmute button in the same place";
    EXPECT_EQ(Clicks(L"mute"), 1);
}

TEST_F(VolumeButtons, TheSpeakerButtonShowsTheLevelAndTakesItsClicks) {
    Build(std::wstring(L"<subview width='300' height='100'>"
                       L"  <volumebtn id='volume' x='20' y='40' width='123' height='12'") +
          kVolumeImages +
          L"><btn id='mute' width='12' height='12'/></volumebtn></subview>");
    auto* volume = Find<CSkinVolume>(L"volume");
    auto* speaker = Find<CSkinButton>(L"mute");
    ASSERT_TRUE(volume && speaker);
    // Each icon file is one flat colour, so a single pixel tells which one the button holds.
    auto icon = [&] { return PixelOf(speaker->MainImage(), 1, 1); };
    EXPECT_EQ(icon(), kSpeakerColours[0]) << "volume 0";
    volume->DoCommand(L"SetPos", 0, 70);
    // Level 70 is in the top range, slot 8, hence entry 3.
    EXPECT_EQ(icon(), kSpeakerColours[3]);
    EXPECT_NE(speaker->MainImage(), volume->Image(kVolumeImageSpeakerHigh)) << "a copy of its own";
    // The bar takes the mute state in lParam, while the group takes it in wParam.
    volume->DoCommand(L"SetMute", 0, 1);
    EXPECT_EQ(icon(), kSpeakerColours[4]);

    // The 12-pixel speaker covers x 20 to 31, so press and release both fall inside it. The track
    // begins after a gap of 5, at 37.
    MoveTo(25, 45);
    Press(25, 45);
    Release(30, 45);
    EXPECT_EQ(Clicks(L"mute"), 1);
    EXPECT_EQ(volume->Volume(), 70) << "a click on the speaker is no volume";
}

}  // namespace
