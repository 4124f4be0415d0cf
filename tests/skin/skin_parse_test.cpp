// Parse of the common attributes, images, the factory's building and
// re-building of children, Unload, and look-up in the tree.
#include "skin/skin_cursor.h"
#include "skin/skin_factory.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "tests/skin/skin_test_support.h"

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

using ElementPtr = std::unique_ptr<CSkinCtrl, SkinDeleter>;

// Every element a test parses is held in an ElementPtr, whose deleter calls Unload and then
// Destroy, so a test that ends early still frees its tree.
class SkinParse : public SkinTest {
protected:
    // Builds the root straight from make, not through the factory, so the tag in the XML does not
    // choose the root's class; only its descendants go by their tags. The node stays usable after
    // this returns because the fixture keeps its document. A failed parse is reported with EXPECT,
    // since ASSERT cannot be used in a function that returns a value, and the element is handed
    // back all the same.
    ElementPtr Parsed(const std::wstring& xml, IVexoCallBack* owner = nullptr, SkinElementMaker make = &TestBlock::Make) {
        CXmlNode node = ParseNode(xml);
        ElementPtr e(make());
        e->SetOwner(owner);
        EXPECT_EQ(e->Parse(node, owner), 1);
        return e;
    }
};

TEST_F(SkinParse, CommonAttributesAndTheirDefaults) {
    ElementPtr plain = Parsed(L"<block/>");
    EXPECT_EQ(plain->Id(), L"");
    EXPECT_EQ(plain->BackgroundColour(), 0u) << "bgcolor reads 0 when missing";
    EXPECT_EQ(plain->CursorIndex(), kSkinCursorArrow);
    // The rectangle holds left, top, width and height. The defaults amount to edges at -65550 and
    // 65550 on both axes, which gives 65550 + 65550 = 131100 for each extent.
    EXPECT_EQ(plain->ShowArea(), (SkinRect{-65550, -65550, 131100, 131100}));
    SkinLayoutSpec layoutRule = plain->GetLayoutSpec();
    EXPECT_EQ(layoutRule.alignment, 0u);
    EXPECT_FLOAT_EQ(layoutRule.width, 1.0f);
    EXPECT_FLOAT_EQ(layoutRule.height, 1.0f);
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_TRUE(plain->IsEnabled());

    ElementPtr full = Parsed(
        L"<block id='play' bgcolor='80FF0000' cursor='HAND' CanShowRc_left='-5' CanShowRc_top='2'"
        L" CanShowRc_right='300' CanShowRc_bottom='40' horizontal='Center' vertical='BOTTOM'"
        L" x='1.5' y='-2' width='0.0000001' height='-0.5'/>");
    EXPECT_EQ(full->Id(), L"play");
    EXPECT_EQ(full->BackgroundColour(), 0x80FF0000u);
    EXPECT_EQ(full->CursorIndex(), kSkinCursorHand);
    // The attributes give edges but the result holds extents: 300 - (-5) = 305 wide and 40 - 2 =
    // 38 high.
    EXPECT_EQ(full->ShowArea(), (SkinRect{-5, 2, 305, 38}));
    layoutRule = full->GetLayoutSpec();
    EXPECT_EQ(layoutRule.alignment, kAlignHCenter | kAlignBottom);
    EXPECT_FLOAT_EQ(layoutRule.x, 1.5f);
    EXPECT_FLOAT_EQ(layoutRule.y, -2.0f);
    EXPECT_FLOAT_EQ(layoutRule.width, 1.0f) << "a size too small to count is the full size";
    // A negative size is kept as written; only a value close to zero, such as the width above,
    // falls back to 1.
    EXPECT_FLOAT_EQ(layoutRule.height, -0.5f);
}

TEST_F(SkinParse, AlignmentWords) {
    // The expected bits are those of both axes combined. Words match whatever their case, and a
    // word that means nothing on its axis adds no bits, just like left, top or an empty attribute.
    struct Case {
        const wchar_t* horizontal;
        const wchar_t* vertical;
        uint32_t bits;
    } cases[] = {
        {L"center", L"center", kAlignHCenter | kAlignVCenter},
        {L"Center-Stretch", L"", kAlignHCenterStretch},
        {L"right", L"bottom", kAlignRight | kAlignBottom},
        {L"stretch", L"stretch", kAlignHStretch | kAlignVStretch},
        {L"TILED", L"tiled", kAlignHTiled | kAlignVTiled},
        {L"left", L"top", 0},
        {L"bottom", L"right", 0},  // each word belongs to its own axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(std::wstring(c.horizontal) + L"/" + c.vertical, CP_UTF8));
        ElementPtr e = Parsed(std::wstring(L"<block horizontal='") + c.horizontal + L"' vertical='" + c.vertical + L"'/>");
        EXPECT_EQ(e->GetLayoutSpec().alignment, c.bits);
    }
}

TEST_F(SkinParse, ImagesAreLoadedFromTheSkinDirectoryAsArgbCopies) {
    SkinFolder folder;
    // The location has to be set before the parse, because image names in the XML are resolved
    // against it. It takes the installation folder, while the images themselves lie in
    // Skins\Common below it.
    SetSkinLocation(folder.installDir());
    ASSERT_TRUE(folder.WriteImage(L"red.png", 12, 7, 0xFFFF0000));

    ElementPtr e = Parsed(L"<block image='red.png'/>");
    ASSERT_NE(e->MainImage(), nullptr);
    ImageSize size = GetImageSize(e->MainImage());
    EXPECT_EQ(size.width, 12u);
    EXPECT_EQ(size.height, 7u);
    Gdiplus::PixelFormat format = 0;
    gp::GdipGetImagePixelFormat(e->MainImage(), &format);
    EXPECT_EQ(format, PixelFormat32bppARGB);
    EXPECT_EQ(PixelOf(e->MainImage(), 5, 3), 0xFFFF0000u);
    // The file is not held open by the element.
    EXPECT_TRUE(::DeleteFileW((folder.SkinDir() + L"red.png").c_str()));

    // A file that is not there does not fail the parse: Parsed still expects 1, and only the image
    // stays null.
    ElementPtr missing = Parsed(L"<block image='nothing.png'/>");
    EXPECT_EQ(missing->MainImage(), nullptr);
}

TEST_F(SkinParse, APictureWithoutASizeTakesItsImagesSize) {
    SkinFolder folder;
    SetSkinLocation(folder.installDir());
    ASSERT_TRUE(folder.WriteImage(L"logo.png", 40, 16, 0xFF00FF00));
    // Each axis is settled by itself. With a 40 x 16 image, width='0.5' is kept while the missing
    // height becomes 16, and an axis that is stretched or tiled stays at 1 instead of taking the
    // pixel size.
    struct Case {
        const wchar_t* xml;
        float width, height;
    } cases[] = {
        {L"<pic image='logo.png'/>", 40, 16},
        {L"<pic image='logo.png' horizontal='stretch' vertical='tiled'/>", 1, 1},
        {L"<pic image='logo.png' width='0.5'/>", 0.5f, 16},
        {L"<pic/>", 0, 0},  // no image: nothing to take the size from
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.xml, CP_UTF8));
        // The picture class is needed here: a plain block without a size gets 1 x 1, as the test
        // of the defaults shows.
        ElementPtr e = Parsed(c.xml, nullptr, &TestPicture::Make);
        EXPECT_FLOAT_EQ(e->GetLayoutSpec().width, c.width);
        EXPECT_FLOAT_EQ(e->GetLayoutSpec().height, c.height);
    }
}

TEST_F(SkinParse, NumberedImagesAreOfferedOnlyByProgressAndVolumeTags) {
    SkinFolder folder;
    SetSkinLocation(folder.installDir());
    ASSERT_TRUE(folder.WriteImage(L"a.png", 3, 3, 0xFF0000FF));
    ASSERT_TRUE(folder.WriteImage(L"b.png", 5, 2, 0xFF00FF00));
    RegisterSkinElement(L"progressbar", &TestBlock::Make);
    RegisterSkinElement(L"volumebtn", &TestBlock::Make);
    for (const wchar_t* tag : {L"progressbar", L"volumebtn"}) {
        SCOPED_TRACE(ToBytes(tag, CP_UTF8));
        // Both tags are built as a TestBlock, as is the plain block further down, so the different
        // outcome comes from the tag name in the node. The count of 3 covers image0 to image2.
        ElementPtr e = Parsed(std::wstring(L"<") + tag + L" imagenum='3' image0='a.png' image1='missing.png' image2='b.png'/>");
        auto& commands = static_cast<TestBlock*>(e.get())->commands;
        // Stops the test before the indexing below if an entry is missing.
        ASSERT_EQ(commands.size(), 2u) << "only images that loaded are offered";
        EXPECT_EQ(commands[0].first, folder.SkinDir() + L"a.png");
        EXPECT_EQ(commands[0].second, 0);
        EXPECT_EQ(commands[1].first, folder.SkinDir() + L"b.png");
        // The number offered is the one in the attribute name, not a running count: the missing
        // image1 leaves a gap, so b.png is the second entry but carries 2.
        EXPECT_EQ(commands[1].second, 2);
        EXPECT_EQ(GetImageSize(e->MainImage()).width, 5u) << "the main image is the last that loaded";
    }
    ElementPtr other = Parsed(L"<block imagenum='1' image0='a.png'/>");
    EXPECT_TRUE(static_cast<TestBlock*>(other.get())->commands.empty());
    EXPECT_EQ(other->MainImage(), nullptr);
    // TearDown withdraws only the tags that SetUp registered, so these two have to be removed here
    // or later tests would still find them.
    RegisterSkinElement(L"progressbar", nullptr);
    RegisterSkinElement(L"volumebtn", nullptr);
}

TEST_F(SkinParse, UnknownTagsAndCommentsAreSkippedWithTheirSubtrees) {
    ElementPtr root = Parsed(
        L"<block>"
        L"  <!-- <block id='commented'/> -->"
        L"  <block id='a'/>"
        L"  <unknown id='u'><block id='inside-unknown'/></unknown>"
        L"  <?pi data?>"
        L"  <block id='b'><block id='b1'/></block>"
        L"</block>");
    ASSERT_EQ(root->ChildCount(), 2u);
    EXPECT_EQ(AsSkinCtrl(root->ChildAt(0))->Id(), L"a");
    EXPECT_EQ(AsSkinCtrl(root->ChildAt(1))->Id(), L"b");
    // The inner element uses a registered tag, so finding it would mean that the parser had gone
    // down into the element it skipped.
    EXPECT_EQ(root->FindChild(L"inside-unknown"), nullptr);
    EXPECT_EQ(root->FindChild(L"u"), nullptr);
    EXPECT_NE(root->FindChild(L"b1"), nullptr);
}

TEST_F(SkinParse, ASecondParseUpdatesChildrenByIdAndCreatesNone) {
    // The counter is static and shared by all tests, so only the difference from this starting
    // value means anything.
    const int before = TestBlock::liveCount;
    CXmlNode first = ParseNode(L"<block><block id='a' x='1'/><block id='b' x='2'/></block>");
    ElementPtr root(TestBlock::Make());
    root->Parse(first, nullptr);
    ISkin* a = root->FindChild(L"a");
    ASSERT_NE(a, nullptr);
    // The three are the root, a and b.
    EXPECT_EQ(TestBlock::liveCount - before, 3);

    // Only a and b have a counterpart in the existing tree. The block without an id carries x='4'
    // so that a wrong match would show: the root has no id either, and its x must still be 0
    // afterwards.
    CXmlNode second = ParseNode(
        L"<block><block id='a' x='7'/><block id='new' x='3'/><block x='4'/><block id='b' x='9'/></block>");
    root->Parse(second, nullptr);
    EXPECT_EQ(TestBlock::liveCount - before, 3) << "nothing new is made";
    ASSERT_EQ(root->ChildCount(), 2u);
    // The same pointer at the same index shows that the child was updated in place, not replaced.
    EXPECT_EQ(root->ChildAt(0), a);
    EXPECT_FLOAT_EQ(AsSkinCtrl(a)->GetLayoutSpec().x, 7);
    EXPECT_FLOAT_EQ(AsSkinCtrl(root->ChildAt(1))->GetLayoutSpec().x, 9);
    // An element without an id is never matched, least of all with the root.
    EXPECT_FLOAT_EQ(root->GetLayoutSpec().x, 0);
    EXPECT_EQ(root->FindChild(L"new"), nullptr);
}

TEST_F(SkinParse, UnloadDeletesWhatTheFactoryMadeAndOnlyThat) {
    const int before = TestBlock::liveCount;
    RecordingOwner owner;
    // Declared after the owner and before the root, so that the root is destroyed first, while the
    // child it does not own and the owner that both refer to still exist.
    ElementPtr supplied(TestBlock::Make());
    owner.elements[L"given"] = supplied.get();
    // The owner answers the look-up of 'given' from its elements map and that of 'absent' with 0.
    ElementPtr root = Parsed(
        L"<block><block id='a'><block id='a1'/></block><list id='given'/><list id='absent'/></block>", &owner);
    ASSERT_EQ(root->ChildCount(), 2u) << "an element the owner does not have is left out";
    EXPECT_EQ(root->ChildAt(1), supplied.get());
    EXPECT_EQ(AsSkinCtrl(supplied.get())->GetOwner(), &owner);
    // The four are the supplied element, the root, a and a1.
    EXPECT_EQ(TestBlock::liveCount - before, 4);
    EXPECT_TRUE(root->ChildrenBuilt());

    // Unloading the root reaches the whole tree: a and a1 are both gone, which takes the count
    // from 4 to 2, while the supplied element is merely detached.
    root->Unload();
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_FALSE(root->ChildrenBuilt());
    EXPECT_EQ(TestBlock::liveCount - before, 2) << "the root and the supplied element remain";
}

TEST_F(SkinParse, AnElementWhoseParseFailsIsDeletedAndLeftOut) {
    const int before = BrokenElement::liveCount;
    ElementPtr root = Parsed(L"<block><broken id='x'/><block id='ok'/></block>");
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(AsSkinCtrl(root->ChildAt(0))->Id(), L"ok");
    // The constructor raises this count and the destructor lowers it, so an equal value means that
    // no broken element was left alive.
    EXPECT_EQ(BrokenElement::liveCount, before);
}

TEST_F(SkinParse, FindChildPrefersItselfThenDepthFirst) {
    ElementPtr root = Parsed(
        L"<block id='same'>"
        L"  <block id='p'><block id='deep'/></block>"
        L"  <block id='deep'/>"
        L"  <block id='same'/>"
        L"</block>");
    EXPECT_EQ(root->FindChild(L"same"), root.get());
    // The root has a direct child 'deep' at index 1, but the search goes through all of p at index
    // 0 first and returns the one nested there.
    EXPECT_EQ(root->FindChild(L"deep"), root->FindChild(L"p")->FindChild(L"deep"));
    EXPECT_NE(root->FindChild(L"deep"), root->ChildAt(1));
    EXPECT_EQ(root->FindChild(L"Same"), nullptr) << "ids are compared exactly";
    SkinRect r;
    EXPECT_FALSE(root->GetChildRect(L"nowhere", r));
}

TEST_F(SkinParse, StateCodesChangeFlagsAndDirtyOnlyOnChange) {
    // One element goes through all the steps, so each row starts from the flags the row before it
    // left, and the order of the rows matters. Hiding also clears hover, which is why the rows
    // after it show hovered as false even once the element is visible again, whereas disabling
    // leaves hover alone.
    struct Step {
        int code;
        bool visible, enabled, hovered, pressed, dirty;
    } steps[] = {
        {kSkinStateHoverOn, true, true, true, false, true},
        {kSkinStateHoverOn, true, true, true, false, false},  // no change, not dirty
        {kSkinStatePressed, true, true, true, true, true},
        {kSkinStateReleased, true, true, true, false, true},
        {kSkinStateDisable, true, false, true, false, true},
        {kSkinStateEnable, true, true, true, false, true},
        {kSkinStateHide, false, true, false, false, false},  // hiding never marks dirty
        {kSkinStateShow, true, true, false, false, true},
        {kSkinStateShow, true, true, false, false, true},    // showing always does
        {kSkinStateHoverOff, true, true, false, false, false},
        {99, true, true, false, false, false},
    };
    ElementPtr e = Parsed(L"<block/>");
    // Clears the mark left from building the element, so the first step reports only its own
    // change.
    e->TakeDirty();
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        e->SetState(s.code);
        EXPECT_EQ(e->IsVisible(), s.visible);
        EXPECT_EQ(e->IsEnabled(), s.enabled);
        EXPECT_EQ(e->IsHovered(), s.hovered);
        EXPECT_EQ(e->IsPressed(), s.pressed);
        // TakeDirty clears the flag as it reads it, so every step must take it or its mark would
        // leak into the next one.
        EXPECT_EQ(e->TakeDirty(), s.dirty);
    }
}

TEST_F(SkinParse, EnableChildrenReachesDirectChildrenOnly) {
    ElementPtr root = Parsed(L"<block><block id='a'><block id='a1'/></block><block id='b'/></block>");
    // Neither the root nor the grandchild a1 is touched; only a and b change.
    root->EnableChildren(false);
    EXPECT_TRUE(root->IsEnabled());
    EXPECT_FALSE(root->FindChild(L"a")->IsEnabled());
    EXPECT_FALSE(root->FindChild(L"b")->IsEnabled());
    EXPECT_TRUE(root->FindChild(L"a1")->IsEnabled());
    root->EnableChildren(true);
    EXPECT_TRUE(root->FindChild(L"a")->IsEnabled());
}

}  // namespace
