/*
 * Paints a horizontal seek bar in layers on a separate surface and copies the finished picture to
 * the window's graphics. The images hold a big and a mini look one above the other, and SourceRow
 * picks the rows for the current state. Travel and thumb offset are measured again at each
 * painting, and the played part, the download map and the thumb are placed from them. Position,
 * hover and press state belong to the base slider: the mouse handlers here report to the owner if
 * asked, then hand over to it. Commands not handled here go on to the base as well.
 */
#include "skin/sliders/skin_play_slider.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/sliders/slider_drawing.h"
#include "skin/sliders/slider_notify.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace vexo {

namespace {

// The rows of an image from `row` on, as many as the bar is high and the
// image has; a shorter image is stretched to the bar's height.
SkinRect Rows(Gdiplus::GpBitmap* image, int x, int width, int row, int height) {
    // An image 14 high read from row 6 for a bar 10 high gives min(10, 8) = 8 rows, which the
    // caller's 10 high target stretches.
    return SkinRect{x, row, width, std::min(height, ImageHeight(image) - row)};
}

}  // namespace

CSkinPlaySlider::CSkinPlaySlider() { kind_ = kSkinKindPlaySlider; }

int CSkinPlaySlider::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinSlider::Parse(node, owner);
    // The base parse has already called RefreshTravel, which runs this class's version; that one
    // does not use miniHeight_, so reading it afterwards is early enough.
    miniHeight_ = node.GetAttributeInt(L"miniH", 0);
    sectionStyle_ = node.GetAttributeBool(L"isSectionPlayStyle", false) ? 1 : 0;
    return 1;
}

void CSkinPlaySlider::Unload() {
    map_.Clear();
    CSkinSlider::Unload();
}

void CSkinPlaySlider::RefreshTravel() {
    // The thumb image holds five frames, so a tenth of its width is half a frame. A 100 wide image
    // on a 400 wide bar gives offset 10 and travel 380.
    thumbOffset_ = ThumbImageWidth() / 10;
    travel_ = cx_ - 2 * thumbOffset_;
    verticalTravel_ = cy_ - ThumbHeight();
}

// A disabled bar uses the mini rows even when big is set. A negative miniH counts as 0, so the row
// never lies above the image.
int CSkinPlaySlider::SourceRow() const { return big_ && !disabled_ ? 0 : std::max(0, miniHeight_); }

void CSkinPlaySlider::SetDownloadMap(const uint8_t* bits, int pieceCount, int byteLength, uint32_t value1,
                                     uint32_t value2) {
    if (map_.Set(bits, pieceCount, byteLength, value1, value2)) MarkDirty();
}

void CSkinPlaySlider::ClearDownloadMap() {
    if (map_.Clear()) MarkDirty();
}

void CSkinPlaySlider::Paint(Gdiplus::GpGraphics* graphics) {
    // A vertical bar leaves before the base class paints too.
    if (!visible_ || !graphics || vertical_) return;
    PaintBar(graphics);
    CSkinCtrl::Paint(graphics);
}

void CSkinPlaySlider::PaintBar(Gdiplus::GpGraphics* graphics) {
    SliderSurface surface(cx_, cy_);
    if (!surface) return;
    RefreshTravel();
    Gdiplus::GpGraphics* g = surface.graphics();
    const int row = SourceRow();

    // The source leaves out the image's last column, but keeps at least one, and is stretched over
    // the whole bar.
    if (Gdiplus::GpBitmap* track = images_[kSliderImageTrack].get())
        DrawImagePart(g, track, SkinRect{0, 0, cx_, cy_}, Rows(track, 0, std::max(1, ImageWidth(track) - 1), row, cy_));

    // A disabled bar shows its track and nothing else.
    if (!disabled_) {
        DownloadMap::Geometry geometry;
        geometry.width = cx_;
        geometry.pictureHeight = miniHeight_ > 0 ? miniHeight_ : cy_;
        geometry.travel = travel_;
        geometry.offset = thumbOffset_;
        // With a miniH of 12 this gives 10 in the big look and 5 in the mini look.
        geometry.drawHeight = big_ ? geometry.pictureHeight - 2 : geometry.pictureHeight / 2 - 1;
        map_.Draw(g, images_[kSliderImageDownloaded].get(), geometry);

        // The order is the stacking: the played part covers the download map, the skip marks lie
        // over both, and the thumb comes last so that nothing drawn here hides it.
        PaintPlayed(g, row);
        PaintSkipMarks(g, row);
        // The owner may draw onto the bar (the tag module's marks).
        if (reporting_) SendToOwner(kMsgSeekBarPaint, ArgFromPointer(g), 0);

        Gdiplus::GpBitmap* thumb = images_[kSliderImageThumb].get();
        if (thumb && ThumbShown()) {
            // Reading the thumb from row 0 suits both cases, as without the big look it is shown
            // only when there are no mini rows.
            const int fw = FrameWidth(), h = big_ ? ThumbHeight() : cy_;
            DrawImagePart(g, thumb, SkinRect{static_cast<int>(travel_ * position_), 0, fw, h},
                          Rows(thumb, ThumbFrame() * fw, fw, 0, h));
        }
    }
    thumbHoverDrawn_ = thumbOver_;
    surface.CopyTo(graphics, left_, top_);
}

void CSkinPlaySlider::PaintPlayed(Gdiplus::GpGraphics* g, int row) {
    Gdiplus::GpBitmap* end = images_[kSliderImagePlayedEnd].get();
    Gdiplus::GpBitmap* body = images_[kSliderImagePlayedBody].get();
    // The played part reaches the thumb's centre; its end piece keeps its
    // width and the body stretches behind it.
    const int e = static_cast<int>(travel_ * position_ + thumbOffset_);
    const int w2 = ImageWidth(end);
    if (e <= 0) return;
    // Too short for the whole end piece, so its right part is shown: with e = 10 and a 12 wide
    // piece, columns 2 to 11 are drawn and the rounded or shaded edge stays at e.
    if (e <= w2) {
        DrawImagePart(g, end, SkinRect{0, 0, e, cy_}, Rows(end, w2 - e, e, row, cy_));
        return;
    }
    if (body) DrawImagePart(g, body, SkinRect{0, 0, e - w2, cy_}, Rows(body, 0, std::max(1, ImageWidth(body) - 1), row, cy_));
    if (end) DrawImagePart(g, end, SkinRect{e - w2, 0, w2, cy_}, Rows(end, 0, w2, row, cy_));
}

void CSkinPlaySlider::PaintSkipMarks(Gdiplus::GpGraphics* g, int row) {
    Gdiplus::GpBitmap* mark = images_[kSliderImageSkipMark].get();
    const int w = ImageWidth(mark);
    // Only the marks that can be hovered are drawn: a start at 0 or an end
    // at 1 is no mark.
    if (HasSkipMark(kSkipMarkStart)) DrawImagePart(g, mark, SkinRect{SkipMarkX(skipStart_), 0, w, cy_}, Rows(mark, 0, w, row, cy_));
    if (HasSkipMark(kSkipMarkEnd)) DrawImagePart(g, mark, SkinRect{SkipMarkX(skipEnd_), 0, w, cy_}, Rows(mark, 0, w, row, cy_));
}

// In the mini look a press where the thumb would be therefore counts as a press on the track.
bool CSkinPlaySlider::HitThumb(int x, int y) { return ThumbShown() && CSkinSlider::HitThumb(x, y); }

bool CSkinPlaySlider::OnMouseMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (reporting_) SendToOwner(kMsgSeekBarMouse, x, y);
    return CSkinSlider::OnMouseMove(x, y);
}

bool CSkinPlaySlider::OnMouseLeave() {
    OwnerWindowLock lock(owner_);
    // The same marker in both coordinates stands in place of a point.
    if (reporting_) SendToOwner(kMsgSeekBarMouse, kSeekBarMouseLeft, kSeekBarMouseLeft);
    return CSkinSlider::OnMouseLeave();
}

int CSkinPlaySlider::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdClearLoadInfo) == 0) {
        ClearDownloadMap();
    } else if (std::wcscmp(name, kCmdSetSectionPointStart) == 0) {
        sectionStart_ = position_;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetSectionPointEnd) == 0) {
        sectionEnd_ = position_;
        // Keeps the pair in order: a start of 0.6 and an end set at 0.4 become 0.4 and 0.6. An
        // unset start is below any position, so it is not swapped.
        if (sectionEnd_ < sectionStart_) std::swap(sectionStart_, sectionEnd_);
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSectionPlayStop) == 0) {
        sectionStart_ = sectionEnd_ = kSectionPointUnset;
        sectionDragging_ = 0;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetBig) == 0) {
        big_ = wParam != 0;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdGetSkipBlockWidth) == 0) {
        return ImageWidth(images_[kSliderImageSkipMark].get());
    } else {
        return CSkinSlider::DoCommand(name, wParam, lParam);
    }
    return 0;
}

}  // namespace vexo
