/*
 * Paints a mock tree whose nodes already carry absolute pixel rectangles. PaintMock sets up a
 * Painter and starts with the root's children; Node then picks the drawing routine by tag.
 * Windows, pictures, buttons and unknown tags draw their children after themselves, so children
 * lie on top, while the other controls draw no children. Images and styles come from the MockSkin,
 * and texts, states and positions are looked up in the scene by node id.
 */
#include "tools/skingen/mock_paint.h"

#include "tools/skingen/label_text.h"
#include "tools/skingen/png_file.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace vexo::skingen {

namespace {

// Holds references and a borrowed graphics pointer, so it must not outlive the PaintMock call that
// creates it.
struct Painter {
    Gdiplus::GpGraphics* g;
    MockSkin& skin;
    const MockScene& scene;
    const std::wstring& logoPath;

    void Node(MockNode& node);
    void Children(MockNode& node) {
        for (MockNode& child : node.children) Node(child);
    }
    void Window(MockNode& node);
    void Picture(MockNode& node);
    void Button(MockNode& node);
    void Check(MockNode& node);
    void Text(MockNode& node, CXmlNode& style, const SkinRect& box, const std::wstring& text, bool dim = false);
    void SeekBar(MockNode& node);
    void VolumeBar(MockNode& node);
    void Slider(MockNode& node);
    void Combo(MockNode& node);
    void FakePicture(const SkinRect& r);
    void Logo(const SkinRect& r);

    // An id the scene does not mention gives an empty string, which Text skips.
    std::wstring TextOf(const std::wstring& id) const {
        auto it = scene.text.find(id);
        return it == scene.text.end() ? std::wstring() : it->second;
    }
    // An id the scene does not mention counts as frame 0, the normal state, so a scene lists only
    // the controls that differ.
    int FrameOf(const std::wstring& id) const {
        auto it = scene.frame.find(id);
        return it == scene.frame.end() ? 0 : it->second;
    }
    // The bitmap belongs to the skin's cache; callers must not free it. It may be null, so each
    // caller tests it before measuring frames.
    Gdiplus::GpBitmap* ImageAttr(MockNode& node, const wchar_t* name) {
        return skin.Image(node.xml.GetAttribute(name));
    }
    // Copies the source rectangle (sx, sy, sw, sh) onto the target (x, y, w, h), stretching as
    // needed. A null image or an empty rectangle on either side draws nothing, which lets callers
    // pass computed sizes that may come out as zero or less.
    void Draw(Gdiplus::GpBitmap* image, int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
        if (!image || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
        // Nearest-neighbour sampling keeps stretched pixels hard-edged, and the half-pixel offset
        // aligns samples with pixel centres, so edges do not shift. Both are set on each call
        // because SeekBar and Logo switch the interpolation mode on the same graphics.
        gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
        gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
        gp::GdipDrawImageRectRectI(g, image, x, y, w, h, sx, sy, sw, sh, Gdiplus::UnitPixel, nullptr, nullptr,
                                   nullptr);
    }
};

int Width(Gdiplus::GpBitmap* image) { return static_cast<int>(GetImageSize(image).width); }
int Height(Gdiplus::GpBitmap* image) { return static_cast<int>(GetImageSize(image).height); }

void Painter::Node(MockNode& node) {
    // Hiding a node also hides everything below it, since its children are reached only from here.
    // Nodes without an id cannot be hidden.
    if (!node.id.empty() && scene.hidden.count(node.id)) return;
    const std::wstring& t = node.tag;
    if (t == L"subview") return Window(node);
    if (t == L"pic") return Picture(node);
    if (t == L"btn" || t == L"text_btn") return Button(node);
    if (t == L"check_btn") return Check(node);
    if (t == L"text" || t == L"linktext") {
        CXmlNode style = skin.Style(node.xml.GetAttribute(L"style"));
        return Text(node, style, node.rect, TextOf(node.id));
    }
    if (t == L"playslider") return SeekBar(node);
    if (t == L"volumebtn") return VolumeBar(node);
    if (t == L"slider") return Slider(node);
    if (t == L"combox") return Combo(node);
    Children(node);  // volumectrls and anything else
}

void Painter::Window(MockNode& node) {
    CXmlNode& xml = node.xml;
    FillRect(g, static_cast<float>(node.rect.left), static_cast<float>(node.rect.top),
             static_cast<float>(node.rect.width), static_cast<float>(node.rect.height),
             xml.GetAttributeHex(L"bgcolor", 0xFF121212) | 0xFF000000u);
    // The two conditions on the scene's picture flag exclude each other: the play window shows the
    // logo only when no picture plays, and the video window is filled only when one does.
    if (node.id == L"playWnd" && !scene.picture) Logo(node.rect);
    if (node.id == L"videownd" && scene.picture) FakePicture(node.rect);
    Children(node);
}

void Painter::Picture(MockNode& node) {
    CXmlNode& xml = node.xml;
    Gdiplus::GpBitmap* image = skin.Image(xml.GetAttribute(L"image"));
    // A picture without its image still shows its children.
    if (!image) return Children(node);
    const SkinRect& r = node.rect;
    const int iw = Width(image), ih = Height(image);
    if (_wcsicmp(xml.GetAttribute(L"horizontal").c_str(), L"tiled") == 0) {
        // The last tile is cut to the space left rather than squeezed: an image 30 wide in a box
        // 100 wide gives three full tiles and one of 10. Tiles keep the image's own height,
        // whatever the height of the box.
        for (int x = 0; x < r.width; x += iw) Draw(image, 0, 0, std::min(iw, r.width - x), ih, r.left + x, r.top,
                                                   std::min(iw, r.width - x), ih);
    } else {
        // Shows the first frame stretched to the box; the lower bound of 1 keeps a zero or
        // negative imagenum out of the division below.
        const int frames = std::max(1, xml.GetAttributeInt(L"imagenum", 1));
        Draw(image, 0, 0, iw / frames, ih, r.left, r.top, r.width, r.height);
    }
    Children(node);
}

// Shows one of five equal frames, chosen by the scene: in a strip 140 wide a frame is 28, so the
// pressed state, 2, is read from x 56. The caption is drawn for text_btn nodes that have a style,
// and children come last.
void Painter::Button(MockNode& node) {
    Gdiplus::GpBitmap* image = ImageAttr(node, L"image");
    const SkinRect& r = node.rect;
    const int frame = FrameOf(node.id);
    if (image) Draw(image, frame * (Width(image) / 5), 0, Width(image) / 5, Height(image), r.left, r.top, r.width, r.height);
    // A pressed button moves what it holds by one pixel.
    const int shift = frame == 2 ? 1 : 0;
    CXmlNode& xml = node.xml;
    CXmlNode style = skin.Style(xml.GetAttribute(L"style"));
    if (!style.IsEmpty() && node.tag == L"text_btn")
        Text(node, style, {r.left + shift, r.top + shift, r.width, r.height}, TextOf(node.id));
    for (MockNode& child : node.children) {
        // Shifts a copy, so the tree keeps its laid-out positions and can be painted again with
        // another scene.
        MockNode moved = child;
        moved.rect.left += shift;
        moved.rect.top += shift;
        Node(moved);
    }
}

// The image is a grid with the button state across and the mark down. With 14-pixel cells, a
// hovered and checked box (column 1, row 1) is read from (14, 14).
void Painter::Check(MockNode& node) {
    Gdiplus::GpBitmap* image = ImageAttr(node, L"image");
    const SkinRect& r = node.rect;
    auto mark = scene.checked.find(node.id);
    // A box the scene does not list is drawn without a mark.
    const int row = mark == scene.checked.end() ? 0 : mark->second;
    const int column = FrameOf(node.id);
    if (image) {
        const int cw = Width(image) / 4, ch = Height(image) / 3;
        Draw(image, column * cw, row * ch, cw, ch, r.left, r.top, r.width, r.height);
    }
    CXmlNode& xml = node.xml;
    CXmlNode style = skin.Style(xml.GetAttribute(L"style"));
    if (style.IsEmpty()) return;
    const int x = static_cast<int>(style.GetAttributeFloat(L"x", 0));
    // The caption starts at the style's x, measured from the left of the box, and gets a fixed
    // width of 200 pixels instead of the node's own. Column 3 is the disabled state, hence the
    // dimmed text.
    Text(node, style, {r.left + x, r.top, 200, r.height}, TextOf(node.id), column == 3);
}

// Turns a style node into the arguments of DrawLine. The box is passed apart from the node because
// buttons and check boxes place their captions elsewhere than at the node's own rectangle.
void Painter::Text(MockNode& node, CXmlNode& style, const SkinRect& box, const std::wstring& text, bool dim) {
    if (text.empty() || box.width <= 3) return;
    CXmlNode& own = node.xml;
    const std::wstring face = style.GetAttribute(L"face");
    // Points at 96 dots per inch.
    const float size = static_cast<float>(style.GetAttributeFloat(L"size", 9) * 96 / 72);
    ARGB colour = style.GetAttributeHex(L"color", 0xFF000000);
    // A link's own colour wins; without one it keeps the colour of its style.
    if (node.tag == L"linktext") colour = own.GetAttributeHex(L"color", colour);
    // A disabled control shows its caption at half alpha.
    if (dim) colour &= 0x7FFFFFFFu;
    const std::wstring alignment = style.GetAttribute(L"alignment");
    // Left remains in force when the style names no alignment or one not matched below.
    Align align = Align::Left;
    if (_wcsicmp(alignment.c_str(), L"right") == 0) align = Align::Right;
    if (_wcsicmp(alignment.c_str(), L"hcenter") == 0 || _wcsicmp(alignment.c_str(), L"center") == 0)
        align = Align::Centre;
    // Only Tahoma maps to the Latin face; any other name, or none, takes the Chinese one.
    const Face f = _wcsicmp(face.c_str(), L"Tahoma") == 0 ? Face::Latin : Face::Chinese;
    DrawLine(g, text, static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.width),
             static_cast<float>(box.height), colour, size, f, align, style.GetAttributeInt(L"bold", 0) != 0);
}

// The seek bar's drawing rule: track, download map, played part with its
// end piece, credits marks, and the thumb only in the big look.
void Painter::SeekBar(MockNode& node) {
    CXmlNode& xml = node.xml;
    Gdiplus::GpBitmap* thumb = ImageAttr(node, L"image0");
    Gdiplus::GpBitmap* track = ImageAttr(node, L"image1");
    Gdiplus::GpBitmap* end = ImageAttr(node, L"image2");
    Gdiplus::GpBitmap* loaded = ImageAttr(node, L"image3");
    Gdiplus::GpBitmap* body = ImageAttr(node, L"image4");
    Gdiplus::GpBitmap* mark = ImageAttr(node, L"image5");
    const SkinRect& r = node.rect;
    const int mini = xml.GetAttributeInt(L"miniH", 0);
    // The first source row to read from the track, played, end and mark images: the big look
    // starts at row 0 and the thin one miniH rows further down. A disabled bar takes the thin look
    // even when the scene asks for the big one.
    const int row = scene.bigSeek && scene.seekEnabled ? 0 : mini;
    // Half a thumb frame, as the strip holds five. The thumb's centre travels between the two
    // insets: with a strip 70 wide and a bar of 300, offset is 7 and travel is 286.
    const int offset = thumb ? Width(thumb) / 10 : 0;
    const int travel = r.width - 2 * offset;
    // The last source column is left out, so this image must be at least two pixels wide; with one
    // column the source width is 0 and Draw skips it. The same holds for the played part below and
    // for the volume bar's track and level.
    if (track) Draw(track, 0, row, Width(track) - 1, r.height, r.left, r.top, r.width, r.height);
    if (!scene.seekEnabled) return;
    if (loaded) {
        // The map is drawn full, then squeezed from the top as the bar does.
        const int mapHeight = mini > 0 ? mini : r.height;
        // With a miniH of 4 the map is 2 pixels high in the big look and 4 / 2 - 1 = 1 in the thin
        // one.
        const int shown = scene.bigSeek ? mapHeight - 2 : mapHeight / 2 - 1;
        const int right = static_cast<int>(scene.loaded * travel + offset);
        // Calls GDI+ directly because Draw would put the mode back to nearest neighbour; the next
        // Draw restores that mode by itself.
        gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeBilinear);
        gp::GdipDrawImageRectRectI(g, loaded, r.left, r.top, right, shown, 0, 0, Width(loaded) - 1, Height(loaded),
                                   Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
    }
    // The played length, which ends under the thumb's centre: at seek 0.5 in the example above,
    // 143 + 7 = 150.
    const int e = static_cast<int>(travel * scene.seek + offset);
    const int w2 = end ? Width(end) : 0;
    // The body stops where the end piece begins. For a length of 150 and an end piece of 12, the
    // body covers 138 pixels and the end piece the remaining 12.
    if (body && e > w2) Draw(body, 0, row, Width(body) - 1, r.height, r.left, r.top, e - w2, r.height);
    // A played part shorter than the end piece shows only that piece's right side: at length 5
    // with a piece of 12, source columns 7 to 11 are drawn at the bar's left edge.
    if (end) Draw(end, std::max(0, w2 - e), row, std::min(e, w2), r.height, r.left + std::max(0, e - w2), r.top,
                  std::min(e, w2), r.height);
    if (mark) {
        const int mw = Width(mark);
        for (float at : {scene.skipStart, scene.skipEnd}) {
            if (at <= 0 || at >= 1) continue;  // no mark at either end
            // Marks are placed on the full width of the bar, not on the thumb's travel, and
            // rounded to the nearest pixel: 0.04 of 300 is 12.
            int x = static_cast<int>(std::floor(r.width * at + 0.5f));
            // Keeps the whole mark inside the bar: one 3 wide that would start at 299 of 300 moves
            // back to 297.
            if (x + mw > r.width) x = r.width - mw;
            Draw(mark, 0, row, mw, r.height, r.left + x, r.top, mw, r.height);
        }
    }
    // Drawn last, so the thumb covers the played end and the marks. A bar without miniH has no
    // thin look and keeps its thumb.
    if (thumb && (scene.bigSeek || mini <= 0)) {
        const int fw = Width(thumb) / 5;
        Draw(thumb, scene.seekThumbFrame * fw, 0, fw, Height(thumb), r.left + static_cast<int>(travel * scene.seek),
             r.top, fw, Height(thumb));
    }
}

// The volume bar's drawing rule with no speaker button of its own.
void Painter::VolumeBar(MockNode& node) {
    if (!scene.volumeShown) return;
    Gdiplus::GpBitmap* thumb = ImageAttr(node, L"image0");
    Gdiplus::GpBitmap* capL = ImageAttr(node, L"image1");
    Gdiplus::GpBitmap* bodyImg = ImageAttr(node, L"image2");
    Gdiplus::GpBitmap* capR = ImageAttr(node, L"image3");
    Gdiplus::GpBitmap* fill = ImageAttr(node, L"image4");
    // All five pieces are needed here, unlike in the seek bar, where each missing image is simply
    // left out.
    if (!thumb || !capL || !bodyImg || !capR || !fill) return;
    const SkinRect& r = node.rect;
    // Frame width and half of it, the inset that keeps the thumb within the bar at both ends. A
    // strip 70 wide in a bar of 74 gives fw 14, t 7 and a length of 60.
    const int fw = Width(thumb) / 5, t = Width(thumb) / 10;
    const int length = r.width - fw;
    // The left cap's height centres every piece but the thumb, so caps, track and level should be
    // equally high to line up.
    const int ty = (r.height - Height(capL)) / 2;
    // Multiplies before dividing, as 70 / 100 alone would be 0 in integers: 60 * 70 / 100 = 42.
    // Volumes above 100 count as full.
    const int level = scene.volume >= 100 ? length : length * scene.volume / 100;
    Draw(capL, 0, 0, Width(capL), Height(capL), r.left + t - Width(capL), r.top + ty, Width(capL), Height(capL));
    // The extra pixel takes in both end positions of the thumb's centre, so the level still shows
    // one column at volume 0. The right cap is drawn afterwards and covers the track's last
    // column.
    Draw(bodyImg, 0, 0, Width(bodyImg) - 1, Height(bodyImg), r.left + t, r.top + ty, length + 1, Height(bodyImg));
    Draw(fill, 0, 0, Width(fill) - 1, Height(fill), r.left + t, r.top + ty, level + 1, Height(fill));
    Draw(capR, 0, 0, Width(capR), Height(capR), r.left + r.width - t, r.top + ty, Width(capR), Height(capR));
    Draw(thumb, FrameOf(node.id) * fw, 0, fw, Height(thumb), r.left + level, r.top + (r.height - Height(thumb)) / 2,
         fw, Height(thumb));
}

void Painter::Slider(MockNode& node) {
    Gdiplus::GpBitmap* thumb = ImageAttr(node, L"image0");
    Gdiplus::GpBitmap* track = ImageAttr(node, L"image1");
    auto at = scene.sliders.find(node.id);
    // A slider with no value in the scene is not drawn at all, not even its track.
    if (at == scene.sliders.end()) return;
    const SkinRect& r = node.rect;
    // Centres the track vertically; a track higher than the box starts at the top edge instead of
    // above it.
    if (track)
        Draw(track, 0, 0, Width(track), Height(track), r.left, r.top + std::max(0, (r.height - Height(track)) / 2),
             r.width, Height(track));
    if (thumb) {
        const int fw = Width(thumb) / 5;
        // The value scales the free width left beside the thumb, so 1 puts the thumb flush with
        // the right edge. In a box of 100 with a thumb of 13, 0.5 gives 43.5, rounded to 44.
        const int x = static_cast<int>(std::floor(at->second * (r.width - fw) + 0.5f));
        Draw(thumb, FrameOf(node.id) * fw, 0, fw, Height(thumb), r.left + x, r.top, fw, Height(thumb));
    }
}

void Painter::Combo(MockNode& node) {
    CXmlNode& xml = node.xml;
    const SkinRect& r = node.rect;
    // Every state but normal, the disabled one included, takes the hover colour. A missing colour
    // gives 0, which is fully transparent.
    const ARGB frame = FrameOf(node.id) ? xml.GetAttributeHex(L"clrHoverFrame", 0)
                                        : xml.GetAttributeHex(L"clrNormalFrame", 0);
    const float L = static_cast<float>(r.left), T = static_cast<float>(r.top);
    FillRect(g, L, T, static_cast<float>(r.width), 1, frame);
    // The frame ends one row above the node's bottom: at height 22 its lowest line is row 20, and
    // the sides run from row 0 to row 20.
    FillRect(g, L, T + r.height - 2, static_cast<float>(r.width), 1, frame);
    FillRect(g, L, T, 1, static_cast<float>(r.height - 1), frame);
    FillRect(g, L + r.width - 1, T, 1, static_cast<float>(r.height - 1), frame);
    // The button's right edge stays one pixel inside the node, leaving the frame line visible.
    if (Gdiplus::GpBitmap* button = ImageAttr(node, L"btImg")) {
        const int fw = Width(button) / 5;
        Draw(button, FrameOf(node.id) * fw, 0, fw, Height(button), r.left + r.width - fw - 1,
             r.top + (r.height - Height(button)) / 2, fw, Height(button));
    }
    // The text box fills the rows between the frame lines, 1 to 19 at height 22. Taking the node's
    // height off its width keeps the text clear of the button side.
    DrawLine(g, scene.comboText, L + 6, T + 1, static_cast<float>(r.width - r.height), static_cast<float>(r.height - 3),
             xml.GetAttributeHex(L"clrText", 0xFF000000), 12, Face::Chinese);
}

// Stands in for a video frame: a dusk sky over two hills.
void Painter::FakePicture(const SkinRect& r) {
    // All positions are fractions of the box, so the scene fits each mock-up size. The shapes are
    // painted from back to front: sky, sun, far hill, near hill.
    const float x = static_cast<float>(r.left), y = static_cast<float>(r.top);
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    FillVerticalGradient(g, x, y, w, h, 0xFF1F3350, 0xFFC77B45);
    GdipPath sun = CirclePath(x + w * 0.68f, y + h * 0.62f, h * 0.09f);
    Fill(g, sun.get(), 0xFFF3C98B);
    GdipPath distant = PolygonPath({{x, y + h * 0.72f}, {x + w * 0.3f, y + h * 0.55f}, {x + w * 0.62f, y + h * 0.74f},
                                {x + w, y + h * 0.6f}, {x + w, y + h}, {x, y + h}});
    Fill(g, distant.get(), 0xFF3B2A35);
    GdipPath close = PolygonPath({{x, y + h * 0.86f}, {x + w * 0.45f, y + h * 0.78f}, {x + w, y + h * 0.9f},
                                 {x + w, y + h}, {x, y + h}});
    Fill(g, close.get(), 0xFF1A141B);
}

// The play window's rule for the logo: own size and centred when it fits,
// else scaled down with its ratio kept.
void Painter::Logo(const SkinRect& r) {
    GdipBitmap logo = LoadPng(logoPath);
    const int iw = Width(logo.get()), ih = Height(logo.get());
    // Without a usable logo file the window keeps its plain background; this also guards the
    // ratios below against a zero size.
    if (!iw || !ih) return;
    // Comparing the two ratios tells which side runs out first, so one size test per branch is
    // enough. A 200 by 64 logo has ratio 3.125: in 320 by 180 it keeps its size and sits at (60,
    // 58), while in 150 by 180 it shrinks to 150 by 48.
    const float ri = static_cast<float>(iw) / ih, rw = static_cast<float>(r.width) / r.height;
    int dw = iw, dh = ih;
    if (rw > ri && ih >= r.height) {
        dh = r.height;
        dw = static_cast<int>(r.height * ri);
    } else if (rw <= ri && iw >= r.width) {
        dw = r.width;
        dh = static_cast<int>(r.width / ri);
    }
    // Smooth scaling suits the logo better than the hard pixels Draw gives, so this too calls GDI+
    // directly.
    gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeHighQualityBicubic);
    gp::GdipDrawImageRectRectI(g, logo.get(), r.left + (r.width - dw) / 2, r.top + (r.height - dh) / 2, dw, dh, 0, 0,
                               iw, ih, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

}  // namespace

// The root itself is not painted, so any background behind its children is up to the caller.
void PaintMock(Gdiplus::GpGraphics* g, MockSkin& skin, MockNode& root, const MockScene& scene,
               const std::wstring& logoPath) {
    Painter painter{g, skin, scene, logoPath};
    painter.Children(root);
}

}  // namespace vexo::skingen
