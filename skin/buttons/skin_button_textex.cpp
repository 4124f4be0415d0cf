/*
 * Adds an arrow picture and a lasting chosen look to the text button. Parse reads the settings,
 * Paint draws the button first and the arrow over it, and OnLButtonUp flips the arrow state that
 * Paint reads.
 */
#include "skin/buttons/skin_button_textex.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_image.h"
#include "skin/skin_store.h"
#include "skin/text/image_part.h"
#include "skin/text/skin_text.h"

namespace vexo {

int CSkinButton_TextEx::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinButton_Text::Parse(node, owner);
    // The arrow is loaded once, by the first parse that names it.
    const std::wstring arrow = node.GetAttribute(L"imagearrow");
    if (!arrowImage_ && !arrow.empty()) LoadSkinImage(SkinPath(arrow), arrowImage_);
    selectState_ = node.GetAttributeBool(L"bselectstate", false) ? 1 : 0;
    arrowX_ = node.GetAttributeInt(L"arrow_x", 0);
    arrowY_ = node.GetAttributeInt(L"arrow_y", 0);
    textSize_ = static_cast<float>(node.GetAttributeFloat(L"txtsize", kDefaultTextExSize));
    // Must follow the base Parse, which may be what creates the caption.
    if (CSkinText* caption = CaptionText()) caption->SetFontSize(textSize_);
    return 1;
}

void CSkinButton_TextEx::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics || cx_ <= 0 || cy_ <= 0) return;
    // A chosen button under the mouse takes the ordinary path instead, so it still shows its hover
    // frame.
    if (selectState_ && chosen_ && !PaintHovered()) {
        if (mainImage_) {
            const ImageSize size = GetImageSize(mainImage_.get());
            const int frameWidth = static_cast<int>(size.width / kButtonFrameCount);
            DrawImagePart(graphics, mainImage_.get(), Rect(),
                          SkinRect{kButtonFrameHitMask * frameWidth, 0, frameWidth, static_cast<int>(size.height)});
        }
        PaintChildren(graphics, pressed_ != 0, true);
    } else {
        CSkinButton::Paint(graphics);
    }
    if (arrowImage_) {
        const ImageSize size = GetImageSize(arrowImage_.get());
        const int frameWidth = static_cast<int>(size.width / kArrowFrameCount), h = static_cast<int>(size.height);
        const int frame = arrowOpen_ ? kArrowFrameOpen : kArrowFrameClosed;
        // Drawn after PaintChildren has undone its shift, so the arrow stays put while the caption
        // moves on a press. With arrowY_ 10 it sits at top_ + 10 closed and top_ + 8 open.
        DrawImagePart(graphics, arrowImage_.get(),
                      SkinRect{left_ + arrowX_, top_ + arrowY_ - (arrowOpen_ ? kArrowOpenLift : 0), frameWidth, h},
                      SkinRect{frame * frameWidth, 0, frameWidth, h});
    }
}

bool CSkinButton_TextEx::OnLButtonUp(int x, int y) {
    {
        // Every release turns the arrow, also one the button does not take.
        OwnerWindowLock lock(owner_);
        arrowOpen_ = arrowOpen_ ? 0 : 1;
        MarkDirty();
    }
    // Comes last and outside the lock's scope, because the click it may report can unload the
    // button.
    return CSkinButton::OnLButtonUp(x, y);
}

}  // namespace vexo
