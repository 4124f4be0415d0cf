/*
 * Gives a button its caption and passes text commands on to it. Parse can build the caption from a
 * named style, TextChild finds it again, and DoCommand forwards to it and marks the button for
 * repainting.
 */
#include "skin/buttons/skin_button_text.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/skin_store.h"
#include "skin/text/skin_text.h"

#include <cwchar>

namespace vexo {

CSkinButton_Text::CSkinButton_Text() { kind_ = kSkinKindTextButton; }

int CSkinButton_Text::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    // Asked before the base builds the children: a re-parse finds the
    // caption made from the style among them already.
    const bool built = ChildrenBuilt();
    CSkinButton::Parse(node, owner);
    styleName_ = node.GetAttribute(L"style");
    CXmlNode style;
    if (!styleName_.empty() && !built && FindSkinStyle(styleName_, style)) {
        CSkinText* caption = static_cast<CSkinText*>(CSkinText::Make());
        caption->SetOwner(owner_);
        caption->Parse(style, owner_);
        // Index 0 matters: it is the one place TextChild looks when the base class finds no
        // caption.
        InsertChild(0, caption, true);
    }
    return 1;
}

ISkin* CSkinButton_Text::TextChild() const {
    if (ISkin* caption = CSkinButton::TextChild()) return caption;
    ISkin* first = ChildAt(0);
    return first && first->GetKind() == kSkinKindText ? first : nullptr;
}

int CSkinButton_Text::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    if (std::wcscmp(name, kCmdSendMsg) == 0) return CSkinButton::DoCommand(name, wParam, lParam);
    OwnerWindowLock lock(owner_);
    ISkin* caption = TextChild();
    // Answered before the check below, though both give 0 without a caption.
    if (std::wcscmp(name, kCmdGetTxtWidth) == 0) return caption ? AsSkinCtrl(caption)->Rect().width : 0;
    if (!caption) return 0;
    if (std::wcscmp(name, kCmdText) == 0) {
        const int result = caption->DoCommand(kCmdText, wParam, lParam);
        // New text may need another size, so the cached layout is dropped before the caption is
        // laid out again within the button.
        AsSkinCtrl(caption)->ClearLayoutCache();
        caption->Layout(cx_, cy_);
        MarkDirty();
        return result;
    }
    if (std::wcscmp(name, kCmdSetFontColor) == 0 || std::wcscmp(name, kCmdSetLocalUnderLine) == 0) {
        // Only lParam is passed on; wParam is replaced by 0, and the caption's result is not
        // returned.
        caption->DoCommand(name, 0, lParam);
        MarkDirty();
    }
    return 0;
}

}  // namespace vexo
