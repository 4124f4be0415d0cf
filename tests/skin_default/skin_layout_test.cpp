// The default skin laid out by the toolkit's layout rule, from the smallest
// player (320 × 180) to full HD: the play area and the control bar share the
// player, every control keeps inside its window and clear of the others,
// and the texts that need room give way on narrow bars instead of covering
// the buttons.
#include "tests/skin_default/default_skin.h"

#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "skin/skin_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace vexo {
// Found by argument lookup when a failure prints a rectangle.
static std::ostream& operator<<(std::ostream& out, const SkinRect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << ")";
}
}  // namespace vexo

using namespace vexo;
using vexo::test::ChildElements;
using vexo::test::DefaultSkin;
using vexo::test::DefaultSkinSource;

namespace {

struct Laid {
    std::wstring tag;
    std::wstring window;  // enclosing window id
    SkinRect rect;        // relative to that window
};

struct PlayerSize {
    int width;
    int height;
};

std::ostream& operator<<(std::ostream& out, const PlayerSize& s) { return out << s.width << "x" << s.height; }


bool Overlap(const SkinRect& a, const SkinRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool Inside(const SkinRect& inner, int width, int height) {
    return inner.left >= 0 && inner.top >= 0 && inner.left + inner.width <= width &&
           inner.top + inner.height <= height;
}

// Lays out a view the way the elements read their layout attributes: a
// missing size is the parent's, except for a picture, which takes its
// image's size unless it is stretched or tiled that way.
class Layout {
public:
    explicit Layout(DefaultSkin& skin) : skin_(skin) {}

    std::map<std::wstring, Laid> Of(const std::wstring& view, int width, int height) {
        laid_.clear();
        CXmlNode node = skin_.View(view);
        Children(node, L"", 0, 0, width, height);
        return laid_;
    }

private:
    void Children(CXmlNode& parent, const std::wstring& window, int originX, int originY, int width, int height) {
        for (CXmlNode& child : ChildElements(parent)) {
            const std::wstring tag = child.GetTagName(), id = child.GetAttribute(L"id");
            SkinRect r = ComputeLayout(SpecOf(child, tag), width, height);
            r.left += originX;
            r.top += originY;
            if (!id.empty()) laid_[id] = {tag, window, r};
            if (tag == L"subview")
                Children(child, id, 0, 0, r.width, r.height);  // a window's children are in its own coordinates
            else if (tag == L"volumectrls")
                Children(child, window, originX, originY, width, height);  // members placed as its siblings
            else
                Children(child, window, r.left, r.top, r.width, r.height);
        }
    }

    SkinLayoutSpec SpecOf(CXmlNode& node, const std::wstring& tag) {
        SkinLayoutSpec layoutRule;
        layoutRule.x = static_cast<float>(node.GetAttributeFloat(L"x", 0));
        layoutRule.y = static_cast<float>(node.GetAttributeFloat(L"y", 0));
        layoutRule.width = static_cast<float>(node.GetAttributeFloat(L"width", 0));
        layoutRule.height = static_cast<float>(node.GetAttributeFloat(L"height", 0));
        layoutRule.alignment = HorizontalAlignmentOf(node.GetAttribute(L"horizontal")) |
                         VerticalAlignmentOf(node.GetAttribute(L"vertical"));
        if (tag != L"pic") {
            if (std::fabs(layoutRule.width) < 0.000001f) layoutRule.width = 1.0f;
            if (std::fabs(layoutRule.height) < 0.000001f) layoutRule.height = 1.0f;
            return layoutRule;
        }
        ImageSize size;
        Gdiplus::GpImage* image = nullptr;
        std::wstring path = DefaultSkinSource() + L"\\" + node.GetAttribute(L"image");
        if (gp::GdipLoadImageFromFile(path.c_str(), &image) == Ok) {
            GdipImage owned(image);
            size = GetImageSize(image);
        }
        if (layoutRule.width == 0)
            layoutRule.width = (layoutRule.alignment & (kAlignHStretch | kAlignHTiled)) ? 1.0f : static_cast<float>(size.width);
        if (layoutRule.height == 0)
            layoutRule.height = (layoutRule.alignment & (kAlignVStretch | kAlignVTiled)) ? 1.0f : static_cast<float>(size.height);
        return layoutRule;
    }

    DefaultSkin& skin_;
    std::map<std::wstring, Laid> laid_;
};

// Controls of the control bar that must never share pixels, except with the
// partner that takes the same place while it is hidden.
const std::map<std::wstring, std::wstring> kBarControls = {
    {L"play", L"pause"},       {L"pause", L"play"},   {L"mute", L"unmute"},
    {L"unmute", L"mute"},      {L"volume", L""},      {L"timetxt_b", L""},
    {L"textad", L""},          {L"redytxt", L""},     {L"fullscreen", L"exitfullscreen"},
    {L"exitfullscreen", L"fullscreen"}};

// The texts that take whatever room is left and drop out when there is none.
const std::set<std::wstring> kGiveWay = {L"textad", L"redytxt"};

// Widest ready text ("播放中 1023 KB/S" at 9 points), drawn right-aligned.
constexpr int kReadyTextWidth = 110;

class SkinLayout : public ::testing::TestWithParam<PlayerSize> {
protected:
    void SetUp() override {
        ASSERT_TRUE(gdiplus.Start());
        ASSERT_TRUE(skin.Load()) << "cannot read the default skin";
        laid = Layout(skin).Of(L"", GetParam().width, GetParam().height);
    }
    const Laid& At(const std::wstring& id) {
        static const Laid none{};
        auto it = laid.find(id);
        EXPECT_NE(it, laid.end()) << "id '" << id << "'";
        return it == laid.end() ? none : it->second;
    }

    GdiplusSession gdiplus;
    DefaultSkin skin;
    std::map<std::wstring, Laid> laid;
};

}  // namespace

TEST_P(SkinLayout, PlayAreaAndControlBarShareThePlayer) {
    const int w = GetParam().width, h = GetParam().height;
    const SkinRect insert = At(L"insertwnd").rect, play = At(L"playWnd").rect, bar = At(L"controlbar").rect;
    EXPECT_EQ(insert, (SkinRect{0, 0, w, h}));
    EXPECT_EQ(play.left, 0);
    EXPECT_EQ(play.top, 0);
    EXPECT_EQ(play.width, w);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.width, w);
    EXPECT_EQ(play.height + bar.height, h) << "play " << play << ", bar " << bar;
    EXPECT_EQ(bar.top, play.height);
    EXPECT_EQ(At(L"videownd").rect, (SkinRect{0, 0, play.width, play.height}));
    // The seek bar runs along the whole top edge of the bar.
    const SkinRect seek = At(L"mediaPos").rect;
    EXPECT_EQ(seek.left, 0);
    EXPECT_EQ(seek.top, 0);
    EXPECT_EQ(seek.width, w);
}

TEST_P(SkinLayout, BarControlsKeepInsideTheBarAndClearOfEachOther) {
    const SkinRect bar = At(L"controlbar").rect;
    std::map<std::wstring, SkinRect> shown;
    for (const auto& [id, partner] : kBarControls) {
        const Laid& e = At(id);
        EXPECT_EQ(e.window, L"controlbar") << id;
        if (kGiveWay.count(id) && e.rect.width <= 0) continue;  // left out on this bar
        EXPECT_GT(e.rect.width, 0) << id;
        EXPECT_TRUE(Inside(e.rect, bar.width, bar.height)) << id << " " << e.rect;
        shown[id] = e.rect;
    }
    for (const auto& [a, ra] : shown) {
        for (const auto& [b, rb] : shown) {
            if (a >= b || kBarControls.at(a) == b) continue;
            // The ready text is drawn at the right end of its box, beyond
            // where the ad's box ends; their boxes may share the middle.
            if (a == L"redytxt" && b == L"textad") {
                EXPECT_LE(rb.left + rb.width, ra.left + ra.width - kReadyTextWidth);
                continue;
            }
            EXPECT_FALSE(Overlap(ra, rb)) << a << " " << ra << " and " << b << " " << rb;
        }
    }
    // Partners take exactly the same place.
    for (const auto& [id, partner] : kBarControls)
        if (!partner.empty()) {
            EXPECT_EQ(At(id).rect, At(partner).rect) << id;
        }
}

TEST_P(SkinLayout, ControlsTheUserNeedsAreOnEveryBar) {
    for (const wchar_t* id : {L"play", L"mute", L"timetxt_b", L"fullscreen"}) EXPECT_GT(At(id).rect.width, 0) << id;
    // The time reads in full: "00:00:00 / 00:00:00" at 9 points is about
    // 110 pixels.
    EXPECT_GE(At(L"timetxt_b").rect.width, 120);
    // On a bar of 640 pixels or more the text ad has room for a few words.
    if (GetParam().width >= 640) {
        EXPECT_GE(At(L"textad").rect.width, 160);
    }
}

TEST_P(SkinLayout, PlayAreaWindowsKeepInsideThePlayArea) {
    const SkinRect play = At(L"playWnd").rect;
    for (const wchar_t* id : {L"noteBar", L"fbar1", L"closeAdWnd", L"privateTip"}) {
        const Laid& e = At(id);
        EXPECT_EQ(e.window, L"playWnd") << id;
        EXPECT_TRUE(Inside(e.rect, play.width, play.height)) << id << " " << e.rect;
    }
    // The credits box stands above the bar, inside the player.
    const SkinRect skip = At(L"SkipWnd").rect, bar = At(L"controlbar").rect;
    EXPECT_TRUE(Inside(skip, GetParam().width, GetParam().height)) << skip;
    EXPECT_LE(skip.top + skip.height, bar.top);
}

TEST_P(SkinLayout, WindowContentsKeepInsideTheirWindows) {
    for (const wchar_t* window : {L"fbar1", L"noteBar", L"closeAdWnd", L"privateTip", L"SkipWnd"}) {
        const SkinRect frame = At(window).rect;
        for (const auto& [id, e] : laid) {
            if (e.window != window || e.rect.width <= 0) continue;
            EXPECT_TRUE(Inside(e.rect, frame.width, frame.height)) << window << ": " << id << " " << e.rect;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SkinLayout,
                         ::testing::Values(PlayerSize{320, 180}, PlayerSize{480, 270}, PlayerSize{640, 360},
                                           PlayerSize{1280, 720}, PlayerSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<PlayerSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The 3D panel's view at its fixed size: every control inside the box under
// the pointer, none covering another (the two parallax sliders take turns
// in one place).
TEST(SkinPanelLayout, ControlsKeepInsideTheBoxAndClearOfEachOther) {
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Start());
    DefaultSkin skin;
    ASSERT_TRUE(skin.Load());
    constexpr int kWidth = 348, kHeight = 210, kBoxTop = 6;
    const std::map<std::wstring, Laid> laid = Layout(skin).Of(L"2t3dWnd", kWidth, kHeight);
    EXPECT_GT(laid.size(), 20u);
    for (const auto& [id, e] : laid) {
        SkinRect r = e.rect;
        EXPECT_GT(r.width, 0) << id;
        EXPECT_TRUE(r.top >= kBoxTop && Inside(r, kWidth, kHeight)) << id << " " << r;
        // A check box's hit area reaches over its label: give it two
        // characters of 9-point text beside the box.
        if (e.tag == L"check_btn") r.width += 4 + 2 * 12;
        for (const auto& [other, o] : laid) {
            if (id >= other || (id == L"2t3d_lider" && other == L"2t3d_lider1")) continue;
            SkinRect q = o.rect;
            if (o.tag == L"check_btn") q.width += 4 + 2 * 12;
            EXPECT_FALSE(Overlap(r, q)) << id << " " << r << " and " << other << " " << q;
        }
    }
}
