// CSkinButton_TextEx (tag "textex_btn"): a text button with a drop-down arrow
// that opens and closes on every release, and an optional chosen look
// (frame 4 of its strip) for buttons that stay selected.
#pragma once

#include "skin/buttons/skin_button_text.h"

namespace vexo {

// Arrow image: two frames side by side.
constexpr int kArrowFrameCount = 2;
constexpr int kArrowFrameClosed = 0;
constexpr int kArrowFrameOpen = 1;
// An open arrow sits this much higher.
constexpr int kArrowOpenLift = 2;
constexpr float kDefaultTextExSize = 8.5f;

class CSkinButton_TextEx : public CSkinButton_Text {
public:
    static CSkinCtrl* Make() { return new CSkinButton_TextEx(); }
    CSkinButton_TextEx() = default;

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    bool OnLButtonUp(int x, int y) override;

    bool ArrowOpen() const { return arrowOpen_ != 0; }
    bool SelectState() const { return selectState_ != 0; }
    int ArrowX() const { return arrowX_; }
    int ArrowY() const { return arrowY_; }
    float TextSize() const { return textSize_; }

protected:
    ~CSkinButton_TextEx() override = default;

private:
    GdipBitmap arrowImage_;
    int arrowOpen_ = 0;
    int selectState_ = 0;
    int arrowX_ = 0, arrowY_ = 0;
    float textSize_ = kDefaultTextExSize;
};

}  // namespace vexo
