// Painting of CSkinButton: the state frame or the flat look, the hover fade,
// three-part composition and the children.
#include "skin/buttons/skin_button.h"

#include "skin/skin_image.h"
#include "skin/text/image_part.h"
#include "skin/text/skin_text.h"

#include <algorithm>

namespace vexo {

namespace {

// The flat look of a button without an image.
constexpr ARGB kFlatOutline = 0xFF000000;
// Drawn inside the black outer line, so the hover mark shows on light and dark backgrounds alike.
constexpr ARGB kFlatHoverRing = 0xFFFFFFFF;
constexpr float kChosenFrameWidth = 3.0f;

// Draws nothing for an empty size or when the pen cannot be made. GDI+ puts the right and bottom
// lines at x + cx and y + cy, so a one-pixel outline covers cx + 1 by cy + 1 pixels; PaintFlat's
// offsets count on this.
void Outline(Gdiplus::GpGraphics* graphics, ARGB colour, float width, int x, int y, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    Gdiplus::GpPen* pen = nullptr;
    if (gp::GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen) != Ok) return;
    GdipPen owned(pen);
    gp::GdipDrawRectangleI(graphics, pen, x, y, cx, cy);
}

// Unlike Outline, this covers exactly cx by cy pixels, without the extra column and row.
void Fill(Gdiplus::GpGraphics* graphics, ARGB colour, int x, int y, int cx, int cy) {
    if (cx <= 0 || cy <= 0) return;
    GdipBrush brush = MakeSolidBrush(colour);
    gp::GdipFillRectangleI(graphics, brush.get(), x, y, cx, cy);
}

}  // namespace

// With auto_ set, the fade's kFadeHoverFrame flag decides instead of hover_, so the hover look
// follows the phases that Tick steps through.
bool CSkinButton::PaintHovered() const { return auto_ ? (animationFlags_ & kFadeHoverFrame) != 0 : hover_ != 0; }

// Runs from 0.2 at counter 0 to 1.0 at the last step: with 10 steps, counter 5 gives 0.2 + 0.8 *
// 0.5 = 0.6. Zero steps return early, which also avoids the division by zero, and the counter is
// clamped in case it exceeds the steps.
float CSkinButton::CurrentHoverAlpha() const {
    if (!auto_ || fadeSteps_ == 0) return 1.0f;
    const uint32_t c = std::min(fadeCounter_, fadeSteps_);
    return 0.2f + 0.8f * static_cast<float>(c) / static_cast<float>(fadeSteps_);
}

void CSkinButton::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !InShowArea() || !graphics) return;
    PaintButton(graphics);
}

// Without a main image the flat look replaces the frames, and neither the fade nor the caption's
// pressed state is touched.
void CSkinButton::PaintButton(Gdiplus::GpGraphics* graphics) {
    if (!mainImage_) {
        PaintFlat(graphics);
        PaintChildren(graphics, pressed_ != 0, true);
        return;
    }
    // Disabled wins over pressed, pressed over hovered.
    bool hovered = PaintHovered(), pressed = pressed_ != 0;
    int frame = kButtonFrameNormal;
    if (hovered) frame = kButtonFrameHover;
    if (pressed) frame = kButtonFramePressed;
    if (disabled_) {
        frame = kButtonFrameDisabled;
        // Clearing both flags draws the disabled frame at full alpha and keeps the children
        // unshifted.
        hovered = pressed = false;
    }
    // Told before PaintChildren draws the caption. The test is on the chosen frame, so a disabled
    // button that is still held reports false.
    if (CSkinText* caption = CaptionText()) caption->SetParentPressed(frame == kButtonFramePressed);

    // The hover frame is drawn alone, faded: what lies behind the button
    // shows through while it fades in and out.
    if (hovered) hoverAlpha_ = CurrentHoverAlpha();
    // A pressed button that still counts as hovered keeps hovered set, so its pressed frame takes
    // the hover alpha too.
    PaintFrame(graphics, frame, hovered ? hoverAlpha_ : 1.0f);
    PaintChildren(graphics, pressed, true);
}

// Frames lie side by side in the strip, so a frame's source starts at its index times the frame
// width: with frames 40 wide, frame 2 starts at x 80.
void CSkinButton::PaintFrame(Gdiplus::GpGraphics* graphics, int frame, float alpha) {
    if (cx_ <= 0 || cy_ <= 0) return;
    if (threePart_) {
        // Composed at the button's size first and drawn once, so the alpha applies to the finished
        // picture and not to each part.
        if (GdipBitmap composed = ComposeThreePart(frame)) {
            DrawImagePart(graphics, composed.get(), Rect(), SkinRect{0, 0, cx_, cy_}, alpha);
            return;
        }
        threePart_ = 0;  // it cannot be made at this size: a plain button from now on
    }
    ImageSize size = GetImageSize(mainImage_.get());
    const int frameWidth = static_cast<int>(size.width / kButtonFrameCount);
    DrawImagePart(graphics, mainImage_.get(), Rect(),
                  SkinRect{frame * frameWidth, 0, frameWidth, static_cast<int>(size.height)}, alpha);
}

// An empty result means the bitmap or its graphics could not be made; PaintFrame then falls back
// to the plain strip within the same paint.
GdipBitmap CSkinButton::ComposeThreePart(int frame) {
    GdipBitmap composed = NewArgbBitmap(cx_, cy_);
    if (!composed) return composed;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(composed.get(), &raw) != Ok) return GdipBitmap();
    GdipGraphics graphics(raw);
    const ImageSize leftSize = GetImageSize(leftCap_.get()), rightSize = GetImageSize(rightCap_.get()),
                    middleSize = GetImageSize(mainImage_.get());
    const int wl = static_cast<int>(leftSize.width / kButtonFrameCount);
    const int wr = static_cast<int>(rightSize.width / kButtonFrameCount);
    const int wm = static_cast<int>(middleSize.width / kButtonFrameCount);
    // Caps keep their own frame width and are stretched only in height. In a button 100 wide with
    // caps of 10 and 12, the middle starts at x 10 and is 78 wide.
    DrawImagePart(graphics.get(), leftCap_.get(), SkinRect{0, 0, wl, cy_},
                  SkinRect{frame * wl, 0, wl, static_cast<int>(leftSize.height)});
    // The middle leaves out its last column: stretched, it would blend with
    // the next frame.
    DrawImagePart(graphics.get(), mainImage_.get(), SkinRect{wl, 0, cx_ - wr - wl, cy_},
                  SkinRect{frame * wm, 0, std::max(1, wm - 1), static_cast<int>(middleSize.height)});
    DrawImagePart(graphics.get(), rightCap_.get(), SkinRect{cx_ - wr, 0, wr, cy_},
                  SkinRect{frame * wr, 0, wr, static_cast<int>(rightSize.height)});
    return composed;
}

void CSkinButton::PaintFlat(Gdiplus::GpGraphics* graphics) {
    // The fill fits just inside the outline: for a button 20 wide at left 0, the outline stands in
    // columns 2 and 18 and the fill covers 3 to 17.
    Fill(graphics, flatColour_, left_ + 3, top_ + 3, cx_ - 5, cy_ - 5);
    Outline(graphics, kFlatOutline, 1.0f, left_ + 2, top_ + 2, cx_ - 4, cy_ - 4);
    if (hover_ && !chosen_) {
        Outline(graphics, kFlatHoverRing, 1.0f, left_ + 1, top_ + 1, cx_ - 2, cy_ - 2);
        Outline(graphics, kFlatOutline, 1.0f, left_, top_, cx_, cy_);
    }
    // Drawn last, over the fill. The pen is centred on its line, so at width 20 it covers columns
    // 2 to 4 and 16 to 18, hiding the black outline.
    if (chosen_) Outline(graphics, chosenFrameColour_, kChosenFrameWidth, left_ + 3, top_ + 3, cx_ - 6, cy_ - 6);
}

void CSkinButton::PaintChildren(Gdiplus::GpGraphics* graphics, bool pressedLook, bool moveWhenPressed) {
    const bool moved = moveWhenPressed && pressedLook && pressOffset_ && !disabled_;
    // A disabled button shows its caption at half its alpha, for this paint.
    CSkinText* caption = disabled_ ? CaptionText() : nullptr;
    // Saved so that the caption gets its own colour back after the paint; otherwise the dimmed
    // colour would remain once the button is enabled again.
    const uint32_t colour = caption ? caption->Colour() : 0;
    // Clearing the top bit turns alpha 0xFF into 0x7F; an alpha already below 0x80 stays as it is.
    if (caption) caption->SetColour(colour & 0x7FFFFFFF);
    // Shifts only the drawing by one pixel each way; the children's own positions do not change.
    // The opposite shift below must follow, because callers go on drawing with the same graphics.
    if (moved) gp::GdipTranslateWorldTransform(graphics, 1, 1, Gdiplus::MatrixOrderPrepend);
    // Named with its class on purpose: a plain Paint call would be virtual and come back into the
    // button's own painting.
    CSkinCtrl::Paint(graphics);
    if (moved) gp::GdipTranslateWorldTransform(graphics, -1, -1, Gdiplus::MatrixOrderPrepend);
    if (caption) caption->SetColour(colour);
}

}  // namespace vexo
