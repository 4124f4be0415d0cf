// CSkinButton (tag "btn"): a clickable element drawn from a strip of state
// frames (normal, hover, pressed, disabled, hit mask), or as a flat
// rectangle without an image. It can fade its hover frame in and out, report
// drags, and be drawn from three parts (two caps and a stretched middle).
#pragma once

#include "skin/skin_ctrl.h"
#include "skin/text/life_token.h"

#include <cstdint>
#include <string>

namespace vexo {

class CSkinText;

// Frames of a button strip, side by side.
constexpr int kButtonFrameCount = 5;
constexpr int kButtonFrameNormal = 0;
constexpr int kButtonFrameHover = 1;
constexpr int kButtonFramePressed = 2;
constexpr int kButtonFrameDisabled = 3;
constexpr int kButtonFrameHitMask = 4;  // also the chosen look of a text-ex button

// Fade state bits (the animation flags).
constexpr uint32_t kFadeIdle = 0x02;        // idle after a fade-out
constexpr uint32_t kFadeIn = 0x04;          // fading in
constexpr uint32_t kFadeHoverPhase = 0x08;  // the mouse is over the button
constexpr uint32_t kFadeOut = 0x10;         // fading out
constexpr uint32_t kFadeHoverFrame = 0x20;  // the hover frame is showing

constexpr uint32_t kFadeStepsDefault = 12;  // ticks of a full fade (about 120 ms)

// Button notification codes (the wparam; the message is the command number).
constexpr int kButtonClick = 0;       // released over the button; with "bdrag" also: the mouse left
constexpr int kButtonEnter = 1;       // "bdrag": the mouse entered; step button: the repeat starts
constexpr int kButtonPress = 2;       // "bdrag": pressed at x; step button: a repeat tick
constexpr int kButtonRelease = 3;     // "bdrag": released at x; "SendMsg"
constexpr int kButtonDrag = 4;        // "bdrag": moved to a new x while pressed

class CSkinButton : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new CSkinButton(); }
    CSkinButton();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool HitTest(int x, int y) override;
    bool Tick() override;
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int x, int y) override;

    uint32_t AnimationFlags() const { return animationFlags_; }
    uint32_t FadeCounter() const { return fadeCounter_; }
    uint32_t FadeSteps() const { return fadeSteps_; }
    bool Auto() const { return auto_ != 0; }
    bool Chosen() const { return chosen_ != 0; }
    bool DragEvents() const { return dragEvents_ != 0; }
    bool ClickThroughTransparency() const { return clickThroughAlpha_ != 0; }
    bool MoveShow() const { return moveShow_ != 0; }
    bool PressOffset() const { return pressOffset_ != 0; }
    bool ThreePart() const { return threePart_ != 0; }
    uint32_t FlatColour() const { return flatColour_; }
    const std::wstring& ImagePath() const { return imagePath_; }
    // The opacity the hover frame is drawn with now.
    float CurrentHoverAlpha() const;

protected:
    ~CSkinButton() override;

    // Every mouse handler does nothing for a disabled or invisible button or
    // one outside its show area.
    bool MouseAllowed() const;
    // Whether the hover look is drawn: with "auto" while the hover frame is
    // active (through its fade), otherwise while the mouse is over it.
    bool PaintHovered() const;
    // The child that carries the button's caption: "txt" for a plain button.
    virtual ISkin* TextChild() const;
    // The caption as a text element, when it is one.
    CSkinText* CaptionText() const;
    // The state frame, then the children.
    void PaintButton(Gdiplus::GpGraphics* graphics);
    // The children, moved by one pixel while pressed (with "bDownMove"),
    // the caption faded while disabled.
    void PaintChildren(Gdiplus::GpGraphics* graphics, bool pressedLook, bool moveWhenPressed);
    // Frame `frame` of the main image (or the composed three-part image)
    // into the button's rectangle.
    void PaintFrame(Gdiplus::GpGraphics* graphics, int frame, float alpha);

    // Fields in the order the design lists them.
    float hoverAlpha_ = 0.2f;
    uint32_t animationFlags_ = 0;
    uint32_t fadeSteps_ = kFadeStepsDefault;
    uint32_t fadeCounter_ = 0;
    uint32_t chosenFrameColour_ = 0xFF5E5E5E;
    int held_ = 0;
    int auto_ = 1;
    uint32_t flatColour_ = 0xFFEFAAAA;
    int chosen_ = 0;
    GdipBitmap leftCap_, rightCap_;
    int dragEvents_ = 0;
    std::wstring imagePath_, leftImagePath_;
    int clickThroughAlpha_ = 0;
    int moveShow_ = 0;
    int threePart_ = 0;
    int pressX_ = 0;
    int pressOffset_ = 1;

    LifeToken life_;  // a notification's owner may unload the button

private:
    void PaintFlat(Gdiplus::GpGraphics* graphics);
    // The three parts side by side at the button's size; empty when it
    // cannot be made.
    GdipBitmap ComposeThreePart(int frame);
};

}  // namespace vexo
