// What the sliders draw, probed pixel by pixel on a rendered skin window:
// the seek bar's layers (track, download map, played part, skip marks,
// thumb) in its big and mini looks, the generic slider horizontally and
// vertically, the volume bar at several levels and faded, and the volume
// group's parts in their own places. Set VEXO_SKIN_SHOTS to a folder to keep
// the pictures.
#include "skin/skin_arg.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <cstdlib>

using namespace vexo;
using namespace vexo::test;

namespace {

int FloatArg(const float& v) { return ArgFromPointer(&v); }

// The bar at (20, 30), 200 x 16: bar pixel (x, y) is window pixel
// (20 + x, 30 + y). Position p puts the thumb at 190 p and the played part's
// end at 190 p + 5.
std::wstring SeekSkin(const std::wstring& extra = L"") {
    return L"<subview width='300' height='100' bgcolor='FF000080'>"
           L"  <playslider id='mediaPos' x='20' y='30' width='200' height='16' image0='thumb.png' image1='track.png'"
           L"   image2='pend.png' image3='down.png' image4='pbody.png' image5='skip.png' " +
           extra + L"/></subview>";
}

class SliderPaint : public SliderWindowTest {
protected:
    void BuildBar(const std::wstring& extra = L"") {
        Build(SeekSkin(extra));
        bar_ = Find<CSkinPlaySlider>(L"mediaPos");
        ASSERT_NE(bar_, nullptr);
    }
    void SetPos(float v) { bar_->DoCommand(L"SetPos", 0, FloatArg(v)); }
    void Skip(float start, float end) {
        bar_->DoCommand(L"ShowSkip", 1, 0);
        bar_->DoCommand(L"SetSkip", FloatArg(start), FloatArg(end));
    }
    // A pixel of the bar, after a render.
    ARGB Bar(int x, int y) { return Probe(20 + x, 30 + y); }
    void Shot(const wchar_t* name) { SaveShot(Rendered(), name); }

    struct Expect {
        int x, y;
        ARGB colour;
        const char* what;
    };
    void Check(std::initializer_list<Expect> probes) {
        Rendered();
        for (const Expect& p : probes)
            EXPECT_EQ(Bar(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }

    CSkinPlaySlider* bar_ = nullptr;
};

TEST_F(SliderPaint, TheBigSeekBarDrawsEveryLayerInItsPlace) {
    BuildBar();
    bar_->DoCommand(L"SetBig", 1, 0);
    SetPos(0.1f);  // thumb 19..28, played part up to 24
    // Pieces 5, 6, 7 and 9 of 10: runs 100..156 and 176..194 (each piece to
    // its own end), 14 rows high.
    const uint8_t bits[] = {0x07, 0x40};
    bar_->SetDownloadMap(bits, 10, 2, 0, 0);
    Check({{10, 8, kPlayedBody, "played body"},
           {18, 8, kPlayedEnd, "played end"},
           {22, 8, kThumbNormal, "thumb over the played end"},
           {30, 8, kTrackBig, "track"},
           {100, 3, kDownloaded, "first run, first column"},
           {156, 13, kDownloaded, "first run, last column and row"},
           {157, 3, kTrackBig, "after the first run"},
           {120, 14, kTrackBig, "below the map"},
           {176, 3, kDownloaded, "the lone piece 9"},
           {194, 3, kDownloaded, "the lone piece 9, to its end"},
           {195, 3, kTrackBig, "after the last piece"},
           {199, 15, kTrackBig, "the bar's last pixel"}});
    EXPECT_EQ(Probe(19, 38), kWindowBg);
    EXPECT_EQ(Probe(220, 38), kWindowBg);
    Shot(L"seekbar_big");
}

TEST_F(SliderPaint, TheMiniLookTakesItsOwnRowsAndHasNoThumb) {
    BuildBar(L"miniH='16'");
    SetPos(0.1f);
    const uint8_t bits[] = {0x07, 0x40};
    bar_->SetDownloadMap(bits, 10, 2, 0, 0);
    Check({{30, 8, kTrackMini, "the mini track"},
           {22, 8, kPlayedEnd, "no thumb over the played end"},
           {120, 6, kDownloaded, "map, last row of seven"},
           {120, 7, kTrackMini, "below the map"}});
    Shot(L"seekbar_mini");

    bar_->DoCommand(L"SetBig", 1, 0);
    Check({{30, 8, kTrackBig, "the big track"}, {22, 8, kThumbNormal, "thumb"}, {120, 13, kDownloaded, "map"}});

    // A disabled bar shows only its track, in the mini look even when big.
    bar_->SetState(kSkinStateDisable);
    Check({{30, 8, kTrackMini, "track"}, {10, 8, kTrackMini, "no played part"},
           {22, 8, kTrackMini, "no thumb"}, {120, 3, kTrackMini, "no map"}});
    Shot(L"seekbar_disabled");
}

TEST_F(SliderPaint, SkipMarksAreDrawnWhereTheyCanBeHit) {
    BuildBar(L"miniH='16'");  // no thumb in the way
    Skip(0.5f, 1.0f);  // only an opening mark
    Check({{100, 8, kSkipMarkColour, "start mark"}, {103, 8, kSkipMarkColour, "start mark"},
           {104, 8, kTrackMini, "after it"}, {197, 8, kTrackMini, "no ending mark at the end"}});
    Skip(0.3f, 0.9f);
    Check({{60, 8, kSkipMarkColour, "start"}, {180, 8, kSkipMarkColour, "end"}, {100, 8, kTrackMini, "old start"}});
    Skip(0.999f, 0.999f);  // moved left to end inside the bar
    Check({{196, 8, kSkipMarkColour, "last mark"}, {199, 8, kSkipMarkColour, "last mark"}});
    Skip(0.0f, 1.0f);
    Check({{0, 8, kPlayedEnd, "no mark at the start"}, {197, 8, kTrackMini, "none at the end"}});
    bar_->DoCommand(L"ShowSkip", 0, 0);
    Skip(0.3f, 0.9f);
    bar_->DoCommand(L"ShowSkip", 0, 0);
    Check({{60, 8, kTrackMini, "hidden marks"}});
}

TEST_F(SliderPaint, TheThumbShowsHoverAndPress) {
    BuildBar();
    bar_->DoCommand(L"SetBig", 1, 0);
    SetPos(0.5f);  // bar 95..104, window 115..124
    Check({{100, 8, kThumbNormal, "normal"}});
    MoveTo(120, 38);
    Check({{100, 8, kThumbHover, "hovered"}});
    Press(120, 38);
    Check({{100, 8, kThumbPressed, "pressed"}});
    DragTo(160, 38);
    Release(160, 38);
    // (160 - 25) / 190: the thumb moved to 135, the mouse is on it.
    Check({{140, 8, kThumbHover, "hovered where it was dropped"}, {100, 8, kPlayedBody, "played part behind it"}});
    MoveTo(60, 38);
    Check({{140, 8, kThumbNormal, "normal again"}});
}

TEST_F(SliderPaint, EmptyFullAndReplacedMaps) {
    BuildBar(L"miniH='16'");
    bar_->DoCommand(L"SetBig", 1, 0);
    const uint8_t none[] = {0x00, 0x00};
    bar_->SetDownloadMap(none, 10, 2, 0, 0);
    Check({{120, 3, kTrackBig, "nothing downloaded"}, {185, 3, kTrackBig, "nothing downloaded"}});
    const uint8_t last[] = {0x00, 0x40};
    bar_->SetDownloadMap(last, 10, 2, 0, 0);
    Check({{185, 3, kDownloaded, "piece 9"}});
    // Four pieces, all there: the map fills the bar from end to end.
    const uint8_t all[] = {0xF0};
    bar_->SetDownloadMap(all, 4, 1, 0, 0);
    Check({{150, 3, kDownloaded, "full"}, {199, 3, kDownloaded, "full to the last pixel"}});
    // A new count forgets the old picture.
    const uint8_t first[] = {0x80};
    bar_->SetDownloadMap(first, 4, 1, 0, 0);
    Check({{30, 3, kDownloaded, "piece 0 of 4"}, {185, 3, kTrackBig, "the old map is gone"}});
    const uint8_t one[] = {0x80, 0x00};
    bar_->SetDownloadMap(one, 9, 2, 0, 0);
    Check({{185, 3, kTrackBig, "a new map"}});
    bar_->DoCommand(L"ClearLoadInfo", 0, 0);
    Check({{30, 3, kTrackBig, "cleared"}});
}

TEST_F(SliderPaint, TheMapFollowsAResize) {
    Build(L"<subview width='1' height='100' bgcolor='FF000080'>"
          L"  <playslider id='mediaPos' x='20' y='30' width='-80' height='16' image0='thumb.png'"
          L"   image1='track.png' image3='down.png' miniH='16'/>"
          L"</subview>");
    bar_ = Find<CSkinPlaySlider>(L"mediaPos");
    bar_->DoCommand(L"SetBig", 1, 0);
    const uint8_t lastHalf[] = {0x0F};  // pieces 4..7 of 8
    bar_->SetDownloadMap(lastHalf, 8, 1, 0, 0);
    Check({{200, 3, kDownloaded, "wide bar"}, {100, 3, kTrackBig, "wide bar"}});  // travel 290: 150..294
    window_->Layout(250, 300);  // the bar is 150 wide now: 75..144
    Check({{80, 3, kDownloaded, "narrow bar"}, {140, 3, kDownloaded, "narrow bar"}, {60, 3, kTrackBig, "narrow bar"}});
}

TEST_F(SliderPaint, AVerticalSeekBarDrawsNothing) {
    BuildBar(L"vslider='1'");
    SetPos(0.5f);
    Check({{0, 0, kWindowBg, "nothing"}, {100, 8, kWindowBg, "nothing"}});
}

TEST_F(SliderPaint, TheSliderRunsItsTrackAlongItselfBothWays) {
    ASSERT_TRUE(WritePattern(*folder_, L"strack.png", 8, 6, [](int, int) { return kTrackBig; }));
    Build(L"<subview width='300' height='150' bgcolor='FF000080'>"
          L"  <slider id='2t3d_lider' x='20' y='30' width='200' height='16' image0='thumb.png' image1='strack.png'/>"
          L"  <slider id='2t3d_lider1' x='250' y='20' width='20' height='100' vslider='1' image0='thumb.png'"
          L"   image1='strack.png'/>"
          L"</subview>");
    const float half = 0.5f;
    window_->FindChild(L"2t3d_lider")->DoCommand(L"SetPos", 0, FloatArg(half));
    window_->FindChild(L"2t3d_lider1")->DoCommand(L"SetPos", 0, FloatArg(half));
    Rendered();
    // Horizontal: the track across the whole width, rows 5..10; the thumb at 95.
    EXPECT_EQ(Bar(1, 7), kTrackBig);
    EXPECT_EQ(Bar(198, 10), kTrackBig);
    EXPECT_EQ(Bar(150, 4), kWindowBg);
    EXPECT_EQ(Bar(100, 2), kThumbNormal);
    // Vertical: the track down the whole height, columns 6..13; the thumb at 42.
    EXPECT_EQ(Probe(250 + 9, 20 + 1), kTrackBig);
    EXPECT_EQ(Probe(250 + 9, 20 + 98), kTrackBig);
    EXPECT_EQ(Probe(250 + 3, 20 + 80), kWindowBg);
    EXPECT_EQ(Probe(250 + 5, 20 + 42), kThumbNormal);
    EXPECT_EQ(Probe(250 + 5, 20 + 57), kThumbNormal);
    EXPECT_EQ(Probe(250 + 5, 20 + 58), kWindowBg);
    Shot(L"sliders");
}

TEST_F(SliderPaint, ElementsWithNoRoomDrawNothingAndTakeNoMouse) {
    // Margins wider than the window: each element ends up without a width or
    // without a height.
    Build(L"<subview width='300' height='100' bgcolor='FF000080'>"
          L"  <playslider id='mediaPos' x='20' y='30' width='-400' height='16' image0='thumb.png' image1='track.png'"
          L"   image3='down.png' image5='skip.png'/>"
          L"  <slider id='2t3d_lider' x='20' y='60' width='0.0000001' height='-200' image0='thumb.png' image1='track.png'/>"
          L"  <volumebtn id='volume' x='20' y='80' width='-290' height='12' imagenum='1' image0='vthumb.png'/>"
          L"</subview>");
    bar_ = Find<CSkinPlaySlider>(L"mediaPos");
    ASSERT_LE(bar_->Rect().width, 0);
    SetPos(0.5f);
    Skip(0.2f, 0.8f);
    const uint8_t bits[] = {0xFF};
    bar_->SetDownloadMap(bits, 8, 1, 0, 0);
    window_->FindChild(L"volume")->DoCommand(L"SetPos", 0, 50);
    for (int y : {38, 65, 85}) {
        MoveTo(30, y);
        Press(30, y);
        DragTo(60, y);
        Release(60, y);
    }
    EXPECT_TRUE(CodesOf(L"mediaPos").empty());
    EXPECT_TRUE(CodesOf(L"volume").empty());
    Rendered();
    for (int y : {31, 40, 61, 85}) EXPECT_EQ(Probe(30, y), kWindowBg) << y;
}

const wchar_t kVolumeImages[] =
    L" imagenum='10' image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png'"
    L" image4='vfill.png' image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png'"
    L" image9='spk9.png'";

TEST_F(SliderPaint, TheVolumeBarAtItsLevels) {
    // Track from 20, 100 long; caps and body rows 4..7 of the bar; t = 3.
    Build(std::wstring(L"<subview width='300' height='100' bgcolor='FF000080'>"
                       L"  <volumebtn id='volume' x='20' y='30' width='106' height='12'") +
          kVolumeImages + L"/></subview>");
    auto* volume = Find<CSkinVolume>(L"volume");
    ASSERT_NE(volume, nullptr);
    struct Case {
        int level;
        std::vector<Expect> probes;
    } cases[] = {
        {50, {{1, 5, kVolumeCap, "left cap"}, {30, 5, kVolumeFill, "fill"}, {49, 5, kVolumeFill, "fill up to the thumb"},
              {56, 5, kVolumeBody, "body"}, {99, 5, kVolumeBody, "body"}, {104, 5, kVolumeCap, "right cap"},
              {52, 1, kThumbNormal, "thumb"}, {30, 1, kWindowBg, "above the track"}}},
        {100, {{99, 5, kVolumeFill, "the whole track"}, {102, 1, kThumbNormal, "thumb at the end"}}},
        {0, {{2, 1, kThumbNormal, "thumb at the start"}, {10, 5, kVolumeBody, "no fill"}}},
    };
    for (const Case& c : cases) {
        volume->DoCommand(L"SetPos", 0, c.level);
        Rendered();
        for (const Expect& p : c.probes)
            EXPECT_EQ(Bar(p.x, p.y), p.colour) << c.level << ": " << p.what << " at " << p.x << "," << p.y;
    }
    Shot(L"volume");

    // Faded to half: the fill over the navy background.
    volume->DoCommand(L"SetPos", 0, 50);
    const float half = 0.5f;
    volume->DoCommand(L"SetAlpha", 0, FloatArg(half));
    Rendered();
    const ARGB faded = Bar(30, 5);
    EXPECT_NEAR(static_cast<int>((faded >> 16) & 0xFF), 0x70, 3);
    EXPECT_NEAR(static_cast<int>(faded & 0xFF), (0xE0 + 0x80) / 2, 3);
    const float none = 0.0f;
    volume->DoCommand(L"SetAlpha", 0, FloatArg(none));
    Rendered();
    EXPECT_EQ(Bar(30, 5), kWindowBg) << "faded out";
}

TEST_F(SliderPaint, TheGroupPaintsItsVisiblePartsInTheirOwnPlaces) {
    Build(std::wstring(L"<subview width='300' height='100' bgcolor='FF000080'>"
                       L"  <volumectrls id='volctrls' x='100' y='40' width='120' height='20'>"
                       L"    <testbtn id='mute' x='10' y='44' width='12' height='12' bgcolor='FFFF00FF'/>"
                       L"    <testbtn id='unmute' x='10' y='44' width='12' height='12' bgcolor='FF00FF00'/>"
                       L"    <volumebtn id='volume' x='30' y='44' width='106' height='12'") +
          kVolumeImages + L"/></volumectrls></subview>");
    auto* group = Find<CSkinVolumeCtrls>(L"volctrls");
    group->DoCommand(L"SetMute", 1, 0);
    group->DoCommand(L"SetPos", 0, 50);
    Rendered();
    EXPECT_EQ(Probe(15, 50), 0xFFFF00FFu) << "mute, at its own x, not the group's";
    EXPECT_EQ(Probe(115, 45), kWindowBg) << "not moved by the group's x";
    EXPECT_EQ(Probe(30 + 30, 44 + 5), kVolumeFill);
    group->DoCommand(L"SetMute", 0, 0);
    Rendered();
    EXPECT_EQ(Probe(15, 50), 0xFF00FF00u) << "the unmute button instead";
    Shot(L"volume_group");
}

}  // namespace
