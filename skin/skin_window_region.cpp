// Window shapes of CSkinWindow: cut corners, round corners and the shape of
// the opaque pixels of the back buffer.
#include "skin/skin_window.h"

#include "platform/gdi/gdi_object.h"

#include <algorithm>
#include <vector>

namespace vexo {

namespace {

bool CodeIn(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A piece that could not be created arrives here as null and leaves the region as it was, so a
// failed corner stays square while the others are still cut.
void Subtract(HRGN from, HRGN piece) {
    if (piece) ::CombineRgn(from, from, piece, RGN_DIFF);
}

void CutTriangle(HRGN region, POINT a, POINT b, POINT c) {
    POINT points[3] = {a, b, c};
    UniqueRegion triangle(::CreatePolygonRgn(points, 3, WINDING));
    Subtract(region, triangle.get());
}

// A corner piece: the square minus the ellipse, taken off the window.
void CutRoundCorner(HRGN region, const RECT& square, const RECT& ellipse) {
    UniqueRegion piece(::CreateRectRgn(square.left, square.top, square.right, square.bottom));
    UniqueRegion round(::CreateEllipticRgn(ellipse.left, ellipse.top, ellipse.right, ellipse.bottom));
    // CombineRgn needs both shapes; without one of them this corner keeps its square edge.
    if (!piece || !round) return;
    ::CombineRgn(piece.get(), piece.get(), round.get(), RGN_DIFF);
    Subtract(region, piece.get());
}

}  // namespace

// Starts from the full client rectangle and takes one piece off per corner. A code outside 11 to
// 25 returns early and leaves whatever region the window already has.
void CSkinWindow::UpdateRegion() {
    if (!hwnd()) return;
    if (shape_ == kShapeIrregular) {
        UpdateIrregularRegion();
        return;
    }
    const bool triangles = shape_ >= 11 && shape_ <= 17;
    const bool rounds = shape_ >= 18 && shape_ <= 24;
    if (!triangles && !rounds) return;

    RECT rc;
    ::GetClientRect(hwnd(), &rc);
    const int L = 0, T = 0, R = rc.right, B = rc.bottom, r = cornerSize_;
    UniqueRegion region(::CreateRectRgn(L, T, R, B));
    if (!region) return;
    HRGN rgn = region.get();
    const int s = shape_;
    if (triangles) {
        // The lists map a code to its corners: 11 is in all four, 12 cuts the left pair, 15 the
        // right pair, and 13, 14, 16 and 17 one corner each.
        if (CodeIn(s, {11, 12, 13})) CutTriangle(rgn, {L, T}, {L, T + r}, {L + r, T});
        if (CodeIn(s, {11, 15, 16})) CutTriangle(rgn, {R, T}, {R, T + r}, {R - r, T});
        // The bottom pieces reach a pixel further than the top ones: with r = 10 and B = 100 this
        // triangle is (0,89), (0,100), (11,100), against (0,0), (0,10), (10,0) at the top.
        if (CodeIn(s, {11, 12, 14})) CutTriangle(rgn, {L, B - r - 1}, {L, B}, {L + r + 1, B});
        if (CodeIn(s, {11, 15, 17})) CutTriangle(rgn, {R - r - 1, B}, {R, B}, {R, B - r - 1});
    } else {
        // The ellipse is twice the size of the square, so one quarter of it lies inside: r = 10
        // gives the square 0 to 11 and the ellipse 0 to 21. Codes 18 to 24 pick corners in the
        // same pattern as 11 to 17.
        if (CodeIn(s, {18, 19, 21}))
            CutRoundCorner(rgn, {L, T, L + r + 1, T + r + 1}, {L, T, L + 2 * r + 1, T + 2 * r + 1});
        if (CodeIn(s, {18, 19, 22})) CutRoundCorner(rgn, {L, B - r, L + r, B}, {L, B - 2 * r, L + 2 * r, B});
        if (CodeIn(s, {18, 20, 23})) CutRoundCorner(rgn, {R - r, T, R, T + r}, {R - 2 * r, T, R, T + 2 * r});
        if (CodeIn(s, {18, 20, 24})) CutRoundCorner(rgn, {R - r, B - r, R, B}, {R - 2 * r, B - 2 * r, R, B});
    }
    // The window owns the region once it is set.
    if (::SetWindowRgn(hwnd(), rgn, TRUE)) region.release();
}

void CSkinWindow::UpdateIrregularRegion() {
    if (!mainImage_ || transparentColour_ == 0) return;
    CriticalSectionLock lock(lock_);
    ImageSize size = GetImageSize(mainImage_.get());
    if (size.width == 0 || size.height == 0) {
        mainImage_.reset();
        return;
    }
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    Gdiplus::BitmapData data = {};
    Gdiplus::GpRect all = {0, 0, width, height};
    // Read as 32-bit ARGB, each pixel is one uint32_t that compares directly with
    // transparentColour_, alpha included.
    if (gp::GdipBitmapLockBits(mainImage_.get(), &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return;

    // Stays 0 while the bitmap is locked and the region is applied; no return may be added before
    // the line that sets it back to 1.
    paintingEnabled_ = 0;
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    const auto* base = static_cast<const unsigned char*>(data.Scan0);
    for (int y = 0; y < height && region; ++y) {
        // Stride counts bytes, hence the byte pointer for the row offset.
        const auto* row = reinterpret_cast<const uint32_t*>(base + static_cast<ptrdiff_t>(y) * data.Stride);
        int x = 0;
        while (x < width) {
            if (row[x] == transparentColour_) {
                ++x;
                continue;
            }
            // Opaque pixels 5 to 7 of row 3 give start = 5 and x = 8, so the rectangle is
            // (4,2)-(9,5), covering columns 4 to 8 of rows 2 to 4.
            const int start = x;
            while (x < width && row[x] != transparentColour_) ++x;
            // Each run is widened by a pixel on every side, so that
            // neighbouring runs overlap and the edge is not ragged.
            UniqueRegion run(::CreateRectRgn(std::max(start - 1, 0), std::max(y - 1, 0), x + 1, y + 2));
            if (run) ::CombineRgn(region.get(), region.get(), run.get(), RGN_OR);
        }
    }
    gp::GdipBitmapUnlockBits(mainImage_.get(), &data);
    if (region && ::SetWindowRgn(hwnd(), region.get(), TRUE)) region.release();
    paintingEnabled_ = 1;
}

}  // namespace vexo
