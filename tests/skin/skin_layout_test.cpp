// The layout rule, driven from skin attributes: fractions and pixels,
// margins, alignment, stretching, and the layout cache.
#include "skin/skin_layout.h"
#include "tests/skin/skin_test_support.h"

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

class SkinLayout : public SkinTest {
protected:
    // A "block" parsed from the attributes and laid out in W x H.
    SkinRect LayOut(const std::wstring& attributes, int W, int H) {
        CXmlNode node = ParseNode(L"<block " + attributes + L"/>");
        std::unique_ptr<CSkinCtrl, SkinDeleter> e(TestBlock::Make());
        e->Parse(node, nullptr);
        e->Layout(W, H);
        return e->Rect();
    }
};

TEST_F(SkinLayout, AttributesPlaceTheElementInItsParent) {
    struct Case {
        const wchar_t* attributes;
        int W, H;
        SkinRect expected;  // left, top, width, height
    } cases[] = {
        // No size means the full parent; fractions of the parent below 1.
        {L"", 200, 100, {0, 0, 200, 100}},
        {L"x='0.5' y='0.25' width='0.25' height='0.5'", 200, 100, {100, 25, 50, 50}},
        // A position of exactly 1 is a pixel, a size of exactly 1 the full size.
        {L"x='1' y='1' width='1' height='1'", 200, 100, {1, 1, 200, 100}},
        {L"x='10' y='5' width='30' height='20'", 200, 100, {10, 5, 30, 20}},
        // A negative pixel width leaves that margin on the right.
        {L"x='5' width='-10'", 200, 100, {5, 0, 185, 100}},
        {L"y='5' height='-10'", 200, 100, {0, 5, 200, 85}},
        // Right and bottom count the position from the far edge.
        {L"horizontal='right' x='10' width='20'", 200, 100, {170, 0, 20, 100}},
        {L"vertical='bottom' y='10' height='20'", 200, 100, {0, 70, 200, 20}},
        {L"horizontal='RIGHT' x='10' width='20'", 200, 100, {170, 0, 20, 100}},
        // Centred, with the position as an offset (halves round toward zero).
        {L"horizontal='center' x='3' width='51'", 200, 100, {77, 0, 51, 100}},
        {L"vertical='center' y='-2' height='31'", 200, 100, {0, 32, 200, 31}},
        // Stretched: a pixel width is a right margin, a fraction the right edge.
        {L"horizontal='stretch' x='10' width='30'", 200, 100, {10, 0, 160, 100}},
        {L"horizontal='stretch' x='10' width='0.5'", 200, 100, {10, 0, 90, 100}},
        {L"vertical='stretch' y='10' height='30'", 200, 100, {0, 10, 200, 60}},
        {L"horizontal='tiled' x='10' width='30'", 200, 100, {10, 0, 160, 100}},
        {L"vertical='tiled' y='0.1' height='0.5'", 200, 100, {0, 10, 200, 40}},
        // Centre-stretched: from the centre outward to a margin from the edge.
        {L"horizontal='center-stretch' x='10' width='20'", 200, 100, {110, 0, 70, 100}},
        {L"horizontal='center-stretch' x='-10' width='20'", 200, 100, {20, 0, 70, 100}},
        // Unknown words mean left and top.
        {L"horizontal='middle' vertical='up' x='4' y='6' width='8' height='9'", 200, 100, {4, 6, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToBytes(c.attributes, CP_UTF8));
        SkinRect r = LayOut(c.attributes, c.W, c.H);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST_F(SkinLayout, ChildrenAreLaidOutInTheirParentsSize) {
    CXmlNode node = ParseNode(
        L"<block x='20' y='10' width='100' height='50'>"
        L"  <block id='c' horizontal='right' x='0' width='0.5'/>"
        L"</block>");
    std::unique_ptr<CSkinCtrl, SkinDeleter> root(TestBlock::Make());
    root->Parse(node, nullptr);
    EXPECT_EQ(root->Layout(400, 300), 1);
    ASSERT_EQ(root->ChildCount(), 1u);
    // Relative to the parent's origin; GetChildRect adds the parent's place.
    EXPECT_EQ(AsSkinCtrl(root->ChildAt(0))->Rect(), (SkinRect{50, 0, 50, 50}));
    SkinRect r;
    ASSERT_TRUE(root->GetChildRect(L"c", r));
    EXPECT_EQ(r, (SkinRect{70, 10, 50, 50}));
}

TEST_F(SkinLayout, SameParentSizeLaysOutOnceUntilRelayout) {
    std::unique_ptr<CSkinCtrl, SkinDeleter> e(TestBlock::Make());
    CXmlNode node = ParseNode(L"<block x='0.5' width='0.5'/>");
    e->Parse(node, nullptr);
    EXPECT_EQ(e->Layout(200, 100), 1);
    EXPECT_EQ(e->Rect().left, 100);

    // A new place does not show while the parent size is the same...
    SkinLayoutSpec layoutRule = e->GetLayoutSpec();
    layoutRule.x = 0.25f;
    e->SetLayoutSpec(layoutRule);
    EXPECT_EQ(e->Layout(200, 100), 0);
    EXPECT_EQ(e->Rect().left, 100);

    // ...until Relayout forgets the cache and lays out at the last size.
    e->Relayout();
    EXPECT_EQ(e->Rect().left, 50);
    EXPECT_EQ(e->Rect().width, 100);
    EXPECT_EQ(e->Layout(300, 100), 1);
    EXPECT_EQ(e->Rect().left, 75);
}

}  // namespace
