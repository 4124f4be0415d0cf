// CSkinImage: its attributes, frame animation stepped by ticks, tiling,
// stretched frames, and whether it takes the mouse.
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/text/skin_picture.h"
#include "skin/text/text_elements.h"
#include "tests/skin_text/widget_test_support.h"

#include <vector>

using namespace vexo;
using namespace vexo::test;

namespace {

// Picture casts without a check, so it may be called only on an element made from a pic tag; Make
// hands out CSkinCtrl pointers, while the frame queries are asked of CSkinImage.
class PictureTest : public WidgetTest {
protected:
    void RegisterTags() override { RegisterTextElements(); }
    CSkinImage* Picture(const ElementPtr& e) { return static_cast<CSkinImage*>(e.get()); }
};

TEST_F(PictureTest, Attributes) {
    // Four frames of 10 pixels make an image 40 wide, which is the width expected below wherever
    // the XML gives neither a width nor stretching.
    ASSERT_TRUE(WriteStrip(SkinFile(L"strip.png"), 10, 8, {kRed, kGreen, kBlue, kYellow}));
    struct Case {
        const wchar_t* xml;
        int frames;
        bool animated;
        int delay;
        bool still;
        int width;  // laid out in a 200-pixel parent
    } cases[] = {
        {L"<pic image='strip.png'/>", 1, false, 0, true, 40},  // no width: the image's own
        {L"<pic image='strip.png' imagenum='4' animate='1' delaytime='100' static='0' width='10'/>", 4, true, 100,
         false, 10},
        {L"<pic image='strip.png' imagenum='0'/>", 1, false, 0, true, 40},  // no frames: one picture
        {L"<pic image='strip.png' imagenum='-3' delaytime='-5'/>", 1, false, 0, true, 40},
        {L"<pic image='strip.png' horizontal='stretch'/>", 1, false, 0, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        ElementPtr e = Make(c.xml);
        EXPECT_EQ(e->GetKind(), kSkinKindImage);
        EXPECT_EQ(Picture(e)->FrameCount(), c.frames);
        EXPECT_EQ(Picture(e)->Animated(), c.animated);
        EXPECT_EQ(Picture(e)->Delay(), c.delay);
        EXPECT_EQ(Picture(e)->Static(), c.still);
        EXPECT_EQ(e->Rect().width, c.width);
    }
}

TEST_F(PictureTest, AnAnimatedStripShowsItsFramesInTurnOnePerDelay) {
    const std::vector<ARGB> colours = {kRed, kGreen, kBlue, kYellow};
    ASSERT_TRUE(WriteStrip(SkinFile(L"anim.png"), 10, 10, colours));
    ElementPtr e = Make(L"<pic image='anim.png' imagenum='4' animate='1' delaytime='100' width='20' height='20'/>");
    Canvas canvas(20, 20);
    std::vector<ARGB> shown;
    std::vector<int> ticksPerFrame;
    int ticks = 0;
    canvas.Paint(e.get());
    shown.push_back(canvas.At(10, 10));
    // Six pictures are wanted, the first painted before any tick, so five turns are timed. The
    // limit of 1000 ticks without a turn ends the loop with a failed comparison when the animation
    // stands still; ticks restarts at 0 after each turn, so the list holds distances and not
    // totals.
    while (shown.size() < 6 && ticks < 1000) {
        ++ticks;
        if (!e->Tick()) continue;
        ticksPerFrame.push_back(ticks);
        ticks = 0;
        canvas.Paint(e.get());
        shown.push_back(canvas.At(10, 10));
    }
    EXPECT_EQ(shown, (std::vector<ARGB>{kRed, kGreen, kBlue, kYellow, kRed, kGreen}));
    // 100 ms of 10 ms passes: every tenth tick turns the frame.
    EXPECT_EQ(ticksPerFrame, (std::vector<int>{10, 10, 10, 10, 10}));

    // Without a delay every tick turns it; a hidden picture stands still.
    ElementPtr fast = Make(L"<pic image='anim.png' imagenum='4' animate='1'/>");
    EXPECT_TRUE(fast->Tick());
    EXPECT_TRUE(fast->Tick());
    EXPECT_EQ(static_cast<CSkinImage*>(fast.get())->CurrentFrame(), 2);
    // The frame reached stays at 2 while hidden: a hidden tick neither asks for a repaint nor
    // moves the strip on.
    fast->SetState(kSkinStateHide);
    EXPECT_FALSE(fast->Tick());
    EXPECT_EQ(static_cast<CSkinImage*>(fast.get())->CurrentFrame(), 2);
}

TEST_F(PictureTest, AStillPictureAsksForOneRepaintAfterAChange) {
    ASSERT_TRUE(WriteStrip(SkinFile(L"still.png"), 10, 10, {kRed}));
    ElementPtr e = Make(L"<pic image='still.png'/>");
    // The first tick takes whatever repaint making the element left pending, so its result is not
    // checked; the checks start from a settled picture.
    e->Tick();
    EXPECT_FALSE(e->Tick());
    e->SetState(kSkinStateDisable);
    EXPECT_TRUE(e->Tick());
    EXPECT_FALSE(e->Tick());
}

TEST_F(PictureTest, ATiledPictureRepeatsItsImageAndCutsTheLastTile) {
    // Each tile starts with a blue column, so tile starts are visible.
    ASSERT_TRUE(WritePng(SkinFile(L"tile.png"), 100, 10, [](int x, int) { return x < 3 ? kBlue : kRed; }));
    // A tiled element's fractional width is of its parent (a pixel width would be a margin).
    ElementPtr across = Make(L"<pic image='tile.png' x='0' y='0' width='1' height='30' horizontal='tiled'/>", 250, 40);
    ASSERT_EQ(across->Rect(), (SkinRect{0, 0, 250, 30}));
    Canvas canvas(300, 40);
    canvas.Paint(across.get());
    canvas.Save(L"pic_tiled");
    // Tiles start at 0, 100 and 200, and each x here lies one pixel into a blue mark three columns
    // wide.
    for (int x : {1, 101, 201}) EXPECT_EQ(canvas.At(x, 5), kBlue) << x;
    // The third tile has room for 50 of its 100 columns; 249 is the last of them and is still red.
    for (int x : {50, 150, 249}) EXPECT_EQ(canvas.At(x, 5), kRed) << x;
    EXPECT_EQ(canvas.At(250, 5), kWhite) << "the last tile is cut at the element's edge";
    EXPECT_EQ(canvas.At(50, 12), kWhite) << "one row, at the image's own height";

    ASSERT_TRUE(WritePng(SkinFile(L"cell.png"), 20, 20, [](int x, int y) { return x < 2 && y < 2 ? kBlue : kGreen; }));
    ElementPtr both = Make(L"<pic image='cell.png' x='0' y='0' width='1' height='1' horizontal='tiled' vertical='tiled'/>",
                           50, 50);
    ASSERT_EQ(both->Rect(), (SkinRect{0, 0, 50, 50}));
    Canvas grid(60, 60);
    grid.Paint(both.get());
    // Cells of 20 pixels in a box of 50 start at 0, 20 and 40 both ways, with the third cut after
    // 10 pixels.
    for (int y : {0, 20, 40})
        for (int x : {0, 20, 40}) EXPECT_EQ(grid.At(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(grid.At(49, 49), kGreen);
    EXPECT_EQ(grid.At(50, 45), kWhite);
    EXPECT_EQ(grid.At(45, 50), kWhite);
}

TEST_F(PictureTest, AStretchedFrameFillsTheElementWithoutItsNeighbourShowing) {
    ASSERT_TRUE(WriteStrip(SkinFile(L"two.png"), 10, 10, {kRed, kGreen}));
    ElementPtr e = Make(L"<pic image='two.png' imagenum='2' animate='1' x='0' y='0' width='1' height='1'"
                        L" horizontal='stretch' vertical='stretch'/>",
                        40, 40);
    ASSERT_EQ(e->Rect(), (SkinRect{0, 0, 40, 40}));
    Canvas canvas(40, 40);
    canvas.Paint(e.get());
    // With a tolerance of only 4, a column in which scaling mixed in the green neighbour would
    // drop out of the 1600 expected pixels.
    EXPECT_EQ(canvas.CountNear(SkinRect{0, 0, 40, 40}, kRed, 4), 40 * 40) << "frame 0 all over";
    // No delaytime is given, so a single tick is enough to reach frame 1.
    e->Tick();
    canvas.Paint(e.get());
    EXPECT_EQ(canvas.CountNear(SkinRect{0, 0, 40, 40}, kGreen, 4), 40 * 40) << "frame 1 all over";
}

TEST_F(PictureTest, OnlyAPictureThatIsNotStaticTakesTheMouse) {
    ASSERT_TRUE(WriteStrip(SkinFile(L"still.png"), 10, 10, {kRed}));
    ElementPtr still = Make(L"<pic image='still.png' x='0' y='0'/>");
    ElementPtr live = Make(L"<pic image='still.png' x='0' y='0' static='0'/>");
    EXPECT_FALSE(still->HitTest(5, 5));
    EXPECT_TRUE(live->HitTest(5, 5));
    // The picture takes its image's width of 10, so it covers x from 0 to 9, and 10 is the first
    // pixel outside.
    EXPECT_FALSE(live->HitTest(10, 5));
    live->SetState(kSkinStateHide);
    EXPECT_FALSE(live->HitTest(5, 5));
}

TEST_F(PictureTest, APictureWithoutItsImageDrawsOnlyItsChildren) {
    // No image of this name is written by the test. Make also expects Parse to return 1, so a
    // missing image must not count as a parse failure.
    ElementPtr e = Make(L"<pic image='missing.png' x='0' y='0' width='40' height='40'>"
                        L"<block x='10' y='10' width='5' height='5' bgcolor='FF0000FF'/></pic>");
    Canvas canvas(40, 40);
    canvas.Paint(e.get());
    // The bounds must equal the child's rectangle exactly; a mark left by the 40 by 40 picture
    // outside the child would widen them.
    EXPECT_EQ(canvas.InkBounds(), (SkinRect{10, 10, 5, 5}));
}

}  // namespace
