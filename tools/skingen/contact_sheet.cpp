/*
 * Lays out the images of the catalogue on one sheet in two passes. The first loads each PNG and
 * works out its zoom and height, which decide the column break and the sheet size; the second
 * draws the entries down their columns. Both passes rely on Entry::Height, so the space reserved
 * and the space used agree. An image that fails to load is marked as missing and does not stop the
 * sheet.
 */
#include "tools/skingen/contact_sheet.h"

#include "tools/skingen/image_catalog.h"
#include "tools/skingen/label_text.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/png_file.h"
#include "tools/skingen/raster.h"
#include "tools/skingen/shapes.h"

#include "platform/text.h"

#include <algorithm>

namespace vexo::skingen {

namespace {

constexpr int kMargin = 16, kGap = 12, kPad = 8;
constexpr int kTitleHeight = 56, kLabelHeight = 22, kEntryGap = 14;
constexpr int kColumnWidth = 1040, kColumnGap = 24;
constexpr int kMaxZoomHeight = 120;
constexpr ARGB kSheet = 0xFF202329, kDark = 0xFF0E1013, kLight = 0xFFE8EBEF;

struct Entry {
    const CatalogImage* image;
    GdipBitmap bitmap;
    int width = 0, height = 0, zoom = 1;
    // Height of the label, the taller of the plain and enlarged cells, and the gap below. The
    // extra 6 holds the frame ticks, which start 2 pixels under the enlarged copy and are 4 high.
    // A 28-pixel image at zoom 4 shows max(44, 134) and takes 22 + 134 + 14 = 170.
    int Height() const {
        const int shown = std::max(height + 2 * kPad, zoom > 1 ? height * zoom + 2 * kPad + 6 : 0);
        return kLabelHeight + shown + kEntryGap;
    }
};

// The largest enlargement that still fits beside the two plain copies.
int ZoomFor(int w, int h) {
    // Mirrors the layout in DrawEntry: two plain cells with their gaps, then the padding of the
    // enlarged cell and 8 pixels for row ticks. A 140 x 28 strip leaves 1040 - 336 - 24 = 680, so
    // zoom 4 fits with 560 x 112. A change to either place needs the other changed too.
    const int room = kColumnWidth - 2 * (w + 2 * kPad + kGap) - 2 * kPad - 8;
    for (int z = 4; z >= 2; --z)
        if (w * z <= room && h * z <= kMaxZoomHeight) return z;
    return 1;
}

void Cell(Gdiplus::GpGraphics* g, int x, int y, int w, int h, ARGB ground) {
    FillRect(g, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), ground);
}

// Enlarged copy with a tick under every frame border (and beside every row
// border of a grid).
void Zoomed(Gdiplus::GpGraphics* g, const Entry& e, int x, int y) {
    const int z = e.zoom;
    // Nearest neighbour keeps each source pixel a sharp square, and the half-pixel offset keeps
    // those squares aligned with the ticks.
    gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
    gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
    gp::GdipDrawImageRectRectI(g, e.bitmap.get(), x, y, e.width * z, e.height * z, 0, 0, e.width, e.height,
                               Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
    // Both counts are divisors below, so the catalogue must give at least 1 for columns, and for
    // rows in a grid.
    const int columns = e.image->columns, rows = e.image->rows;
    for (int i = 0; i <= columns; ++i) {
        // The last border lies just past the image, so it is pulled back onto the last pixel: five
        // 28-pixel frames at zoom 4 put it at 560, drawn at 559.
        const int tx = std::min(x + i * (e.width / columns) * z, x + e.width * z - 1);
        FillRect(g, static_cast<float>(tx), static_cast<float>(y + e.height * z + 2), 1, 4, kAccent);
    }
    for (int i = 0; rows > 1 && i <= rows; ++i) {
        const int ty = std::min(y + i * (e.height / rows) * z, y + e.height * z - 1);
        FillRect(g, static_cast<float>(x - 6), static_cast<float>(ty), 4, 1, kAccent);
    }
}

void DrawEntry(Gdiplus::GpGraphics* g, const Entry& e, int x, int y) {
    DrawLine(g, e.image->file, static_cast<float>(x), static_cast<float>(y), 300, kLabelHeight - 4, kText, 12,
             Face::Latin, Align::Left, true);
    std::wstring detail = FormatW(L"%ls  \u00b7  %d \u00d7 %d", e.image->use, e.width, e.height);
    if (e.image->columns * e.image->rows > 1)
        detail += FormatW(L"  \u00b7  %d \u00d7 %d frames", e.image->columns, e.image->rows);
    DrawLine(g, detail, static_cast<float>(x + 300), static_cast<float>(y), kColumnWidth - 300.0f, kLabelHeight - 4,
             kTextMuted, 12, Face::Latin);
    y += kLabelHeight;
    if (!e.bitmap) {
        DrawLine(g, L"MISSING", static_cast<float>(x), static_cast<float>(y), 200, 20, 0xFFFF5555, 14, Face::Latin,
                 Align::Left, true);
        return;
    }
    // Takes the label and gap off again, so the cells share the height of the tallest one.
    const int cellW = e.width + 2 * kPad, cellH = e.Height() - kLabelHeight - kEntryGap;
    Cell(g, x, y, cellW, cellH, kDark);
    Blit(g, e.bitmap.get(), x + kPad, y + kPad);
    Cell(g, x + cellW + kGap, y, cellW, cellH, kLight);
    Blit(g, e.bitmap.get(), x + cellW + kGap + kPad, y + kPad);
    if (e.zoom > 1) {
        const int zx = x + 2 * (cellW + kGap);
        Cell(g, zx, y, e.width * e.zoom + 2 * kPad + 8, cellH, kDark);
        Zoomed(g, e, zx + kPad + 8, y + kPad);
    }
}

}  // namespace

GdipBitmap MakeContactSheet(const std::wstring& skinDir) {
    std::vector<Entry> entries;
    int total = 0;
    for (const CatalogImage& image : SkinImages()) {
        Entry e;
        // Only the address is kept, so the list behind SkinImages has to stay in place until the
        // entries are drawn.
        e.image = &image;
        e.bitmap = LoadPng(skinDir + L"\\" + image.file);
        ImageSize size = GetImageSize(e.bitmap.get());
        e.width = static_cast<int>(size.width);
        e.height = static_cast<int>(size.height);
        e.zoom = ZoomFor(e.width, e.height);
        total += e.Height();
        entries.push_back(std::move(e));
    }
    // Two columns, in catalogue order, the break where half the height is.
    size_t split = 0;
    // An entry goes left while its middle lies above half the total. Heights 170, 80, 90 and 100
    // make 440: the second entry's middle is at 210, under 220, but the third's is at 295, so the
    // columns get 250 and 190.
    for (int run = 0; split < entries.size() && run + entries[split].Height() / 2 < total / 2; ++split)
        run += entries[split].Height();
    int heights[2] = {0, 0};
    for (size_t i = 0; i < entries.size(); ++i) heights[i < split ? 0 : 1] += entries[i].Height();
    const int width = 2 * kMargin + 2 * kColumnWidth + kColumnGap;
    // The taller column sets the height.
    const int height = kMargin + kTitleHeight + std::max(heights[0], heights[1]) + kMargin;

    GdipBitmap sheet = NewBitmap(width, height);
    GdipGraphics g = GraphicsFor(sheet.get());
    if (!g) return GdipBitmap();
    Cell(g.get(), 0, 0, width, height, kSheet);
    DrawLine(g.get(), L"Vexo default skin \u2014 every image at 1x on dark and light, enlarged on the right",
             kMargin, kMargin, 1400, 22, kText, 15, Face::Latin, Align::Left, true);
    DrawLine(g.get(),
             L"button frames left to right: normal \u00b7 hover \u00b7 pressed \u00b7 disabled \u00b7 hit mask;  "
             L"check boxes: columns as buttons, rows unchecked \u00b7 checked \u00b7 half;  seek strips: big look "
             L"in rows 0-11, mini look from row 10",
             kMargin, kMargin + 24, 1800, 18, kTextMuted, 12, Face::Latin);
    // Each column keeps its own pen position. Both start at 72, below the two title lines, which
    // end at 58.
    int y[2] = {kMargin + kTitleHeight, kMargin + kTitleHeight};
    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = i < split ? 0 : 1;
        DrawEntry(g.get(), entries[i], kMargin + column * (kColumnWidth + kColumnGap), y[column]);
        y[column] += entries[i].Height();
    }
    return sheet;
}

}  // namespace vexo::skingen
