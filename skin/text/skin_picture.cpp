#include "skin/text/skin_picture.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_kind.h"
#include "skin/skin_layout.h"
#include "skin/text/image_part.h"

#include <algorithm>

namespace vexo {

CSkinImage::CSkinImage() { kind_ = kSkinKindImage; }

int CSkinImage::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::Parse(node, owner);
    // A strip of no frames is drawn as one picture.
    frameCount_ = std::max(1, static_cast<int>(node.GetAttributeInt(L"imagenum", 1)));
    animate_ = node.GetAttributeBool(L"animate", false) ? 1 : 0;
    delay_ = std::max(0, static_cast<int>(node.GetAttributeInt(L"delaytime", 0)));
    static_ = node.GetAttributeBool(L"static", true) ? 1 : 0;
    running_ = animate_;
    currentFrame_ = 0;
    elapsed_ = kTickMs;
    return 1;
}

void CSkinImage::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
}

bool CSkinImage::HitTest(int x, int y) { return !static_ && visible_ && Rect().Contains(x, y); }

bool CSkinImage::Tick() {
    if (!visible_) return false;
    // A still picture is repainted once after a change.
    if (!animate_ || !running_) return TakeDirty();
    dirty_ = 0;
    if (elapsed_ < delay_) {
        elapsed_ += kTickMs;
        // The frame stays: nothing to paint, but the delay is counted in passes.
        WakeOwnerAnimation();
        return false;
    }
    elapsed_ = kTickMs;
    currentFrame_ = (currentFrame_ + 1) % frameCount_;
    return true;
}

void CSkinImage::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    if (mainImage_) {
        const bool across = (alignment_ & kAlignHTiled) != 0, down = (alignment_ & kAlignVTiled) != 0;
        if (across || down)
            PaintTiled(graphics, across, down);
        else
            PaintFrame(graphics);
    }
    CSkinCtrl::Paint(graphics);
}

void CSkinImage::PaintTiled(Gdiplus::GpGraphics* graphics, bool across, bool down) {
    ImageSize size = GetImageSize(mainImage_.get());
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) return;
    // Tiles at the image's own size; the last column and row are cut to
    // what is left of the element. Along one way only, the other way keeps
    // the image's size.
    const int width = across ? cx_ : w, height = down ? cy_ : h;
    for (int y = 0; y < height; y += h) {
        for (int x = 0; x < width; x += w) {
            const int tw = std::min(w, width - x), th = std::min(h, height - y);
            DrawImagePart(graphics, mainImage_.get(), SkinRect{left_ + x, top_ + y, tw, th}, SkinRect{0, 0, tw, th});
        }
    }
}

void CSkinImage::PaintFrame(Gdiplus::GpGraphics* graphics) {
    ImageSize size = GetImageSize(mainImage_.get());
    const int frameWidth = static_cast<int>(size.width) / frameCount_;
    const int h = static_cast<int>(size.height);
    if (frameWidth <= 0 || h <= 0) return;
    // Stretched, the last source column (row) is left out: it would blend
    // with the next frame at the edge.
    const int srcWidth = std::max(1, frameWidth - ((alignment_ & kAlignHStretch) ? 1 : 0));
    const int srcHeight = std::max(1, h - ((alignment_ & kAlignVStretch) ? 1 : 0));
    const int frame = currentFrame_ % frameCount_;
    DrawImagePart(graphics, mainImage_.get(), Rect(), SkinRect{frame * frameWidth, 0, srcWidth, srcHeight});
}

}  // namespace vexo
