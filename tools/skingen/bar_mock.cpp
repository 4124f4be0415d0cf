/*
 * Paints a sheet that shows the player's skin in several states, one below the other, each under a
 * caption. Scenarios describes the states as changes to a common playing scene. For each one
 * PaintScenario builds the window tree from the skin at its place on the sheet, paints it, and
 * adds the pause ad or the 3D panel on top where asked. Node rectangles are in sheet coordinates,
 * so they also serve as clip areas. A skin that fails to load or build yields an empty bitmap, not
 * a partial sheet.
 */
#include "tools/skingen/bar_mock.h"

#include "tools/skingen/label_text.h"
#include "tools/skingen/mock_paint.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

#include "platform/text.h"

namespace vexo::skingen {

namespace {

constexpr int kMargin = 16, kCaption = 26;
constexpr int kBigGrowth = 12;  // the seek bar's height: what the big bar adds

// Searches depth first, the node itself before its children, and returns the first match. The
// pointer leads into the tree, so it holds only while the tree lives and its child lists are not
// changed.
MockNode* Find(MockNode& node, const std::wstring& id) {
    if (node.id == id) return &node;
    for (MockNode& child : node.children)
        if (MockNode* hit = Find(child, id)) return hit;
    return nullptr;
}

// Children carry absolute positions too, so the whole subtree has to shift along with its parent.
// Sizes stay as they are.
void Move(MockNode& node, int dx, int dy) {
    node.rect.left += dx;
    node.rect.top += dy;
    for (MockNode& child : node.children) Move(child, dx, dy);
}

// What the player shows while a film plays and the mouse is away.
MockScene Playing() {
    MockScene s;
    // Names in this set are not shown. The states below start from this scene, erasing a name to
    // show a window and inserting one to hide it.
    s.hidden = {L"play",     L"exitfullscreen", L"fbar1",      L"noteBar", L"closeAdWnd",
                L"privateTip", L"SkipWnd",     L"unmute",     L"fb_enhance_close", L"speed_shut"};
    s.text = {{L"timetxt_b", L"00:35:07 / 01:40:00"},
              {L"textad", L"\u65b0\u7247\u300a\u5c71\u6d77\u4e4b\u95f4\u300b\u4eca\u665a\u516b\u70b9\u9996\u64ad"},
              {L"redytxt", L"\u64ad\u653e\u4e2d 256 KB/S"},
              {L"notetxt", L"\u97f3\u91cf\uff1a70%"},
              {L"describe", L"\u5df2\u670985%\u7684\u7528\u6237\u5c06\u672c\u7247\u79fb\u5230\u4e86\u79c1\u4eba\u5217\u8868"
                            L"\uff0c\u5f3a\u70c8\u5efa\u8bae\u4f60\u4e5f\u4fdd\u62a4\u3002"},
              {L"pt_movepte", L"\u79fb\u5230\u79c1\u4eba\u5217\u8868"},
              {L"note_text", L"\u672c\u96c6\u7247\u5934\u957f\u5ea6 1\u520630\u79d2"},
              {L"skip_text", L"\u8df3\u8fc7"},
              {L"notskip_txt", L"\u4e0d\u8df3\u8fc7"},
              {L"skipcheck", L"\u7247\u5934\u7247\u5c3e\u4ee5\u540e\u90fd\u8fd9\u6837"}};
    s.checked = {{L"skipcheck", 1}};
    return s;
}

// One state of the player: the scene to paint, extra pixels of size by window id, and whether the
// pause ad or the 3D panel is laid over it.
struct Scenario {
    const wchar_t* caption;
    MockScene scene;
    std::map<std::wstring, int> grow;
    bool pauseAd = false;
    bool panel = false;
};

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> list;
    Scenario idle{L"nothing open yet: the logo on black, the bar ready", Playing(), {}, false, false};
    idle.scene.picture = false;
    idle.scene.seekEnabled = false;
    idle.scene.hidden.insert(L"videownd");  // hidden until something opens
    // Play and pause take each other's place: whichever fits the state is shown and the other
    // hidden. The paused state below makes the same swap.
    idle.scene.hidden.erase(L"play");
    idle.scene.hidden.insert(L"pause");
    idle.scene.text.erase(L"timetxt_b");
    idle.scene.text.erase(L"textad");
    idle.scene.text[L"redytxt"] = L"\u51c6\u5907\u5c31\u7eea";
    idle.scene.seek = idle.scene.loaded = idle.scene.skipStart = 0;
    idle.scene.skipEnd = 1;
    list.push_back(idle);
    list.push_back({L"playing, mouse away: the seek bar is a thin line", Playing(), {}, false, false});

    Scenario hovered{L"mouse over the bar: the bar grows, the seek bar shows its thumb, volume on hover, tool bar and a note",
                     Playing(), {{L"controlbar", kBigGrowth}}, false, false};
    hovered.scene.hidden.erase(L"fbar1");
    hovered.scene.hidden.erase(L"noteBar");
    hovered.scene.bigSeek = true;
    hovered.scene.volumeShown = true;
    hovered.scene.frame = {{L"mute", 1}, {L"fb_2t3d", 1}};
    list.push_back(hovered);

    Scenario paused{L"paused: pause ad with its close button, the private-list tip", Playing(), {}, true, false};
    paused.scene.hidden.erase(L"play");
    paused.scene.hidden.insert(L"pause");
    paused.scene.hidden.erase(L"closeAdWnd");
    paused.scene.hidden.erase(L"privateTip");
    paused.scene.frame = {{L"pt_movepte", 1}};
    list.push_back(paused);

    Scenario panel{L"2D-to-3D panel open from the tool bar; the skip-credits box over the seek bar", Playing(),
                   {{L"controlbar", kBigGrowth}}, false, true};
    panel.scene.hidden.erase(L"fbar1");
    panel.scene.hidden.erase(L"SkipWnd");
    panel.scene.bigSeek = true;
    panel.scene.seekThumbFrame = 1;
    panel.scene.frame = {{L"skipbtn", 1}, {L"fb_2t3d", 2}};
    list.push_back(panel);
    return list;
}

// The 2D-to-3D panel as it opens with "2D to 3D" chosen: red-blue glasses,
// right-left pictures, the view buttons and top-bottom arrangements off.
MockScene PanelScene() {
    // The panel has a scene of its own, because its tree is built and painted apart from the
    // player's.
    MockScene s;
    s.hidden = {L"2t3d_lider1"};
    s.text = {{L"2t3d_format", L"\u8f6c\u6362\u683c\u5f0f:"},   {L"2t3d_showmode", L"\u663e\u793a\u65b9\u5f0f:"},
              {L"2t3d_viewangle", L"\u753b\u9762\u89c6\u89d2:"}, {L"2t3d_paralax", L"\u753b\u9762\u89c6\u5dee:"},
              {L"2t3d_viewchoose", L"\u753b\u9762\u9009\u62e9:"}, {L"2t3d_paralaxnear", L"\u8fd1"},
              {L"2t3d_paralaxfar", L"\u8fdc"},                    {L"2t3d_rb", L"\u7ea2\u84dd"},
              {L"2t3d_rg", L"\u7ea2\u7eff"},                      {L"2t3d_browb", L"\u68d5\u84dd"},
              {L"2t3d_chlr", L"\u5de6\u53f3"},                    {L"2t3d_chrl", L"\u53f3\u5de6"},
              {L"2t3d_chud", L"\u4e0a\u4e0b"},                    {L"2t3d_chdu", L"\u4e0b\u4e0a"},
              {L"2t3d_chl", L"\u5de6"},                           {L"2t3d_chr", L"\u53f3"},
              {L"2t3d_chu", L"\u4e0a"},                           {L"2t3d_chd", L"\u4e0b"}};
    s.checked = {{L"2t3d_rb", 1}, {L"2t3d_chrl", 1}};
    // Frame 3 is what draws a button as unavailable here; the top-bottom and single-view buttons
    // get it.
    s.frame = {{L"2t3d_chud", 3}, {L"2t3d_chdu", 3}, {L"2t3d_chl", 3},
               {L"2t3d_chr", 3},  {L"2t3d_chu", 3},  {L"2t3d_chd", 3}, {L"2t3d_rg", 1}};
    s.sliders = {{L"2t3d_lider", 0.15f}};
    s.comboText = L"2D\u8f6c3D";
    return s;
}

// A page in the middle of the play area where the pause ad would be.
SkinRect PauseAd(Gdiplus::GpGraphics* g, const SkinRect& play) {
    // Centred in the play area: 640 × 480 leaves 160 pixels at the left and 120 above. In a
    // smaller area the offsets turn negative and the caller's clip cuts the ad.
    const SkinRect ad{play.left + (play.width - 320) / 2, play.top + (play.height - 240) / 2, 320, 240};
    FillVerticalGradient(g, static_cast<float>(ad.left), static_cast<float>(ad.top), 320, 240, 0xFFF6F1E7, 0xFFE3D6BE);
    DrawLine(g, L"\u6682\u505c\u5e7f\u544a 320 \u00d7 240", static_cast<float>(ad.left), static_cast<float>(ad.top),
             320, 240, 0xFF8A7A5E, 16, Face::Chinese, Align::Centre);
    return ad;
}

// One scene of the player at (x, y). Child windows never draw outside their
// parents, so everything is clipped to the player and the play area's
// windows to the play area.
bool PaintScenario(Gdiplus::GpGraphics* g, MockSkin& skin, Scenario& scenario, int x, int y, int width, int height,
                   const std::wstring& logo) {
    // A failed return below leaves this clip set; the caller then gives up the whole sheet, so
    // nothing more is drawn through it.
    gp::GdipSetClipRectI(g, x, y, width, height, Gdiplus::CombineModeReplace);
    MockNode root;
    if (!skin.Build(L"", x, y, width, height, scenario.grow, &root)) return false;
    MockNode* play = Find(root, L"playWnd");
    MockNode* closeAd = Find(root, L"closeAdWnd");
    // Both windows are required in every state, even where no ad is shown, so a skin lacking
    // either fails at the first scene.
    if (!play || !closeAd) return false;
    MockScene& scene = scenario.scene;
    if (!scenario.pauseAd) {
        PaintMock(g, skin, root, scene, logo);
    } else {
        // The button is left out of the first pass because the ad is painted after it and the
        // button has to lie on top of the ad.
        scene.hidden.insert(L"closeAdWnd");
        PaintMock(g, skin, root, scene, logo);
        gp::GdipSetClipRectI(g, play->rect.left, play->rect.top, play->rect.width, play->rect.height,
                             Gdiplus::CombineModeReplace);
        const SkinRect ad = PauseAd(g, play->rect);
        // The player lays the close button out inside the ad's rectangle:
        // the same margins, measured from the ad.
        const SkinRect& c = closeAd->rect;
        // Say the play area spans x 100 to 900 and the button 870 to 890, so the right gap is 10.
        // The ad spans 340 to 660, the button's new left edge is 660 - 10 - 20 = 630, and the
        // shift is -240.
        const int rightGap = play->rect.left + play->rect.width - (c.left + c.width);
        const int topGap = c.top - play->rect.top;
        // c refers to the rectangle being moved, but both distances are worked out before Move
        // changes it.
        Move(*closeAd, ad.left + ad.width - rightGap - c.width - c.left, ad.top + topGap - c.top);
        scene.hidden.erase(L"closeAdWnd");
        // An empty node holding a copy of the moved button makes the second pass paint that button
        // alone, not the whole player over the ad.
        MockNode only;
        only.children.push_back(*closeAd);
        PaintMock(g, skin, only, scene, logo);
    }
    if (scenario.panel) {
        // The player opens the panel at (3, 28) of the play area.
        gp::GdipSetClipRectI(g, play->rect.left, play->rect.top, play->rect.width, play->rect.height,
                             Gdiplus::CombineModeReplace);
        MockNode panel;
        // The size matches the panel background of 348 × 210. Where the play area is smaller, the
        // clip cuts the panel as a parent window would.
        if (!skin.Build(L"2t3dWnd", play->rect.left + 3, play->rect.top + 28, 348, 210, {}, &panel)) return false;
        MockScene panelScene = PanelScene();
        PaintMock(g, skin, panel, panelScene, logo);
    }
    // The next caption lies outside this player's rectangle and would be cut away if the clip
    // stayed.
    gp::GdipResetClip(g);
    return true;
}

}  // namespace

GdipBitmap MakeBarMock(const std::wstring& skinDir, int width, int height) {
    MockSkin skin;
    if (!skin.Load(skinDir)) return GdipBitmap();
    const std::wstring logo = skinDir + L"\\logo.png";
    std::vector<Scenario> scenarios = Scenarios();
    // One margin on top, then caption, player and margin for each state. With five states and a
    // height of 400 that is 16 + 5 * (26 + 400 + 16) = 2226.
    const int sheetHeight = kMargin + static_cast<int>(scenarios.size()) * (kCaption + height + kMargin);
    GdipBitmap sheet = NewBitmap(width + 2 * kMargin, sheetHeight);
    GdipGraphics g = GraphicsFor(sheet.get());
    if (!g) return GdipBitmap();
    FillRect(g.get(), 0, 0, static_cast<float>(width + 2 * kMargin), static_cast<float>(sheetHeight), 0xFF202329);
    int y = kMargin;
    // Taken by reference and not const, because painting the pause ad changes the scene's hidden
    // set.
    for (Scenario& scenario : scenarios) {
        // The caption's box is 6 pixels lower than its row, which leaves a gap above the player.
        DrawLine(g.get(), FormatW(L"%d \u00d7 %d \u2014 %ls", width, height, scenario.caption), kMargin,
                 static_cast<float>(y), static_cast<float>(width), kCaption - 6.0f, kTextMuted, 13, Face::Latin);
        y += kCaption;
        if (!PaintScenario(g.get(), skin, scenario, kMargin, y, width, height, logo)) return GdipBitmap();
        // At a height of 400 the first player starts at 42 and the next caption at 42 + 400 + 16 =
        // 458.
        y += height + kMargin;
    }
    return sheet;
}

}  // namespace vexo::skingen
