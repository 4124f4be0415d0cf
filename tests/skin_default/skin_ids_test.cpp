// The default skin's file: the grammar the loader reads, the views the
// controller and the 3D panel ask for, and every element id the player
// drives, each once, of a kind that takes its commands, where the player
// looks for it.
#include "tests/skin_default/default_skin.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <map>
#include <set>

using namespace vexo;
using vexo::test::ChildElements;
using vexo::test::DefaultSkin;
using vexo::test::SkinElement;

namespace {

const std::set<std::wstring> kButtons = {L"btn", L"text_btn", L"textex_btn", L"step_btn"};
const std::set<std::wstring> kTextButtons = {L"text_btn", L"textex_btn", L"step_btn"};
const std::set<std::wstring> kText = {L"text"};
const std::set<std::wstring> kWindow = {L"subview"};

// Tags the factory turns into elements; anything else is dropped silently,
// with everything inside it.
const std::set<std::wstring> kKnownTags = {
    L"subview", L"container", L"list",      L"videoview",  L"pic",    L"btn",        L"text",
    L"linktext", L"check_btn", L"step_btn", L"volumectrls", L"text_btn", L"textex_btn", L"combox",
    L"slider",  L"playslider", L"volumebtn"};

// Elements that take the mouse: the window routes it only to its direct
// children (the volume group passes it on to its own members).
const std::set<std::wstring> kTakesMouse = {L"btn",    L"text_btn",   L"textex_btn", L"step_btn",
                                            L"check_btn", L"linktext", L"combox",     L"slider",
                                            L"playslider", L"volumebtn", L"volumectrls"};

constexpr const wchar_t* kAnyWindow = L"*";

struct Placement {
    const wchar_t* id;
    const wchar_t* view;    // "" the player, "2t3dWnd" the 3D panel
    const wchar_t* window;  // enclosing window; "" the view itself; kAnyWindow anywhere
    std::set<std::wstring> tags;
};

// Where the player finds each element and which commands it sends it.
const Placement kPlacements[] = {
    {L"insertwnd", L"", L"", kWindow},
    {L"playWnd", L"", L"insertwnd", kWindow},
    {L"controlbar", L"", L"insertwnd", kWindow},
    {L"SkipWnd", L"", L"insertwnd", kWindow},
    {L"videownd", L"", L"playWnd", kWindow},
    {L"noteBar", L"", L"playWnd", kWindow},
    {L"fbar1", L"", L"playWnd", kWindow},
    {L"closeAdWnd", L"", L"playWnd", kWindow},
    {L"privateTip", L"", kAnyWindow, kWindow},
    {L"notetxt", L"", L"noteBar", kText},
    {L"closeAd", L"", L"closeAdWnd", kButtons},
    {L"play", L"", L"controlbar", kButtons},
    {L"pause", L"", L"controlbar", kButtons},
    {L"mediaPos", L"", L"controlbar", {L"playslider"}},
    {L"volctrls", L"", L"controlbar", {L"volumectrls"}},
    {L"volume", L"", L"controlbar", {L"volumebtn"}},
    {L"mute", L"", L"controlbar", kButtons},
    {L"unmute", L"", L"controlbar", kButtons},
    {L"timetxt_b", L"", L"controlbar", kText},
    {L"redytxt", L"", kAnyWindow, kText},
    {L"textad", L"", L"controlbar", {L"linktext"}},
    {L"speed_open", L"", L"fbar1", kButtons},
    {L"speed_shut", L"", L"fbar1", kButtons},
    {L"fb_screenshot", L"", kAnyWindow, kButtons},
    {L"fb_enhance", L"", kAnyWindow, kButtons},
    {L"fb_enhance_close", L"", kAnyWindow, kButtons},
    {L"fb_2t3d", L"", kAnyWindow, kButtons},
    {L"pt_movepte", L"", L"privateTip", kTextButtons},
    {L"describe", L"", L"privateTip", kText},
    {L"pt_close", L"", L"privateTip", kButtons},
    {L"skipcheck", L"", L"SkipWnd", {L"check_btn"}},
    {L"note_text", L"", L"SkipWnd", kText},
    {L"notskip_txt", L"", L"SkipWnd", kText},
    {L"skip_text", L"", L"SkipWnd", kText},
    {L"notskipbtn", L"", L"SkipWnd", kButtons},
    {L"skipbtn", L"", L"SkipWnd", kButtons},
    {L"2t3d_format", L"2t3dWnd", L"", kText},
    {L"2t3d_combo", L"2t3dWnd", L"", {L"combox"}},
    {L"2t3d_formattips", L"2t3dWnd", L"", {L"pic", L"text", L"btn"}},
    {L"2t3d_showmode", L"2t3dWnd", L"", kText},
    {L"2t3d_rb", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_rg", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_browb", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_viewangle", L"2t3dWnd", L"", kText},
    {L"2t3d_chlr", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chrl", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chud", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chdu", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_paralax", L"2t3dWnd", L"", kText},
    {L"2t3d_paralaxnear", L"2t3dWnd", L"", kText},
    {L"2t3d_paralaxfar", L"2t3dWnd", L"", kText},
    {L"2t3d_lider", L"2t3dWnd", L"", {L"slider"}},
    {L"2t3d_lider1", L"2t3dWnd", L"", {L"slider"}},
    {L"2t3d_relider", L"2t3dWnd", L"", kButtons},
    {L"2t3d_viewchoose", L"2t3dWnd", L"", kText},
    {L"2t3d_chl", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chr", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chu", L"2t3dWnd", L"", {L"check_btn"}},
    {L"2t3d_chd", L"2t3dWnd", L"", {L"check_btn"}},
    {L"close", L"2t3dWnd", L"", kButtons},
};

// The full-screen pair lives in both bars; the player switches both.
const wchar_t* const kInBothBars[] = {L"fullscreen", L"exitfullscreen"};

class SkinFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(skin.Load()) << "cannot read the default skin"; }
    DefaultSkin skin;
};

bool IsDecimal(const std::wstring& text) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    std::wcstod(text.c_str(), &end);
    return end && *end == 0;
}

}  // namespace

TEST_F(SkinFile, HasTemplateAndViews) {
    CXmlNode templ, views;
    EXPECT_TRUE(skin.Root().SelectSingleNode(L"template", templ));
    EXPECT_TRUE(skin.Root().SelectSingleNode(L"views", views));
}

TEST_F(SkinFile, HasOnePlayerViewAndOnePanelViewBothPlain) {
    std::map<std::wstring, int> views;
    for (CXmlNode& view : skin.Views()) {
        ++views[view.GetAttribute(L"id")];
        // A "subview" view would turn the player's root into a window
        // element and take the view's own layout.
        EXPECT_NE(view.GetTagName(), L"subview") << "view '" << view.GetAttribute(L"id") << "'";
    }
    EXPECT_EQ(views[L""], 1) << "the player's view has no id";
    EXPECT_EQ(views[L"2t3dWnd"], 1);
    for (const auto& [id, count] : views) EXPECT_EQ(count, 1) << "view '" << id << "'";
}

TEST_F(SkinFile, EveryDrivenElementIsThereOnceOfItsKindWhereThePlayerLooks) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << "id '" << p.id << "'");
        const std::vector<const SkinElement*> found = skin.WithId(p.id);
        ASSERT_EQ(found.size(), 1u);
        const SkinElement& e = *found[0];
        EXPECT_EQ(e.view, p.view);
        if (std::wcscmp(p.window, kAnyWindow) != 0) {
            EXPECT_EQ(e.window, p.window);
        }
        EXPECT_TRUE(p.tags.count(e.tag)) << "tag " << e.tag;
    }
}

TEST_F(SkinFile, FullScreenButtonsAreOnceInEachBar) {
    for (const wchar_t* id : kInBothBars) {
        SCOPED_TRACE(testing::Message() << "id '" << id << "'");
        std::multiset<std::wstring> windows;
        for (const SkinElement* e : skin.WithId(id)) {
            windows.insert(e->window);
            EXPECT_TRUE(kButtons.count(e->tag)) << "tag " << e->tag;
        }
        EXPECT_EQ(windows, (std::multiset<std::wstring>{L"controlbar", L"fbar1"}));
    }
}

TEST_F(SkinFile, NoOtherIdIsUsedTwice) {
    std::map<std::wstring, int> uses;
    for (const SkinElement& e : skin.Elements())
        if (!e.id.empty()) ++uses[e.id];
    for (const wchar_t* id : kInBothBars) uses.erase(id);
    for (const auto& [id, count] : uses) EXPECT_EQ(count, 1) << "id '" << id << "'";
}

TEST_F(SkinFile, EveryTagIsOneTheFactoryKnows) {
    for (const SkinElement& e : skin.Elements())
        EXPECT_TRUE(kKnownTags.count(e.tag)) << "<" << e.tag << " id='" << e.id << "'>";
}

TEST_F(SkinFile, ControlsSitDirectlyInTheirWindowOrInTheVolumeGroup) {
    for (const SkinElement& e : skin.Elements()) {
        if (!kTakesMouse.count(e.tag)) continue;
        const bool inWindow = e.parentTag == L"subview" || e.parentTag == L"view";
        const bool inGroup = e.parentTag == L"volumectrls" && e.tag != L"volumectrls";
        EXPECT_TRUE(inWindow || inGroup) << "<" << e.tag << " id='" << e.id << "'> inside <" << e.parentTag << ">";
    }
    for (const SkinElement& e : skin.Elements()) {
        if (e.parentTag == L"volumectrls") {
            EXPECT_TRUE(e.id == L"mute" || e.id == L"unmute" || e.id == L"volume") << e.id;
        }
    }
}

TEST_F(SkinFile, EveryStyleNamesATemplateEntryWithFaceAndSize) {
    CXmlNode templ;
    ASSERT_TRUE(skin.Root().SelectSingleNode(L"template", templ));
    int styled = 0;
    for (const SkinElement& e : skin.Elements()) {
        CXmlNode node = e.node;
        const std::wstring name = node.GetAttribute(L"style");
        if (name.empty()) continue;
        ++styled;
        CXmlNode style;
        ASSERT_TRUE(templ.SelectSingleNode(name, style)) << "style '" << name << "' of '" << e.id << "'";
        // Without them the text is drawn in no face at size 0.
        EXPECT_FALSE(style.GetAttribute(L"face").empty()) << name;
        EXPECT_GT(style.GetAttributeFloat(L"size", 0), 6.0) << name;
    }
    EXPECT_GT(styled, 10);
    for (const SkinElement& e : skin.Elements()) {
        // A text without a style reads its font from itself; this skin keeps
        // every font in the template.
        if (e.tag == L"text" || e.tag == L"linktext" || e.tag == L"check_btn" || e.tag == L"text_btn") {
            CXmlNode node = e.node;
            EXPECT_FALSE(node.GetAttribute(L"style").empty()) << "'" << e.id << "' has no style";
        }
    }
}

TEST_F(SkinFile, ValuesAreWrittenTheWayTheReaderParsesThem) {
    const wchar_t* const numbers[] = {L"x", L"y", L"width", L"height", L"miniH", L"imagenum", L"InitVisible"};
    const wchar_t* const colours[] = {L"bgcolor",       L"color",          L"overcolor",   L"clrBK",
                                      L"clrText",       L"clrNormalFrame", L"clrHoverFrame", L"clrHoverText",
                                      L"clrItemNormal", L"clrItemHover"};
    const std::set<std::wstring> horizontal = {L"center", L"center-stretch", L"right", L"stretch", L"tiled"};
    const std::set<std::wstring> vertical = {L"center", L"bottom", L"stretch", L"tiled"};
    CXmlNode templ;
    ASSERT_TRUE(skin.Root().SelectSingleNode(L"template", templ));
    std::vector<CXmlNode> nodes = ChildElements(templ);
    for (const SkinElement& e : skin.Elements()) nodes.push_back(e.node);
    for (CXmlNode& node : nodes) {
        SCOPED_TRACE(testing::Message() << "<" << node.GetTagName() << " id='" << node.GetAttribute(L"id") << "'>");
        for (const wchar_t* name : numbers) {
            const std::wstring value = node.GetAttribute(name);
            if (!value.empty()) {
                EXPECT_TRUE(IsDecimal(value)) << name << "=" << value;
            }
        }
        // Colours are AARRGGBB: six digits would read as a transparent one.
        for (const wchar_t* name : colours) {
            const std::wstring value = node.GetAttribute(name);
            if (value.empty()) continue;
            EXPECT_EQ(value.size(), 8u) << name << "=" << value;
            for (wchar_t c : value) EXPECT_TRUE(std::iswxdigit(c)) << name << "=" << value;
            EXPECT_NE(node.GetAttributeHex(name, 0) >> 24, 0u) << name << "=" << value;
        }
        // An unknown word silently means left or top.
        const std::wstring h = node.GetAttribute(L"horizontal"), v = node.GetAttribute(L"vertical");
        if (!h.empty()) {
            EXPECT_TRUE(horizontal.count(h)) << "horizontal=" << h;
        }
        if (!v.empty()) {
            EXPECT_TRUE(vertical.count(v)) << "vertical=" << v;
        }
        const std::wstring cursor = node.GetAttribute(L"cursor");
        if (!cursor.empty()) {
            EXPECT_EQ(cursor, L"hand");
        }
    }
}

// The play area's bar ends at its speed-up buttons: the player fits the
// bar's width to them on every mouse move, so the skin starts it fitted.
TEST_F(SkinFile, ToolBarEndsAtItsSpeedUpButtons) {
    std::vector<const SkinElement*> bar = skin.WithId(L"fbar1");
    ASSERT_EQ(bar.size(), 1u);
    CXmlNode barNode = bar[0]->node;
    const double barWidth = barNode.GetAttributeFloat(L"width", 0);
    for (const wchar_t* id : {L"speed_open", L"speed_shut"}) {
        std::vector<const SkinElement*> found = skin.WithId(id);
        ASSERT_EQ(found.size(), 1u) << id;
        CXmlNode node = found[0]->node;
        EXPECT_EQ(node.GetAttributeFloat(L"x", 0) + node.GetAttributeFloat(L"width", 0), barWidth) << id;
    }
    for (CXmlNode& child : ChildElements(barNode)) {
        if (child.GetTagName() == L"pic") continue;  // the tiled background
        EXPECT_LE(child.GetAttributeFloat(L"x", 0) + child.GetAttributeFloat(L"width", 0), barWidth)
            << child.GetAttribute(L"id");
    }
}

// The player puts the tip's description 2 pixels right of its button; the
// skin puts it there already, so it does not jump when the tip opens.
TEST_F(SkinFile, TipDescriptionStartsRightOfItsButton) {
    std::vector<const SkinElement*> button = skin.WithId(L"pt_movepte"), text = skin.WithId(L"describe");
    ASSERT_EQ(button.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    CXmlNode b = button[0]->node, t = text[0]->node;
    EXPECT_EQ(t.GetAttributeFloat(L"x", 0), b.GetAttributeFloat(L"x", 0) + b.GetAttributeFloat(L"width", 0) + 2);
}
