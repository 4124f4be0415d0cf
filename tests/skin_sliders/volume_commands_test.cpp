// The volume bar's and the volume group's commands: volume, mute, fade and
// speaker icons, and what the group passes on to its parts.
#include "skin/skin_arg.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <cmath>

using namespace vexo;
using namespace vexo::test;

namespace {

// The slot numbers in the tests below index this list: 5 to 8 are the speaker icons from low to
// high volume, and 9 is the muted one.
const wchar_t kVolumeImages[] =
    L" imagenum='10' image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png'"
    L" image4='vfill.png' image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png'"
    L" image9='spk9.png'";

// The int carries the address of the float, not its value. A temporary lives until the end of the
// full expression, so the result may be used within the same call but not stored.
int FloatArg(const float& v) { return ArgFromPointer(&v); }

class VolumeCommands : public SliderTest {
protected:
    // The returned pointer is borrowed from element_. A second call replaces the element and
    // leaves the earlier pointer dangling.
    CSkinVolume* Make(const std::wstring& children = L"") {
        element_ = Parsed(std::wstring(L"<volumebtn id='volume' width='100' height='12'") + kVolumeImages + L">" +
                          children + L"</volumebtn>");
        element_->Layout(400, 100);
        return dynamic_cast<CSkinVolume*>(element_.get());
    }
    ElementPtr element_;
};

TEST_F(VolumeCommands, VolumeIsKeptBetween0And100) {
    CSkinVolume* volume = Make();
    struct Case {
        int set, expected;
    } cases[] = {{40, 40}, {150, 100}, {-5, 0}, {100, 100}, {0, 0}, {73, 73}};
    for (const Case& c : cases) {
        // The volume travels as a plain int in lParam, unlike the seek bar's position, which is
        // passed as a pointer to a float.
        EXPECT_EQ(volume->DoCommand(L"SetPos", 0, c.set), 0);
        EXPECT_EQ(volume->DoCommand(L"GetPos", 0, 0), c.expected) << c.set;
    }
}

TEST_F(VolumeCommands, SpeakerIconsByLevel) {
    CSkinVolume* volume = Make();
    // The rows sit on both sides of each boundary: a new icon starts at 2, 33 and 66. Level -1
    // stands for muted, while another negative such as -7 counts as 0 and a level above 100 as
    // 100.
    struct Case {
        int level, slot;
    } cases[] = {{-1, 9}, {0, 5}, {1, 5}, {2, 6}, {32, 6}, {33, 7}, {65, 7}, {66, 8}, {100, 8}, {250, 8}, {-7, 5}};
    for (const Case& c : cases) {
        // The bitmap comes back as a pointer packed in an int, so this checks that it is the very
        // image in the slot and not an equal copy.
        EXPECT_EQ(volume->DoCommand(L"GetImg", c.level, 0), ArgFromPointer(volume->Image(c.slot))) << c.level;
        EXPECT_EQ(SpeakerImageSlot(c.level), c.slot) << c.level;
    }
}

TEST_F(VolumeCommands, MuteAndAlpha) {
    CSkinVolume* volume = Make();
    volume->DoCommand(L"SetMute", 0, 1);
    EXPECT_TRUE(volume->IsMuted());
    // The bar is already muted here, so an ignored value shows as no change.
    volume->DoCommand(L"SetMute", 0, 2);
    EXPECT_TRUE(volume->IsMuted()) << "only 0 and 1 mean something";
    volume->DoCommand(L"SetMute", 0, 0);
    EXPECT_FALSE(volume->IsMuted());

    // The order of the rows matters. Out-of-range values are clamped, but NaN is dropped and keeps
    // the previous alpha, so its row expects the 0.25 set just before it.
    struct Case {
        float set, expected;
    } cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.25f}};
    for (const Case& c : cases) {
        volume->DoCommand(L"SetAlpha", 0, FloatArg(c.set));
        EXPECT_FLOAT_EQ(volume->Alpha(), c.expected) << c.set;
    }
    // Here lParam is a null pointer, which leaves the alpha alone; it does not mean an alpha of 0.
    volume->DoCommand(L"SetAlpha", 0, 0);
    EXPECT_FLOAT_EQ(volume->Alpha(), 0.25f) << "no value";
}

TEST_F(VolumeCommands, ImagePathsFillSlotsBelowTen) {
    CSkinVolume* volume = Make();
    const std::wstring dir = folder_->SkinDir();
    // The command name itself is the path of the image, and wParam is the slot to fill.
    EXPECT_EQ(volume->DoCommand((dir + L"spk9.png").c_str(), 2, 0), 0);
    EXPECT_EQ(RgbOf(PixelOf(volume->Image(2), 1, 1)), RgbOf(kSpeakerColours[4]));
    EXPECT_EQ(volume->DoCommand((dir + L"SPK8.PNG").c_str(), 1, 0), 0) << "the extension in any case";
    EXPECT_EQ(RgbOf(PixelOf(volume->Image(1), 1, 1)), RgbOf(kSpeakerColours[3]));
    Gdiplus::GpBitmap* before = volume->Image(4);
    // A slot past 9 and a file that cannot be loaded both still return 0, so the result does not
    // tell whether an image was replaced. A name that is not taken for an image path gives -1.
    EXPECT_EQ(volume->DoCommand((dir + L"spk9.png").c_str(), 10, 0), 0);
    EXPECT_EQ(volume->DoCommand((dir + L"missing.png").c_str(), 4, 0), 0);
    EXPECT_EQ(volume->Image(4), before) << "a file that does not load keeps the image";
    EXPECT_EQ(volume->DoCommand((dir + L"spk9.gif").c_str(), 2, 0), -1) << "not an image path";
}

TEST_F(VolumeCommands, TheSpeakerButtonIsGivenTheIconOfTheLevelOnlyWhenItChanges) {
    CSkinVolume* volume = Make(L"<testbtn id='spk' width='12' height='12'/>");
    auto* speaker = dynamic_cast<TestButton*>(element_->FindChild(L"spk"));
    ASSERT_NE(speaker, nullptr);
    auto iconsGiven = [&] {
        std::vector<int> icons;
        for (const auto& c : speaker->commands)
            if (c.first == L"SetImage") icons.push_back(c.second);
        return icons;
    };
    auto icon = [&](int slot) { return ArgFromPointer(volume->Image(slot)); };
    EXPECT_EQ(iconsGiven(), (std::vector<int>{icon(5)})) << "volume 0 when parsed";
    // Level 10 gives slot 6 and 20 stays there, 50 gives 7, and muting gives 9. The change to 90
    // is hidden while muted, so slot 8 arrives only with the unmute: five icons in all, counting
    // the one from parsing.
    volume->DoCommand(L"SetPos", 0, 10);
    volume->DoCommand(L"SetPos", 0, 20);  // same icon
    volume->DoCommand(L"SetPos", 0, 50);
    volume->DoCommand(L"SetMute", 0, 1);
    volume->DoCommand(L"SetPos", 0, 90);  // still muted
    volume->DoCommand(L"SetMute", 0, 0);
    EXPECT_EQ(iconsGiven(), (std::vector<int>{icon(5), icon(6), icon(7), icon(9), icon(8)}));
}

TEST_F(VolumeCommands, TheTrackLeavesRoomForTheSpeakerAtEverySize) {
    // With a parent of 200 the bar is 180 wide, and taking off the 6-pixel thumb leaves a track of
    // 174. The speaker and its gap take 17 more: the start moves from 10 to 27 and the length
    // drops to 157.
    struct Case {
        int parentWidth;
        bool speaker;
        int trackStart, trackLength;
    } cases[] = {
        // x 10, width -10: the bar is parent - 20 wide; the thumb frame is 6.
        {200, false, 10, 174}, {120, false, 10, 94},
        // a 12-pixel speaker and a gap of 5 before the track
        {200, true, 27, 157},  {120, true, 27, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentWidth << (c.speaker ? " with speaker" : ""));
        ElementPtr e = Parsed(std::wstring(L"<volumebtn x='10' width='-10' height='12'") + kVolumeImages + L">" +
                              (c.speaker ? L"<testbtn id='spk' width='12' height='12'/>" : L"") + L"</volumebtn>");
        e->Layout(c.parentWidth, 40);
        auto* volume = dynamic_cast<CSkinVolume*>(e.get());
        EXPECT_EQ(volume->TrackStart(), c.trackStart);
        EXPECT_EQ(volume->TrackLength(), c.trackLength);
        volume->DoCommand(L"SetPos", 0, 50);
        // The track length is the distance the thumb's left edge can travel, so the thumb ends
        // flush with the bar at full volume. Half of an odd length is rounded down: 27 + 157 / 2
        // is 105.
        EXPECT_EQ(volume->ThumbRect().left, c.trackStart + c.trackLength / 2);
    }
}

// ---------------------------------------------------------------------------

class VolumeGroupCommands : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        // The parts are placed in the coordinates of the group's parent, so mute and unmute start
        // at x 100 like the group itself.
        element_ = Parsed(std::wstring(L"<volumectrls id='volctrls' x='100' y='0' width='80' height='20'>"
                                       L"  <testbtn id='mute' x='100' y='4' width='12' height='12'/>"
                                       L"  <testbtn id='unmute' x='100' y='4' width='12' height='12'/>"
                                       L"  <volumebtn id='volume' x='120' y='4' width='60' height='12'") +
                          kVolumeImages + L"/></volumectrls>");
        element_->Layout(400, 40);
        group_ = dynamic_cast<CSkinVolumeCtrls*>(element_.get());
        mute_ = dynamic_cast<TestButton*>(group_->MutePart());
        unmute_ = dynamic_cast<TestButton*>(group_->UnmutePart());
        volume_ = dynamic_cast<CSkinVolume*>(group_->VolumePart());
        ASSERT_TRUE(mute_ && unmute_ && volume_);
    }
    ElementPtr element_;
    // This pointer and the three part pointers below are borrowed from the tree that element_
    // owns.
    CSkinVolumeCtrls* group_ = nullptr;
    TestButton* mute_ = nullptr;
    TestButton* unmute_ = nullptr;
    CSkinVolume* volume_ = nullptr;
    RecordingOwner owner_;
};

TEST_F(VolumeGroupCommands, PartsAreLaidOutAsTheGroupsSiblings) {
    // If the group's position were added to the parts, mute would land at x 200 and the volume bar
    // at 220.
    EXPECT_EQ(group_->Rect(), (SkinRect{100, 0, 80, 20}));
    EXPECT_EQ(mute_->Rect(), (SkinRect{100, 4, 12, 12})) << "not moved by the group's own position";
    EXPECT_EQ(volume_->Rect(), (SkinRect{120, 4, 60, 12}));
    SkinRect r;
    ASSERT_TRUE(group_->GetChildRect(L"volume", r));
    EXPECT_EQ(r, (SkinRect{120, 4, 60, 12}));
}

TEST_F(VolumeGroupCommands, CommandsReachTheRightPart) {
    // The group answers 1 for a command it handles, where the volume bar itself answers 0. GetImg
    // is different: its result is the bar's own, passed through.
    EXPECT_EQ(group_->DoCommand(L"SetPos", 0, 64), 1);
    EXPECT_EQ(volume_->Volume(), 64);
    EXPECT_EQ(group_->DoCommand(L"GetImg", 64, 0), ArgFromPointer(volume_->Image(7)));
    const float half = 0.5f;
    EXPECT_EQ(group_->DoCommand(L"SetAlpha", 0, ArgFromPointer(&half)), 1);
    EXPECT_FLOAT_EQ(volume_->Alpha(), 0.5f);

    // The group takes the state in wParam and shows one button at a time: mute for 1, unmute for
    // 0.
    EXPECT_EQ(group_->DoCommand(L"SetMute", 1, 0), 1);
    EXPECT_TRUE(mute_->IsVisible());
    EXPECT_FALSE(unmute_->IsVisible());
    group_->DoCommand(L"SetMute", 0, 0);
    EXPECT_FALSE(mute_->IsVisible());
    EXPECT_TRUE(unmute_->IsVisible());

    // Any bitmap would do here; the test just follows the pointer to the button that receives it.
    int bitmap = ArgFromPointer(volume_->Image(9));
    // wParam picks the button, 1 being unmute. A number without a button, such as the 7 below,
    // must leave both alone; the mute button's command count is compared to show it.
    EXPECT_EQ(group_->DoCommand(L"SetImg", 1, bitmap), 1);
    ASSERT_FALSE(unmute_->commands.empty());
    EXPECT_EQ(unmute_->commands.back(), (std::pair<std::wstring, int>{L"SetImage", bitmap}));
    const size_t muteCommands = mute_->commands.size();
    group_->DoCommand(L"SetImg", 7, bitmap);
    EXPECT_EQ(mute_->commands.size(), muteCommands) << "no such part";
}

TEST_F(VolumeGroupCommands, SetStateByPart) {
    // Parts 0, 1 and 2 are mute, unmute and volume, 3 means all of them, and 9 matches none.
    struct Case {
        int part;
        bool mute, unmute, volume;  // disabled afterwards
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, true, true, true}, {9, false, false, false}};
    for (const Case& c : cases) {
        // Enables all three again, so that a part disabled by one row does not show up in the
        // next. The casts give the list a single element type.
        for (ISkin* p : {static_cast<ISkin*>(mute_), static_cast<ISkin*>(unmute_), static_cast<ISkin*>(volume_)})
            p->SetState(kSkinStateEnable);
        // The answer is 1 even for part 9, which changes nothing.
        EXPECT_EQ(group_->DoCommand(L"SetState", c.part, kSkinStateDisable), 1);
        EXPECT_EQ(!mute_->IsEnabled(), c.mute) << c.part;
        EXPECT_EQ(!unmute_->IsEnabled(), c.unmute) << c.part;
        EXPECT_EQ(!volume_->IsEnabled(), c.volume) << c.part;
    }
    // The state code itself goes to all three.
    group_->SetState(kSkinStateHide);
    EXPECT_FALSE(mute_->IsVisible() || unmute_->IsVisible() || volume_->IsVisible());
    group_->SetState(kSkinStateShow);
    EXPECT_TRUE(mute_->IsVisible() && unmute_->IsVisible() && volume_->IsVisible());
}

TEST_F(VolumeGroupCommands, DirtyAndTickIncludeTheParts) {
    // Tick returns true while there is something to paint. Draining it first keeps changes left
    // over from SetUp out of the checks below.
    while (group_->Tick()) {
    }
    group_->DoCommand(L"dirty", 1, 0);
    EXPECT_TRUE(group_->Tick());
    group_->DoCommand(L"dirty", 1, 0);
    // A wParam of 0 withdraws the mark before a Tick has seen it.
    group_->DoCommand(L"dirty", 0, 0);
    EXPECT_FALSE(group_->Tick());
    // A part that changes by itself (a dragged volume) gets the group painted.
    volume_->DoCommand(L"SetPos", 0, 12);
    EXPECT_TRUE(group_->Tick());
    // One Tick uses up the change, so the bar's new volume is reported once.
    EXPECT_FALSE(group_->Tick());
}

TEST_F(VolumeGroupCommands, TooltipsOfTheHoveredPart) {
    group_->SetOwner(&owner_);
    // The texts are looked up by number. The unmute tip is put together from 10207 and 399, which
    // gives the four characters expected below.
    owner_.strings[399] = L"静音";
    owner_.strings[400] = L"音量调节";
    owner_.strings[10207] = L"取消";
    auto tip = [&](int x, int size = 260) {
        // The move decides which part is hovered, and so whose tip the command returns.
        group_->OnMouseMove(x, 8);
        wchar_t buffer[260] = {};
        const int copied = group_->DoCommand(L"gettip", ArgFromPointer(buffer), size);
        return std::make_pair(copied, std::wstring(buffer));
    };
    group_->DoCommand(L"SetMute", 1, 0);  // the mute button shows
    EXPECT_EQ(tip(105), std::make_pair(1, std::wstring(L"静音")));
    EXPECT_EQ(tip(130), std::make_pair(1, std::wstring(L"音量调节")));
    group_->DoCommand(L"SetMute", 0, 0);
    EXPECT_EQ(tip(105), std::make_pair(1, std::wstring(L"取消静音")));
    // Four characters and the terminator need room for five, so a size of 4 is refused and the
    // buffer stays empty.
    EXPECT_EQ(tip(105, 4), std::make_pair(0, std::wstring())) << "a text that does not fit is not copied";
    // The buttons end at x 111 and the volume bar starts at 120.
    EXPECT_EQ(tip(115), std::make_pair(0, std::wstring())) << "between the parts";
    // A tip of the button's own takes the place of the text from the owner.
    mute_->tip = L"own text";
    group_->DoCommand(L"SetMute", 1, 0);
    EXPECT_EQ(tip(105), std::make_pair(1, std::wstring(L"own text")));
}

}  // namespace
