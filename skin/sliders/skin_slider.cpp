// CSkinSlider: parsing, layout, painting, commands and state codes (the mouse
// is in skin_slider_mouse.cpp).
#include "skin/sliders/skin_slider.h"

#include "platform/text.h"
#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "skin/sliders/slider_drawing.h"
#include "skin/sliders/slider_fraction.h"
#include "skin/sliders/slider_notify.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace vexo {

namespace {

// Step length in percent when the step style is on and the skin names none.
constexpr float kDefaultStepLength = 5.0f;
// Smaller changes of the position are no change (and no repaint).
constexpr double kPositionEpsilon = 0.00000001;

}  // namespace

CSkinSlider::CSkinSlider() { kind_ = kSkinKindSlider; }

// Null means either a slot out of range or a slot without an image.
Gdiplus::GpBitmap* CSkinSlider::Image(int slot) const {
    return slot >= 0 && slot < kSliderImageCount ? images_[slot].get() : nullptr;
}

int CSkinSlider::ThumbImageWidth() const { return ImageWidth(images_[kSliderImageThumb].get()); }
int CSkinSlider::ThumbHeight() const { return ImageHeight(images_[kSliderImageThumb].get()); }

int CSkinSlider::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    // Emptied first, so that an image the new node does not name cannot survive from an earlier
    // parse.
    for (GdipBitmap& image : images_) image.reset();
    CSkinCtrl::Parse(node, owner);

    stepStyle_ = node.GetAttributeBool(L"isStepMoveStyle", false) ? 1 : 0;
    // The length is a percentage of the whole range: the default of 5 moves the position by 0.05
    // per click. An explicit value is read even when the step style is off.
    stepLength_ = static_cast<float>(node.GetAttributeFloat(L"fStepMoveLen", stepStyle_ ? kDefaultStepLength : 0.0));
    vertical_ = node.GetAttributeBool(L"vslider", false) ? 1 : 0;
    for (int i = 0; i < kSliderImageCount; ++i) {
        const std::wstring path = node.GetAttribute(FormatW(L"image%d", i));
        if (!path.empty()) LoadSkinImage(SkinPath(path), images_[i]);
    }
    // Needs the thumb image, so it follows the loading loop. The call is virtual, so a seek bar
    // measures its own way here.
    RefreshTravel();
    MarkDirty();
    return 1;
}

void CSkinSlider::Unload() {
    for (GdipBitmap& image : images_) image.reset();
    ClearPress();
    CSkinCtrl::Unload();
}

int CSkinSlider::Layout(int parentWidth, int parentHeight) {
    const int changed = CSkinCtrl::Layout(parentWidth, parentHeight);
    // Travel depends on the size, so it is measured after the base class has done its layout.
    RefreshTravel();
    return changed;
}

void CSkinSlider::RefreshTravel() {
    // One frame less than the width, so the thumb ends flush with the bar at position 1: a 200
    // wide bar with a 60 wide thumb image has 12 wide frames and a travel of 188.
    travel_ = cx_ - FrameWidth();
    verticalTravel_ = cy_ - ThumbHeight();
}

int CSkinSlider::ThumbFrame() const {
    // A press wins over hovering. Hovering needs both flags, because a release can set thumbOver_
    // before an enter has set over_.
    if (pressed_) return kThumbFramePressed;
    return over_ && thumbOver_ ? kThumbFrameHovered : kThumbFrameNormal;
}

float CSkinSlider::HoverPosition() const { return ReadFraction(hoverPosition_); }

void CSkinSlider::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    PaintSlider(graphics);
    CSkinCtrl::Paint(graphics);
}

void CSkinSlider::PaintSlider(Gdiplus::GpGraphics* graphics) {
    SliderSurface surface(cx_, cy_);
    if (!surface) return;
    RefreshTravel();
    Gdiplus::GpGraphics* g = surface.graphics();

    // The track runs along the whole slider, centred across it.
    if (Gdiplus::GpBitmap* track = images_[kSliderImageTrack].get()) {
        // The track keeps its thickness and is stretched lengthwise. A 6 high track on a 20 high
        // bar starts at 7; one thicker than the bar starts at 0.
        const int tw = ImageWidth(track), th = ImageHeight(track);
        const SkinRect source{0, 0, tw, th};
        if (vertical_)
            DrawImagePart(g, track, SkinRect{std::max(0, (cx_ - tw) / 2), 0, tw, cy_}, source);
        else
            DrawImagePart(g, track, SkinRect{0, std::max(0, (cy_ - th) / 2), cx_, th}, source);
    }
    if (Gdiplus::GpBitmap* thumb = images_[kSliderImageThumb].get()) {
        // The frame number times the frame width finds the frame: with 12 wide frames the pressed
        // one starts at column 24. The place is rounded as in HitThumb, so the picture and the hit
        // area agree.
        const int fw = FrameWidth(), th = ThumbHeight();
        const SkinRect source{ThumbFrame() * fw, 0, fw, th};
        if (vertical_)
            DrawImagePart(g, thumb, SkinRect{0, RoundHalfUp(position_ * verticalTravel_), fw, th}, source);
        else
            DrawImagePart(g, thumb, SkinRect{RoundHalfUp(position_ * travel_), 0, fw, th}, source);
    }
    // OnMouseMove compares against this and asks for a repaint only when the thumb's hover state
    // differs from what was drawn.
    thumbHoverDrawn_ = thumbOver_;
    surface.CopyTo(graphics, left_, top_);
}

// While the slider is hidden TakeDirty is not called, so a change made meanwhile is still pending
// when it is shown.
bool CSkinSlider::Tick() { return visible_ && TakeDirty(); }

bool CSkinSlider::SetPosition(double value) {
    float p = 0;
    // A refused value leaves the position alone. True means accepted, even if the position was
    // already there.
    if (!CommandPosition(value, p)) return false;
    if (std::fabs(p - position_) >= kPositionEpsilon) {
        position_ = p;
        MarkDirty();
    }
    return true;
}

void CSkinSlider::ClearPress() {
    // Tested before the fields are cleared, so that a call without any press causes no repaint.
    if (pressed_ || dragFromThumb_ || skipPressed_) MarkDirty();
    pressed_ = 0;
    dragFromThumb_ = 0;
    skipPressed_ = 0;
}

void CSkinSlider::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
    if (code == kSkinStateDisable || code == kSkinStateHide) {
        // A bar the controller switched off mid-drag must not stay pressed
        // (nor look hovered) once it comes back: its handlers are silent
        // meanwhile, so no release or leave would clear it.
        ClearPress();
        over_ = 0;
        thumbOver_ = 0;
    }
}

int CSkinSlider::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdClearPos) == 0) {
        SetPosition(0.0);
    } else if (std::wcscmp(name, kCmdSetPos) == 0) {
        // The argument is a pointer to a float, and a null one is ignored. A position set by
        // command is not announced through NotifyPosition; the mouse handlers do that.
        if (const float* value = PointerFromArg<const float>(lParam)) SetPosition(*value);
    } else if (std::wcscmp(name, kCmdCanSeek) == 0) {
        // Read by the press, drag and release handlers; hovering goes on regardless. The painting
        // does not depend on it, so no repaint is asked for.
        seekAllowed_ = wParam != 0;
    } else if (std::wcscmp(name, kCmdShowSkip) == 0) {
        skipShown_ = wParam != 0;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetSkip) == 0) {
        const float* start = PointerFromArg<const float>(wParam);
        const float* end = PointerFromArg<const float>(lParam);
        auto inRange = [](const float* v) { return v && *v >= 0.0f && *v <= 1.0f; };  // false for NaN
        // The pair is taken or dropped as a whole: 0.05 with 1.2 resets both and hides the marks.
        // A good pair does not show them by itself, which takes the show command.
        if (inRange(start) && inRange(end)) {
            skipStart_ = *start;
            skipEnd_ = *end;
        } else {
            skipShown_ = 0;
            skipStart_ = 0;
            skipEnd_ = 0;
        }
        MarkDirty();
    }
    return 0;
}

bool CSkinSlider::HitThumb(int x, int y) {
    const int fw = FrameWidth(), th = ThumbHeight();
    if (vertical_) return SkinRect{left_, top_ + RoundHalfUp(verticalTravel_ * position_), fw, th}.Contains(x, y);
    return SkinRect{left_ + RoundHalfUp(travel_ * position_), top_, fw, th}.Contains(x, y);
}

bool CSkinSlider::HasSkipMark(int mark) const {
    if (!skipShown_ || !images_[kSliderImageSkipMark]) return false;
    // The defaults of 0 and 0 give no start mark but do give an end mark once the marks are shown.
    return mark == kSkipMarkStart ? skipStart_ > 0.0f : skipEnd_ < 1.0f;
}

int CSkinSlider::SkipMarkX(float fraction) const {
    const int markWidth = ImageWidth(images_[kSliderImageSkipMark].get());
    // On a 400 wide bar an 8 wide mark at 0.99 would start at 396 and stick out, so it is moved to
    // 392.
    int x = RoundHalfUp(cx_ * fraction);
    if (x + markWidth > cx_) x = cx_ - markWidth;
    return x;
}

int CSkinSlider::HitSkipMark(int x, int y) {
    Gdiplus::GpBitmap* mark = images_[kSliderImageSkipMark].get();
    const int w = ImageWidth(mark), h = ImageHeight(mark);
    // The start mark is tried first.
    if (HasSkipMark(kSkipMarkStart) && SkinRect{left_ + SkipMarkX(skipStart_), top_, w, h}.Contains(x, y))
        return kSkipMarkStart;
    if (HasSkipMark(kSkipMarkEnd) && SkinRect{left_ + SkipMarkX(skipEnd_), top_, w, h}.Contains(x, y))
        return kSkipMarkEnd;
    return kSkipMarkNone;
}

// Passes the address of the live field, not a copy: whoever receives it must read it as a float,
// and a later read would see a later position.
void CSkinSlider::NotifyPosition(int code) { Notify(code, ArgFromPointer(&position_)); }

}  // namespace vexo
