// CSkinSlider (tag "slider"): a horizontal or vertical slider whose position
// is a fraction from 0 to 1, picked by a press on the track, a drag of the
// thumb or, in step style, moved by a fixed step per click. It can show two
// skip marks (the seek bar's opening and ending credits) that take the mouse
// themselves.
#pragma once

#include "skin/skin_ctrl.h"

namespace vexo {

// The slider's numbered images ("image0" to "image5").
constexpr int kSliderImageThumb = 0;       // 5 frames side by side: normal, thumb hovered, pressed, ...
constexpr int kSliderImageTrack = 1;       // the bar; the seek bar's whole background
constexpr int kSliderImagePlayedEnd = 2;   // seek bar: right end of the played part, fixed width
constexpr int kSliderImageDownloaded = 3;  // seek bar: fill of the download map
constexpr int kSliderImagePlayedBody = 4;  // seek bar: the played part, stretched
constexpr int kSliderImageSkipMark = 5;    // the skip marks, also their hit areas
constexpr int kSliderImageCount = 6;

constexpr int kThumbFrameCount = 5;
// Thumb frames.
constexpr int kThumbFrameNormal = 0;
constexpr int kThumbFrameHovered = 1;
constexpr int kThumbFramePressed = 2;

class CSkinSlider : public CSkinCtrl {
public:
    CSkinSlider();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    int Layout(int parentWidth, int parentHeight) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool HitTest(int x, int y) override { return Rect().Contains(x, y); }
    bool Tick() override;
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int x, int y) override;
    bool OnMouseMove(int x, int y) override;

    // Whether the point lies on the thumb (the slot after the element
    // interface's own).
    virtual bool HitThumb(int x, int y);

    float Position() const { return position_; }
    // The fraction under the mouse, kept in [0, 1].
    float HoverPosition() const;
    bool SeekAllowed() const { return seekAllowed_ != 0; }
    bool SkipMarksShown() const { return skipShown_ != 0; }
    float SkipStart() const { return skipStart_; }
    float SkipEnd() const { return skipEnd_; }
    bool IsVertical() const { return vertical_ != 0; }
    bool IsStepStyle() const { return stepStyle_ != 0; }
    float StepLength() const { return stepLength_; }
    // Pixels the thumb travels along the bar.
    int Travel() const { return travel_; }
    Gdiplus::GpBitmap* Image(int slot) const;

protected:
    ~CSkinSlider() override = default;

    // Travel from the current size and thumb; the seek bar measures it
    // differently.
    virtual void RefreshTravel();

    int ThumbImageWidth() const;
    int FrameWidth() const { return ThumbImageWidth() / kThumbFrameCount; }
    int ThumbHeight() const;
    int ThumbFrame() const;
    // The skip mark under the point: kSkipMarkStart, kSkipMarkEnd or
    // kSkipMarkNone (also while the marks are hidden or have no image).
    int HitSkipMark(int x, int y);
    // Where a mark at this fraction lies, relative to the slider, moved left
    // to end inside it.
    int SkipMarkX(float fraction) const;
    bool HasSkipMark(int mark) const;
    // Forgets a press (release, disabling, hiding).
    void ClearPress();
    // Accepts a position from outside; false (and no change) for NaN.
    bool SetPosition(double value);

    void NotifyPosition(int code);

    // Fields in the order the design lists them.
    float stepLength_ = 0;
    int stepStyle_ = 0;
    GdipBitmap images_[kSliderImageCount];
    float position_ = 0;
    int over_ = 0;
    int thumbOver_ = 0;
    int dragFromThumb_ = 0;
    int thumbHoverDrawn_ = 0;
    int travel_ = 0;
    int verticalTravel_ = 0;
    int vertical_ = 0;
    int grabOffset_ = 0;
    int seekAllowed_ = 1;
    float hoverPosition_ = 0;
    int skipShown_ = 0;
    float skipStart_ = 0;
    float skipEnd_ = 0;
    int skipPressed_ = 0;

private:
    void PaintSlider(Gdiplus::GpGraphics* graphics);
    double PressFraction(int x, int y) const;
};

}  // namespace vexo
