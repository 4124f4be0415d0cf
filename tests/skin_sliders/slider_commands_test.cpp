// The slider and seek-bar commands: positions from outside (with values out
// of range and NaN), skip marks, section points, the seek bar's size look and
// the download map as the controller sets it.
#include "skin/skin_arg.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/skin_slider.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

// These tests drive the sliders through string commands with two integer arguments and read the
// result back through accessors. A float travels as the address of the caller's variable packed
// into an integer, so that variable must outlive the call, and a zero argument stands for no
// value. One fixture runs the shared commands against both slider tags, the other tries the seek
// bar's own commands. Repaint requests are observed through Tick, which uses up the pending
// request, so the order of commands and ticks matters.
int FloatArg(const float& v) { return ArgFromPointer(&v); }

class SliderCommands : public SliderTest, public testing::WithParamInterface<const wchar_t*> {
protected:
    // The fixture's element_ owns the slider and the returned pointer only borrows it, so a second
    // call would leave the first pointer dangling.
    CSkinSlider* Make() {
        element_ = Parsed(std::wstring(L"<") + GetParam() + L" width='200' height='16'/>");
        element_->Layout(400, 100);
        return dynamic_cast<CSkinSlider*>(element_.get());
    }
    void SetPos(float v) { element_->DoCommand(L"SetPos", 0, FloatArg(v)); }
    ElementPtr element_;
};

TEST_P(SliderCommands, SetPosClampsAndIgnoresNaN) {
    CSkinSlider* slider = Make();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        float expected;
    } cases[] = {
        {0.5f, 0.5f},      {1.0000005f, 1.0f}, {0.0000005f, 0.0f}, {0.25f, 0.25f}, {-3.0f, 0.0f},
        {7.0f, 1.0f},      {inf, 1.0f},        {-inf, 0.0f},       {0.999999f, 0.999999f},
    };
    // 0.0000005 must come out as 0, yet 0.999999 must survive: it lies about 17 float steps below
    // 1, well beyond the 4 that EXPECT_FLOAT_EQ forgives.
    for (const Case& c : cases) {
        SetPos(c.value);
        EXPECT_FLOAT_EQ(slider->Position(), c.expected) << c.value;
    }
    // A position other than 0 and other than the loop's last value shows whether NaN was ignored
    // or reset the slider.
    SetPos(0.3f);
    SetPos(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Position(), 0.3f) << "NaN leaves the position where it was";
    EXPECT_EQ(element_->DoCommand(L"SetPos", 0, 0), 0) << "no value at all";
    EXPECT_FLOAT_EQ(slider->Position(), 0.3f);
    element_->DoCommand(L"ClearPos", 0, 0);
    EXPECT_FLOAT_EQ(slider->Position(), 0.0f);
}

// Positions near 0.001 are used because floats there are about 1e-10 apart. Near 0.5 neighbouring
// floats already differ by more than 1e-8, so the threshold could not be probed.
TEST_P(SliderCommands, OnlyARealChangeAsksForARepaint) {
    CSkinSlider* slider = Make();
    SetPos(0.001f);
    EXPECT_TRUE(slider->Tick());
    EXPECT_FALSE(slider->Tick()) << "asked once";
    SetPos(0.001000005f);
    EXPECT_FALSE(slider->Tick()) << "a change below 1e-8 is none";
    // The tiny change is not merely left unpainted, it is not stored either: the position is still
    // the earlier value.
    EXPECT_FLOAT_EQ(slider->Position(), 0.001f);
    // This is 2e-8 away from the stored 0.001, just over the threshold, so it counts as a change.
    SetPos(0.00100002f);
    EXPECT_TRUE(slider->Tick());
    // The move leaves a repaint pending, so the false answer below comes from the hidden state and
    // not from a lack of changes.
    SetPos(0.6f);
    slider->SetState(kSkinStateHide);
    EXPECT_FALSE(slider->Tick()) << "a hidden slider is not painted";
}

TEST_P(SliderCommands, SkipMarksAreKeptOnlyInsideTheBar) {
    CSkinSlider* slider = Make();
    element_->DoCommand(L"ShowSkip", 1, 0);
    EXPECT_TRUE(slider->SkipMarksShown());
    const float nan = std::nanf("");
    struct Case {
        float start, end;
        bool shown;
        float keptStart, keptEnd;
    } cases[] = {
        {0.1f, 0.9f, true, 0.1f, 0.9f},  {0.0f, 1.0f, true, 0.0f, 1.0f},
        {-0.1f, 0.5f, false, 0, 0},      {0.2f, 1.5f, false, 0, 0},
        {nan, 0.5f, false, 0, 0},        {0.3f, nan, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        // A rejected pair switches the marks off, so they are switched on again before each case
        // to keep the cases independent.
        element_->DoCommand(L"ShowSkip", 1, 0);
        EXPECT_EQ(element_->DoCommand(L"SetSkip", FloatArg(c.start), FloatArg(c.end)), 0);
        EXPECT_EQ(slider->SkipMarksShown(), c.shown);
        EXPECT_FLOAT_EQ(slider->SkipStart(), c.keptStart);
        EXPECT_FLOAT_EQ(slider->SkipEnd(), c.keptEnd);
    }
    element_->DoCommand(L"ShowSkip", 1, 0);
    element_->DoCommand(L"SetSkip", 0, 0);
    EXPECT_FALSE(slider->SkipMarksShown()) << "no values: hidden";
    element_->DoCommand(L"CanSeek", 0, 0);
    EXPECT_FALSE(slider->SeekAllowed());
    // Any non-zero number allows seeking, not just 1.
    element_->DoCommand(L"CanSeek", 5, 0);
    EXPECT_TRUE(slider->SeekAllowed());
}

INSTANTIATE_TEST_SUITE_P(BothSliders, SliderCommands, testing::Values(L"slider", L"playslider"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             // The two tags differ in their first letter, which is enough to give
                             // each instance a unique, readable test name.
                             return std::string(info.param[0] == L's' ? "Slider" : "PlaySlider");
                         });

class SeekBarCommands : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        // There is no thumb image here, so no thumb width enters the position arithmetic. The
        // downloaded-part image is named for the unload test.
        element_ = Parsed(L"<playslider width='200' height='16' image3='down.png'/>");
        element_->Layout(400, 100);
        bar_ = dynamic_cast<CSkinPlaySlider*>(element_.get());
    }
    void SetPos(float v) { element_->DoCommand(L"SetPos", 0, FloatArg(v)); }
    ElementPtr element_;
    CSkinPlaySlider* bar_ = nullptr;
};

// The section commands carry no value of their own; they take the current position, so SetPos has
// to come first.
TEST_F(SeekBarCommands, SectionPointsAreTakenFromThePositionAndKeptInOrder) {
    SetPos(0.7f);
    bar_->DoCommand(L"SetSectionPoint_S", 0, 0);
    SetPos(0.3f);
    bar_->DoCommand(L"SetSectionPoint_E", 0, 0);
    EXPECT_FLOAT_EQ(bar_->SectionStart(), 0.3f) << "an end before the start swaps them";
    EXPECT_FLOAT_EQ(bar_->SectionEnd(), 0.7f);
    SetPos(0.9f);
    // The start is already 0.3, so an end at 0.9 is in order and replaces only the old end, 0.7.
    bar_->DoCommand(L"SetSectionPoint_E", 0, 0);
    EXPECT_FLOAT_EQ(bar_->SectionStart(), 0.3f);
    EXPECT_FLOAT_EQ(bar_->SectionEnd(), 0.9f);
    bar_->DoCommand(L"SectionPlay_Stop", 0, 0);
    EXPECT_FLOAT_EQ(bar_->SectionStart(), -1.0f);
    EXPECT_FLOAT_EQ(bar_->SectionEnd(), -1.0f);
    EXPECT_FALSE(bar_->SectionDragging());

    bar_->DoCommand(L"SetBig", 1, 0);
    EXPECT_TRUE(bar_->IsBig());
    bar_->DoCommand(L"SetBig", 0, 0);
    EXPECT_FALSE(bar_->IsBig());
}

TEST_F(SeekBarCommands, TheDownloadMapKeepsItsBitsUntilThePieceCountChanges) {
    // This refers to the bar's own map, so the checks below see what every later call did to it.
    DownloadMap& map = bar_->Map();
    // Bits run from the highest down: 0xA0 is 1010 0000, giving pieces 0 and 2, and the top bit of
    // the second byte is piece 8.
    const uint8_t first[] = {0xA0, 0x80};  // pieces 0, 2 and 8 of 10
    bar_->SetDownloadMap(first, 10, 2, 7, 9);
    EXPECT_TRUE(bar_->Tick()) << "a new map is shown";
    EXPECT_EQ(map.PieceCount(), 10);
    EXPECT_EQ(map.Value1(), 7u);
    EXPECT_EQ(map.Value2(), 9u);
    const bool expected[10] = {true, false, true, false, false, false, false, false, true, false};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(map.IsPieceSet(i), expected[i]) << i;
    EXPECT_FALSE(map.IsPieceSet(10));
    EXPECT_FALSE(map.IsPieceSet(-1));

    // A count of 0 only copies bits into the map there is.
    const uint8_t more[] = {0xFF, 0xC0};
    bar_->SetDownloadMap(more, 0, 2, 0, 0);
    EXPECT_EQ(map.PieceCount(), 10);
    // Piece 9 was unset in the first map; the second bit of 0xC0 sets it, which proves that the
    // new bits arrived.
    EXPECT_TRUE(map.IsPieceSet(9));

    // A new count starts afresh; a byte length shorter than the pieces
    // leaves the missing ones unset instead of reading past the buffer.
    const uint8_t shortBits[] = {0xFF};
    bar_->SetDownloadMap(shortBits, 20, 1, 0, 0);
    EXPECT_EQ(map.PieceCount(), 20);
    EXPECT_TRUE(map.IsPieceSet(7));
    EXPECT_FALSE(map.IsPieceSet(8));
    EXPECT_FALSE(map.IsPieceSet(19));

    bar_->SetDownloadMap(nullptr, 20, 4, 0, 0);  // no bits: nothing happens
    EXPECT_TRUE(map.IsPieceSet(7));
    bar_->SetDownloadMap(shortBits, 0x7FFFFFFF, 1, 0, 0);  // a count no task has: ignored
    EXPECT_EQ(map.PieceCount(), 20);

    // More bytes than the pieces need are fine too.
    std::vector<uint8_t> wide(100, 0xFF);
    bar_->SetDownloadMap(wide.data(), 10, 100, 0, 0);
    EXPECT_EQ(map.PieceCount(), 10);
    EXPECT_EQ(map.ByteLength(), 100);
    EXPECT_TRUE(map.IsPieceSet(9));

    // Uses up the repaint left over from the maps above, so the true answer below can only come
    // from clearing the map.
    bar_->Tick();
    bar_->DoCommand(L"ClearLoadInfo", 0, 0);
    EXPECT_EQ(map.PieceCount(), 0);
    EXPECT_TRUE(bar_->Tick()) << "the map disappears from the bar";
    bar_->SetDownloadMap(more, 0, 2, 0, 0);
    EXPECT_EQ(map.PieceCount(), 0) << "no map to copy into";
    bar_->SetDownloadMap(more, -4, 2, 0, 0);
    EXPECT_EQ(map.PieceCount(), 0);
}

TEST_F(SeekBarCommands, UnloadLetsGoOfTheMapAndTheImages) {
    const uint8_t bits[] = {0xFF};
    bar_->SetDownloadMap(bits, 8, 1, 0, 0);
    // Checked beforehand so that the null after Unload means the image was released, not that it
    // never loaded.
    ASSERT_NE(bar_->Image(kSliderImageDownloaded), nullptr);
    element_->Unload();
    EXPECT_EQ(bar_->Map().PieceCount(), 0);
    EXPECT_EQ(bar_->Image(kSliderImageDownloaded), nullptr);
}

TEST_F(SeekBarCommands, HoverPositionIsReadInsideTheBar) {
    // A seek bar 200 wide at x 0 with no thumb: the fraction is x / 200.
    struct Case {
        int x;
        float expected;
    } cases[] = {{100, 0.5f}, {0, 0.0f}, {-30, 0.0f}, {250, 1.0f}, {50, 0.25f}};
    // Points outside the bar are pulled to its ends: x = 250 gives 1 rather than 1.25, and x = -30
    // gives 0.
    for (const Case& c : cases) {
        bar_->OnMouseMove(c.x, 5);
        EXPECT_FLOAT_EQ(bar_->HoverPosition(), c.expected) << c.x;
    }
}

}  // namespace
