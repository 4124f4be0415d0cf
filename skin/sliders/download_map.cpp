#include "skin/sliders/download_map.h"

#include "skin/skin_image.h"
#include "skin/sliders/slider_drawing.h"

#include <algorithm>
#include <cstring>

namespace vexo {

namespace {

constexpr uint8_t kAllPieces = 0xFF;
// Far more pieces than any task has (and than a bar has pixels): a count
// beyond it is taken for garbage rather than allocated.
constexpr int kMaxPieces = 1 << 24;

bool SameGeometry(const DownloadMap::Geometry& a, const DownloadMap::Geometry& b) {
    return a.width == b.width && a.pictureHeight == b.pictureHeight && a.travel == b.travel && a.offset == b.offset;
}

}  // namespace

bool DownloadMap::Set(const uint8_t* bits, int pieceCount, int byteLength, uint32_t value1, uint32_t value2) {
    CriticalSectionLock lock(lock_);
    if (!bits || pieceCount > kMaxPieces) return false;
    bool created = false;
    if (pieceCount > 0 && pieceCount != pieceCount_) {
        pieceCount_ = 0;
        bits_.clear();
        drawnBits_.clear();
        picture_.reset();
    }
    if (pieceCount_ == 0) {
        if (pieceCount <= 0) return false;
        created = true;
        // As long as the pieces need, whatever byte length came with them:
        // the painter reads one bit per piece, and bytes beyond the last
        // piece mean nothing.
        pieceCount_ = pieceCount;
        byteLength_ = std::max(byteLength, 0);
        bits_.assign((static_cast<size_t>(pieceCount) + 7) / 8, 0);
        drawnBits_.assign(bits_.size(), 0);
        drawnImage_ = nullptr;  // a new map is always drawn afresh
    }
    const size_t count = std::min(bits_.size(), static_cast<size_t>(std::max(byteLength, 0)));
    if (count) std::memcpy(bits_.data(), bits, count);
    value1_ = value1;
    value2_ = value2;
    return created || bits_ != drawnBits_;
}

bool DownloadMap::Clear() {
    CriticalSectionLock lock(lock_);
    const bool had = pieceCount_ != 0;
    pieceCount_ = 0;
    byteLength_ = 0;
    bits_.clear();
    drawnBits_.clear();
    picture_.reset();
    drawnImage_ = nullptr;
    value1_ = value2_ = 0;
    return had;
}

int DownloadMap::PieceCount() {
    CriticalSectionLock lock(lock_);
    return pieceCount_;
}

int DownloadMap::ByteLength() {
    CriticalSectionLock lock(lock_);
    return byteLength_;
}

bool DownloadMap::IsPieceSet(int piece) {
    CriticalSectionLock lock(lock_);
    return piece >= 0 && piece < pieceCount_ && Bit(piece);
}

uint32_t DownloadMap::Value1() {
    CriticalSectionLock lock(lock_);
    return value1_;
}

uint32_t DownloadMap::Value2() {
    CriticalSectionLock lock(lock_);
    return value2_;
}

bool DownloadMap::Bit(int piece) const { return (bits_[piece / 8] >> (7 - piece % 8)) & 1; }

void DownloadMap::Draw(Gdiplus::GpGraphics* graphics, Gdiplus::GpBitmap* downloaded, const Geometry& geometry) {
    CriticalSectionLock lock(lock_);
    if (!graphics || !downloaded || pieceCount_ <= 0 || geometry.width <= 0 || geometry.pictureHeight <= 0) return;
    const bool stale = !picture_ || drawnImage_ != downloaded || bits_ != drawnBits_ ||
                       !SameGeometry(drawnGeometry_, geometry);
    if (stale && !Rebuild(downloaded, geometry)) return;
    if (geometry.drawHeight <= 0) return;
    DrawImagePart(graphics, picture_.get(), SkinRect{0, 0, geometry.width, geometry.drawHeight},
                  SkinRect{0, 0, geometry.width, geometry.pictureHeight});
}

bool DownloadMap::Rebuild(Gdiplus::GpBitmap* downloaded, const Geometry& geometry) {
    // Made at the bar's size of the moment, so the map follows a resize.
    if (ImageWidth(picture_.get()) != geometry.width || ImageHeight(picture_.get()) != geometry.pictureHeight)
        picture_ = NewArgbBitmap(geometry.width, geometry.pictureHeight);
    if (!picture_) return false;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(picture_.get(), &raw) != Ok) return false;
    GdipGraphics g(raw);
    gp::GdipSetInterpolationMode(raw, Gdiplus::InterpolationModeNearestNeighbor);
    gp::GdipSetPixelOffsetMode(raw, Gdiplus::PixelOffsetModeHalf);
    gp::GdipGraphicsClear(raw, 0);

    const int imageWidth = ImageWidth(downloaded), imageHeight = ImageHeight(downloaded);
    // The strip's last column is left out: stretching a strip blends in its
    // neighbour beyond the edge.
    const SkinRect source{0, 0, std::max(1, imageWidth - 1), imageHeight};
    const double count = pieceCount_;
    auto xOf = [&](int piece) { return static_cast<int>(piece / count * geometry.travel + geometry.offset); };

    bool all = true;
    int piece = 0;
    while (piece < pieceCount_) {
        // Whole bytes of set or missing pieces are stepped over at once.
        if (piece % 8 == 0 && piece + 8 <= pieceCount_ && bits_[piece / 8] == 0) {
            all = false;
            piece += 8;
            continue;
        }
        if (!Bit(piece)) {
            all = false;
            ++piece;
            continue;
        }
        const int start = piece;
        while (piece < pieceCount_) {
            if (piece % 8 == 0 && piece + 8 <= pieceCount_ && bits_[piece / 8] == kAllPieces)
                piece += 8;
            else if (Bit(piece))
                ++piece;
            else
                break;
        }
        // A run covers its pieces up to the end of its last one.
        const int x1 = xOf(start), x2 = xOf(piece);
        DrawImagePart(raw, downloaded, SkinRect{x1, 0, x2 - x1, imageHeight}, source);
    }
    if (all) {
        gp::GdipGraphicsClear(raw, 0);
        DrawImagePart(raw, downloaded, SkinRect{0, 0, geometry.width, geometry.pictureHeight}, source);
    }
    drawnBits_ = bits_;
    drawnGeometry_ = geometry;
    drawnImage_ = downloaded;
    return true;
}

}  // namespace vexo
