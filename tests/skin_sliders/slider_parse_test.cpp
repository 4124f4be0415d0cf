// What the slider tags make of their skin attributes: classes and kinds, the
// slider's own attributes and images, the seek bar's, the volume bar's
// numbered images and speaker button, and the volume group's parts.
#include "skin/skin_kind.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/skin_slider.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "tests/skin_sliders/slider_test_support.h"

using namespace vexo;
using namespace vexo::test;

namespace {

using SliderParse = SliderTest;

// Skin snippets are parsed from text into elements, which are then cast to their concrete classes
// and compared with the values their attributes should yield. Most checks need parsing alone;
// travel also needs a Layout call first, because it depends on the resolved width. The tests cover
// defaults, image slots, child parts found during parsing, and what remains after a second parse
// or an Unload. Element pointers obtained by casting are borrowed from the owning ElementPtr. This
// first test checks kind and class separately, since the volume group reports the plain kind and
// only its class tells it apart.
TEST_F(SliderParse, EachTagMakesItsClassInsideATree) {
    ElementPtr root = Parsed(
        L"<block id='bar'>"
        L"  <slider id='a'/><playslider id='b'/><volumebtn id='c'/><volumectrls id='d'/>"
        L"</block>");
    struct Case {
        const wchar_t* id;
        int kind;
        // The seek bar is also a CSkinSlider, so the check for a plain slider has to rule out the
        // derived class explicitly.
        bool (*isClass)(ISkin*);
    } cases[] = {
        {L"a", kSkinKindSlider, [](ISkin* e) { return dynamic_cast<CSkinSlider*>(e) && !dynamic_cast<CSkinPlaySlider*>(e); }},
        {L"b", kSkinKindPlaySlider, [](ISkin* e) { return dynamic_cast<CSkinPlaySlider*>(e) != nullptr; }},
        {L"c", kSkinKindVolume, [](ISkin* e) { return dynamic_cast<CSkinVolume*>(e) != nullptr; }},
        {L"d", kSkinKindPlain, [](ISkin* e) { return dynamic_cast<CSkinVolumeCtrls*>(e) != nullptr; }},
    };
    ASSERT_EQ(root->ChildCount(), 4u);
    for (const Case& c : cases) {
        ISkin* e = root->FindChild(c.id);
        ASSERT_NE(e, nullptr) << ToBytes(c.id);
        EXPECT_EQ(e->GetKind(), c.kind) << ToBytes(c.id);
        EXPECT_TRUE(c.isClass(e)) << ToBytes(c.id);
    }
}

// Style and step length are separate settings. The style alone brings a length of 5, an explicit
// 2.5 wins over that, and a length of 3 without the style is kept while the style stays off.
TEST_F(SliderParse, SliderAttributes) {
    struct Case {
        const wchar_t* xml;
        bool step;
        float stepLength;
        bool vertical;
    } cases[] = {
        {L"<slider/>", false, 0.0f, false},
        {L"<slider isStepMoveStyle='1'/>", true, 5.0f, false},  // the step the style implies
        {L"<slider isStepMoveStyle='1' fStepMoveLen='2.5'/>", true, 2.5f, false},
        {L"<slider fStepMoveLen='3'/>", false, 3.0f, false},
        {L"<slider isStepMoveStyle='0' vslider='1'/>", false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        ElementPtr e = Parsed(c.xml);
        auto* slider = dynamic_cast<CSkinSlider*>(e.get());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->IsStepStyle(), c.step);
        EXPECT_FLOAT_EQ(slider->StepLength(), c.stepLength);
        EXPECT_EQ(slider->IsVertical(), c.vertical);
        // What a slider starts with.
        EXPECT_FLOAT_EQ(slider->Position(), 0.0f);
        EXPECT_TRUE(slider->SeekAllowed());
        EXPECT_FALSE(slider->SkipMarksShown());
    }
}

TEST_F(SliderParse, NumberedImagesFillTheirSlotsAndSetTheTravel) {
    ElementPtr e = Parsed(L"<slider width='200' height='16' image0='thumb.png' image1='track.png' image5='skip.png'"
                          L" image3='missing.png'/>");
    auto* slider = dynamic_cast<CSkinSlider*>(e.get());
    ASSERT_NE(slider, nullptr);
    // This is the width of the whole thumb strip; a single frame is only 10 wide, as the travel
    // below shows.
    EXPECT_EQ(GetImageSize(slider->Image(kSliderImageThumb)).width, 50u);
    EXPECT_EQ(GetImageSize(slider->Image(kSliderImageTrack)).height, 32u);
    EXPECT_EQ(GetImageSize(slider->Image(kSliderImageSkipMark)).width, 4u);
    EXPECT_EQ(slider->Image(kSliderImageDownloaded), nullptr) << "a missing file leaves the slot empty";
    EXPECT_EQ(slider->Image(kSliderImagePlayedEnd), nullptr);
    // Travel is checked only after layout has fixed the width: 200 - 10 = 190.
    e->Layout(400, 100);
    EXPECT_EQ(slider->Travel(), 190) << "width minus one thumb frame";

    // The seek bar keeps half a frame at either end.
    ElementPtr seek = Parsed(L"<playslider width='201' height='16' image0='thumb.png'/>");
    seek->Layout(400, 100);
    auto* bar = dynamic_cast<CSkinPlaySlider*>(seek.get());
    // Half of the 10 pixel frame is 5, and the travel is 201 - 2 * 5 = 191.
    EXPECT_EQ(bar->ThumbOffset(), 5);
    EXPECT_EQ(bar->Travel(), 191);

    // A second parse takes the images the skin names now.
    CXmlNode again = ParseNode(L"<slider width='200' height='16' image1='track.png'/>");
    // Parsing the same element again does not merge with the earlier skin: image0 is no longer
    // named, so the thumb slot must end up empty instead of keeping the old picture.
    e->Parse(again, nullptr);
    EXPECT_EQ(slider->Image(kSliderImageThumb), nullptr);
    EXPECT_NE(slider->Image(kSliderImageTrack), nullptr);
}

TEST_F(SliderParse, SeekBarAttributes) {
    ElementPtr plain = Parsed(L"<playslider/>");
    auto* bar = dynamic_cast<CSkinPlaySlider*>(plain.get());
    EXPECT_EQ(bar->MiniHeight(), 0);
    EXPECT_FALSE(bar->IsSectionStyle());
    EXPECT_FLOAT_EQ(bar->SectionStart(), -1.0f);
    EXPECT_FLOAT_EQ(bar->SectionEnd(), -1.0f);
    // The width comes back as the command's own return value, so 0 here is the answer for a
    // missing image.
    EXPECT_EQ(bar->DoCommand(L"GetSkipBlockWidth", 0, 0), 0) << "no skip-mark image";

    ElementPtr full = Parsed(L"<playslider miniH='16' isSectionPlayStyle='1' image5='skip.png'/>");
    bar = dynamic_cast<CSkinPlaySlider*>(full.get());
    EXPECT_EQ(bar->MiniHeight(), 16);
    EXPECT_TRUE(bar->IsSectionStyle());
    // The 4 is the width of skip.png, the same size the image test reads from the slot.
    EXPECT_EQ(bar->DoCommand(L"GetSkipBlockWidth", 0, 0), 4);
}

// The images are loaded by count, not by which attributes are present, so imagenum has to cover
// the highest slot a skin wants filled.
TEST_F(SliderParse, VolumeImagesComeThroughImagenum) {
    const std::wstring images =
        L" image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png' image4='vfill.png'"
        L" image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png' image9='spk9.png'";
    ElementPtr all = Parsed(L"<volumebtn imagenum='10'" + images + L"/>");
    auto* volume = dynamic_cast<CSkinVolume*>(all.get());
    EXPECT_EQ(volume->ImageCount(), 10);
    EXPECT_EQ(GetImageSize(volume->Image(kVolumeImageThumb)).width, 30u);
    EXPECT_EQ(GetImageSize(volume->Image(kVolumeImageBody)).width, 4u);
    for (int slot = kVolumeImageSpeakerSilent; slot <= kVolumeImageSpeakerMuted; ++slot) {
        // An assertion stops the test here, because the next line reads a pixel from this image.
        ASSERT_NE(volume->Image(slot), nullptr) << slot;
        // The speaker pictures begin at slot 5, so slot - 5 is the index into the colour table:
        // slot 7 is compared with entry 2.
        EXPECT_EQ(RgbOf(PixelOf(volume->Image(slot), 3, 3)), RgbOf(kSpeakerColours[slot - 5])) << slot;
    }
    EXPECT_FLOAT_EQ(volume->Alpha(), 1.0f);

    // Only as many as "imagenum" says; more than the slots are ignored.
    ElementPtr none = Parsed(L"<volumebtn imagenum='0'" + images + L"/>");
    // The attribute image0 is present, but a count of 0 means it is not loaded.
    EXPECT_EQ(dynamic_cast<CSkinVolume*>(none.get())->Image(kVolumeImageThumb), nullptr);
    // A count of 3 fills slots 0, 1 and 2, so slot 3 is the first that must stay empty.
    ElementPtr three = Parsed(L"<volumebtn imagenum='3'" + images + L"/>");
    EXPECT_NE(dynamic_cast<CSkinVolume*>(three.get())->Image(2), nullptr);
    EXPECT_EQ(dynamic_cast<CSkinVolume*>(three.get())->Image(3), nullptr);
    ElementPtr many = Parsed(L"<volumebtn imagenum='12'" + images + L" image10='spk5.png' image11='spk5.png'/>");
    // With a count of 12 the last slot, 9, is still filled; the surplus images do not spoil the
    // ones that fit.
    EXPECT_NE(dynamic_cast<CSkinVolume*>(many.get())->Image(9), nullptr);
}

// Position decides as well as type: in the third case a button is present, but a block comes
// before it, so it is not taken as the speaker.
TEST_F(SliderParse, OnlyAButtonAsFirstChildIsTheSpeaker) {
    struct Case {
        const wchar_t* xml;
        bool speaker;
    } cases[] = {
        {L"<volumebtn/>", false},
        {L"<volumebtn><testbtn id='spk'/></volumebtn>", true},
        {L"<volumebtn><block id='x'/><testbtn id='spk'/></volumebtn>", false},
    };
    for (const Case& c : cases) {
        ElementPtr e = Parsed(c.xml);
        EXPECT_EQ(dynamic_cast<CSkinVolume*>(e.get())->HasSpeakerButton(), c.speaker) << ToBytes(c.xml, CP_UTF8);
    }
}

TEST_F(SliderParse, TheVolumeGroupFindsItsPartsByIdAndForgetsThemOnUnload) {
    ElementPtr e = Parsed(
        L"<volumectrls id='volctrls'>"
        L"  <testbtn id='mute'/><testbtn id='unmute'/><volumebtn id='volume'/><block id='other'/>"
        L"</volumectrls>");
    auto* group = dynamic_cast<CSkinVolumeCtrls*>(e.get());
    // The group must hold the very elements that are in its tree, so the pointers themselves are
    // compared.
    EXPECT_EQ(group->MutePart(), e->FindChild(L"mute"));
    EXPECT_EQ(group->UnmutePart(), e->FindChild(L"unmute"));
    EXPECT_EQ(group->VolumePart(), e->FindChild(L"volume"));
    // Unload drops the parts but not the group itself, so the borrowed group pointer can still be
    // used below.
    e->Unload();
    EXPECT_EQ(group->MutePart(), nullptr);
    EXPECT_EQ(group->VolumePart(), nullptr);
    // Commands after the parts went reach nothing.
    EXPECT_EQ(e->DoCommand(L"SetMute", 1, 0), 1);
    EXPECT_EQ(e->DoCommand(L"normal", 0, 0), 1);
    EXPECT_EQ(e->DoCommand(L"GetImg", 50, 0), 1);

    // A group with only some of its parts still parses, and the absent part is simply null.
    ElementPtr partial = Parsed(L"<volumectrls><testbtn id='mute'/></volumectrls>");
    EXPECT_EQ(dynamic_cast<CSkinVolumeCtrls*>(partial.get())->UnmutePart(), nullptr);
}

// The answer to an unknown name differs by tag, so a caller cannot treat 0 as the general sign for
// it.
TEST_F(SliderParse, UnknownCommands) {
    struct Case {
        const wchar_t* xml;
        int result;
    } cases[] = {
        {L"<slider/>", 0}, {L"<playslider/>", 0}, {L"<volumectrls/>", 0},
        {L"<volumebtn/>", -1},  // the volume bar alone answers -1
    };
    for (const Case& c : cases) {
        ElementPtr e = Parsed(c.xml);
        EXPECT_EQ(e->DoCommand(L"NoSuchCommand", 1, 2), c.result) << ToBytes(c.xml, CP_UTF8);
        // With the exact name, a slider would take the second number as the address of a float, so
        // the 2 must not reach that command.
        EXPECT_EQ(e->DoCommand(L"setpos", 1, 2), c.result) << "names are exact";
    }
}

}  // namespace
