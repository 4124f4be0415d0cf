// CSkinSlider: what the mouse does to it. Every handler is silent while the
// slider is disabled or hidden.
#include "skin/sliders/skin_slider.h"

#include "skin/owner_window_lock.h"
#include "skin/sliders/slider_fraction.h"
#include "skin/sliders/slider_notify.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

// Differences below these are no move of the position.
constexpr double kPressEpsilon = 0.000001;
constexpr double kDragEpsilon = 0.00001;
// Positions at most this close to an end are that end after a step.
constexpr double kStepEndEpsilon = 0.00001;
// A hover position this close to 0 is stored as a tiny positive value, which
// readers see as 0.
constexpr float kHoverFloor = 0.0001f;
constexpr float kHoverNearZero = 0.00001f;

}  // namespace

bool CSkinSlider::OnMouseEnter(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !HitTest(x, y)) return true;
    over_ = 1;
    const int mark = HitSkipMark(x, y);
    if (mark != kSkipMarkNone) {
        Notify(kSkipMarkEnter, mark);
        return true;
    }
    thumbOver_ = HitThumb(x, y);
    Notify(kSliderEnter, 0);
    MarkDirty();
    return true;
}

bool CSkinSlider::OnMouseMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_) return false;
    RefreshTravel();
    const int mark = HitSkipMark(x, y);
    if (mark != kSkipMarkNone) {
        Notify(kSkipMarkMove, mark);
        return false;
    }
    double hover;
    if (vertical_)
        hover = PixelFraction(y - top_ - ThumbHeight() / 2, verticalTravel_);
    else
        hover = PixelFraction(x - left_ - FrameWidth() / 2, cx_ - FrameWidth());
    hoverPosition_ = hover < kHoverFloor ? kHoverNearZero : static_cast<float>(hover);
    thumbOver_ = HitThumb(x, y);
    if (thumbOver_ != thumbHoverDrawn_) MarkDirty();
    return false;
}

bool CSkinSlider::OnMouseLeave() {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_) return true;
    if (!pressed_) Notify(kSliderLeave, 0);
    thumbOver_ = 0;
    over_ = 0;
    MarkDirty();
    return true;
}

double CSkinSlider::PressFraction(int x, int y) const {
    // Measured from the thumb's centre at position 0.
    if (vertical_) return PixelFraction(y - top_ - ThumbHeight() / 2, verticalTravel_);
    return PixelFraction(x - left_ - ThumbImageWidth() / 10, travel_);
}

bool CSkinSlider::OnLButtonDown(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !HitTest(x, y) || !seekAllowed_) return true;
    pressed_ = 1;
    const int mark = HitSkipMark(x, y);
    if (mark != kSkipMarkNone) {
        skipPressed_ = 1;
        Notify(kSkipMarkPress, mark);
        return true;
    }
    RefreshTravel();

    // Where in the thumb the press landed, so that dragging it keeps that
    // point under the mouse.
    const int half = vertical_ ? ThumbHeight() / 2 : FrameWidth() / 2;
    const int centre = vertical_ ? static_cast<int>(std::floor(verticalTravel_ * position_ + top_ + half))
                                 : static_cast<int>(std::floor(travel_ * position_ + left_ + half));
    grabOffset_ = half >= 1 ? std::clamp((vertical_ ? y : x) - centre, 1 - half, half - 1) : 0;

    dragFromThumb_ = HitThumb(x, y);
    thumbOver_ = 0;  // the pressed frame is drawn now
    if (!dragFromThumb_) {
        const float p = PressPosition(PressFraction(x, y));
        if (stepStyle_) {
            // One step toward the press; a press level with the thumb stays.
            double moved = position_;
            if (p > position_ + kStepEndEpsilon)
                moved += stepLength_ / 100.0;
            else if (p < position_ - kStepEndEpsilon)
                moved -= stepLength_ / 100.0;
            position_ = moved <= kStepEndEpsilon ? 0.0f : moved >= 1.0 - kStepEndEpsilon ? 1.0f : static_cast<float>(moved);
        } else if (std::fabs(p - position_) > kPressEpsilon) {
            position_ = p;
        }
    }
    NotifyPosition(kSliderPress);
    MarkDirty();
    return true;
}

bool CSkinSlider::OnCaptureMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_ || !pressed_ || !seekAllowed_ || skipPressed_) return false;
    if (stepStyle_ && !dragFromThumb_) return false;  // step sliders move by clicks, or by the thumb
    RefreshTravel();
    double p;
    if (vertical_) {
        p = dragFromThumb_ ? PixelFraction(y - top_ - grabOffset_ - ThumbHeight() / 2, cy_ - ThumbHeight())
                           : PixelFraction(y - top_ - ThumbHeight() / 2, verticalTravel_);
    } else {
        p = dragFromThumb_ ? PixelFraction(x - left_ - grabOffset_ - FrameWidth() / 2, cx_ - FrameWidth())
                           : PixelFraction(x - left_ - ThumbImageWidth() / 10, travel_);
    }
    const float q = DragPosition(p);
    // The ends are always reported, so a drag to the end says exactly 1 even
    // after a last report just short of it.
    if (std::fabs(q - position_) > kDragEpsilon || q == 0.0f || q == 1.0f) {
        position_ = q;
        hoverPosition_ = q;
        NotifyPosition(kSliderDrag);
    }
    MarkDirty();
    return false;
}

bool CSkinSlider::OnLButtonUp(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!visible_ || disabled_) return true;
    MarkDirty();
    const bool skipPress = skipPressed_ != 0, press = pressed_ != 0;
    ClearPress();
    thumbOver_ = HitThumb(x, y);
    if (seekAllowed_) {
        if (skipPress)
            Notify(kSkipMarkRelease, 0);
        else if (press)
            NotifyPosition(kSliderRelease);
    }
    // The mouse left during the drag, when leaving could not be told; a
    // release back inside is followed by an enter instead.
    if (press && !over_ && !HitTest(x, y)) Notify(kSliderLeave, 0);
    return true;
}

}  // namespace vexo
