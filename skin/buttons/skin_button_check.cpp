/*
 * Implements a check box with a caption, drawn from an image grid whose columns follow the mouse
 * state and whose rows follow the check state. A click toggles checked_ and reports the new value
 * to the owner, while commands change the same flags without a notification. Setting the caption
 * also measures it, and that width feeds the hit area. A box that stands for a group derives its
 * state from the number of checked children.
 */
#include "skin/buttons/skin_button_check.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_cursor.h"
#include "skin/skin_kind.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/text/image_part.h"
#include "skin/text/skin_font.h"
#include "skin/text/skin_text.h"

#include <cmath>
#include <cwchar>

namespace vexo {

CSkinButton_Check::CSkinButton_Check() { kind_ = kSkinKindCheckButton; }

int CSkinButton_Check::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinButton_Text::Parse(node, owner);
    checked_ = node.GetAttributeInt(L"check", 0) != 0 ? 1 : 0;
    halfChecked_ = node.GetAttributeInt(L"halfcheck", 0) != 0 ? 1 : 0;
    disabled_ = node.GetAttributeInt(L"disable", 0) != 0 ? 1 : 0;
    // SetCheckedCount compares its count with this total.
    childNumber_ = node.GetAttributeInt(L"childnum", 0);
    return 1;
}

bool CSkinButton_Check::HitTest(int x, int y) {
    if (!visible_ || !InShowArea()) return false;
    // A disabled box with the id kProtectEyeId still reports a hit, but it sets no cursor and
    // OnLButtonUp still refuses to toggle it.
    if (disabled_ && id_ != kProtectEyeId) return false;
    // The area is a square of the box's height plus the caption's width, and cx_ plays no part:
    // with cy_ 20 and textWidth_ 60 it is 80 wide.
    const SkinRect box{left_, top_, textWidth_ + cy_, cy_};
    if (!box.Contains(x, y)) return false;
    if (cursorIndex_ != kSkinCursorArrow && !disabled_) SetSkinCursor(cursorIndex_);
    return true;
}

void CSkinButton_Check::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    if (mainImage_) {
        int column = kCheckColumnNormal, row = kCheckRowUnchecked;
        if (disabled_) {
            column = kCheckColumnDisabled;
            // A disabled box has no half-checked look here; it shows as unchecked unless checked_
            // is set.
            row = checked_ ? kCheckRowChecked : kCheckRowUnchecked;
        } else {
            // checked_ wins when both flags are set, which can happen because the commands set
            // them independently.
            row = checked_ ? kCheckRowChecked : halfChecked_ ? kCheckRowHalfChecked : kCheckRowUnchecked;
            if (hover_) column = pressed_ ? kCheckColumnPressed : kCheckColumnHover;
        }
        const ImageSize size = GetImageSize(mainImage_.get());
        const int cellWidth = static_cast<int>(size.width / kCheckColumns);
        const int cellHeight = static_cast<int>(size.height / kCheckRows);
        DrawImagePart(graphics, mainImage_.get(), Rect(),
                      SkinRect{column * cellWidth, row * cellHeight, cellWidth, cellHeight});
    }
    PaintChildren(graphics, false, false);
}

bool CSkinButton_Check::OnLButtonUp(int x, int y) {
    if (disabled_) return false;
    bool clicked = false;
    int checked = 0;
    {
        OwnerWindowLock lock(owner_);
        pressed_ = 0;
        if (hover_) {
            // A click always leaves the half-checked state: from half-checked with checked_ 0 the
            // box becomes fully checked, and the next click unchecks it.
            halfChecked_ = 0;
            checked_ = checked_ ? 0 : 1;
        }
        CSkinCtrl::SetState(kSkinStateReleased);
        MarkDirty();
        clicked = HitTest(x, y);
        // The value is copied under the lock, so the owner is told the state this click produced.
        checked = checked_;
    }
    if (clicked) Notify(kButtonClick, checked);
    return true;
}

// The text is stored first, because the measuring below reads it back from the caption element.
// Without a text caption the old textWidth_ stays.
int CSkinButton_Check::SetCaption(int wParam, int lParam) {
    CSkinButton_Text::DoCommand(kCmdText, wParam, lParam);
    CSkinText* caption = CaptionText();
    if (!caption) return 0;
    // The caption may reach past the box: the hit area and the caption's
    // layout follow its measured width.
    HWND window = PointerFromArg<HWND__>(SendToOwner(kSkinMsgGetWindow, 0, 0));
    TextExtent extent = MeasureSkinText(window, caption->Text(), caption->Face(), caption->Size(), caption->FontStyle());
    textWidth_ = static_cast<int>(std::lround(extent.width));
    // Only a caption wider than the button is laid out again, at its full width; 57.6 measured
    // units round to 58, which exceeds a cx_ of 50.
    if (textWidth_ > cx_) {
        caption->ClearLayoutCache();
        caption->Layout(textWidth_, cy_);
    }
    return 0;
}

// With childNumber_ 5, a count of 3 gives half-checked and 5 gives checked. A count above the
// total, or a negative one, changes neither flag, so childNumber_ should be set before the count
// arrives.
void CSkinButton_Check::SetCheckedCount(int count) {
    checkedCount_ = count;
    if (count > 0 && count < childNumber_) {
        halfChecked_ = 1;
        checked_ = 0;
    } else if (count == childNumber_) {
        halfChecked_ = 0;
        checked_ = 1;
    } else if (count == 0 && childNumber_ > 0) {
        checked_ = 0;  // the half-checked flag is left as it is
    }
    MarkDirty();
}

// "GetCheck" is the query and returns without a repaint. Names not handled here are ignored rather
// than passed to the base class, so a base command needs its own branch, as the text command has.
int CSkinButton_Check::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdText) == 0) return SetCaption(wParam, lParam);
    if (std::wcscmp(name, kCmdGetCheck) == 0) return checked_;
    if (std::wcscmp(name, kCmdCheck) == 0) {
        checked_ = wParam != 0 ? 1 : 0;
    } else if (std::wcscmp(name, kCmdHalfCheck) == 0) {
        halfChecked_ = wParam != 0 ? 1 : 0;
    } else if (std::wcscmp(name, kCmdDisable) == 0) {
        disabled_ = wParam != 0 ? 1 : 0;
    } else if (std::wcscmp(name, kCmdChildNumber) == 0) {
        childNumber_ = wParam;
    } else if (std::wcscmp(name, kCmdCheckNumber) == 0) {
        SetCheckedCount(wParam);
        return 0;
    } else {
        return 0;
    }
    MarkDirty();
    return 0;
}

}  // namespace vexo
