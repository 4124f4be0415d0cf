// CSkinButton_Check (tag "check_btn"): a check box with its caption beside
// it. A click toggles it; a check box that stands for several dependent items
// shows itself half-checked while only some of them are checked.
#pragma once

#include "skin/buttons/skin_button_text.h"

namespace vexo {

// The check image: 4 columns (normal, hover, pressed, disabled) by 3 rows
// (unchecked, checked, half-checked).
constexpr int kCheckColumns = 4;
constexpr int kCheckRows = 3;
constexpr int kCheckColumnNormal = 0;
constexpr int kCheckColumnHover = 1;
constexpr int kCheckColumnPressed = 2;
constexpr int kCheckColumnDisabled = 3;
constexpr int kCheckRowUnchecked = 0;
constexpr int kCheckRowChecked = 1;
constexpr int kCheckRowHalfChecked = 2;

// A disabled check box with this id still takes the mouse (for its tooltip).
constexpr wchar_t kProtectEyeId[] = L"protect_eye";

class CSkinButton_Check : public CSkinButton_Text {
public:
    static CSkinCtrl* Make() { return new CSkinButton_Check(); }
    CSkinButton_Check();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    // "text" and the check box's own commands only.
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    // The box (a square of the button's height) and the caption beside it.
    bool HitTest(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;

    bool Checked() const { return checked_ != 0; }
    bool HalfChecked() const { return halfChecked_ != 0; }
    int TextWidth() const { return textWidth_; }
    int ChildNumber() const { return childNumber_; }
    int CheckedCount() const { return checkedCount_; }

protected:
    ~CSkinButton_Check() override = default;

private:
    int SetCaption(int wParam, int lParam);
    void SetCheckedCount(int count);

    int checked_ = 0;
    int halfChecked_ = 0;
    int textWidth_ = 0;
    int childNumber_ = 0;
    int checkedCount_ = 0;
};

}  // namespace vexo
