// Tooltips of CSkinWindow: the text of the hovered element, shown through the
// tooltip control the owner provides (message 16426).
#include "skin/skin_window.h"

#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_message.h"
#include "skin/tooltip_ids.h"

#include <cwchar>

namespace vexo {

namespace {
constexpr wchar_t kSeekBarId[] = L"mediaPos";
}  // namespace

HWND CSkinWindow::TooltipControl() {
    return PointerFromArg<HWND__>(SendToOwner(kSkinMsgGetTooltipControl, 0, 0));
}

// The buffer starts zeroed, so an owner that writes nothing yields an empty string.
std::wstring CSkinWindow::OwnerString(int stringId) {
    wchar_t buffer[kSkinTextBufferSize] = {};
    SendToOwner(kSkinMsgLoadString, stringId, ArgFromPointer(buffer));
    buffer[kSkinTextBufferSize - 1] = 0;
    return buffer;
}

// The control finds the tool by the hwnd and uId in toolInfo_, so these must still be the values
// it was added with.
void CSkinWindow::RemoveTooltip() {
    if (HWND tooltip = TooltipControl()) ::SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
    tooltipShown_ = 0;
}

// Runs on moves within the element already hovered. The text comes from the element's own tip,
// else from the owner's string for its id; the seek bar and unmute cases replace that, and the
// owner gets the last word.
void CSkinWindow::UpdateTooltip(ISkin* element, HWND tooltip) {
    const std::wstring previous = tooltipText_;
    std::wstring id;
    element->GetId(id);

    wchar_t buffer[kSkinTextBufferSize] = {};
    element->DoCommand(kCmdGetTip, ArgFromPointer(buffer), kSkinTextBufferSize);
    buffer[kSkinTextBufferSize - 1] = 0;
    std::wstring text = buffer;
    if (text.empty()) text = OwnerString(TooltipStringIdOf(id));

    bool inPlace = false;
    if (id == kSeekBarId) {
        // The seek bar's text follows the position under the mouse.
        wchar_t seek[kSkinTextBufferSize] = {};
        OnEngineEvent(kSkinMsgSeekTooltip, ArgFromPointer(seek), 0);
        seek[kSkinTextBufferSize - 1] = 0;
        if (seek[0]) {
            text = seek;
            // With a tool already showing, the seek text is swapped inside it instead of removing
            // and adding the tool again.
            inPlace = tooltip && tooltipShown_;
        }
    }
    if (id == L"unmute" || id == L"min_unmute")
        text = OwnerString(kStringUnmuteTooltipPrefix) + OwnerString(kStringMuteTooltip);

    wcsncpy(toolText_, text.c_str(), kSkinTextBufferSize - 1);
    toolText_[kSkinTextBufferSize - 1] = 0;
    // The callback receives the buffer itself and may rewrite it, so the text is read back from
    // toolText_ afterwards.
    OnEngineEvent(kSkinMsgTooltipText, ArgFromPointer(id.c_str()), ArgFromPointer(toolText_));
    text = toolText_;
    tooltipText_ = text;

    // Unchanged text, compared without regard to case, ends here, so repeated moves do not disturb
    // the control. A hover change clears tooltipText_, which lets the next element's text through.
    if (_wcsicmp(text.c_str(), previous.c_str()) == 0) return;
    // Removal comes before the length test, so a text of 0 or 1 characters still takes the old
    // tooltip away. It also resets tooltipShown_, which opens the way to adding the new one.
    if (tooltipShown_ && !inPlace) RemoveTooltip();
    // A one-character text is never shown.
    if (!((!tooltipShown_ && tooltip) || inPlace) || text.size() <= 1) return;

    toolInfo_ = TOOLINFOW{};
    // The V2 size leaves out the trailing lpReserved field, which older common controls do not
    // accept.
    toolInfo_.cbSize = TTTOOLINFOW_V2_SIZE;
    // The control subclasses the window to see its mouse messages, so none have to be relayed.
    toolInfo_.uFlags = TTF_SUBCLASS;
    toolInfo_.hwnd = hwnd();
    toolInfo_.uId = 0;
    ::GetClientRect(hwnd(), &toolInfo_.rect);
    toolInfo_.hinst = ThisModule();
    // The pointer outlives this call inside toolInfo_, which is why the text sits in a member and
    // not in a local buffer.
    toolInfo_.lpszText = toolText_;
    if (!tooltipShown_) {
        ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&toolInfo_));
        ::SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
    } else if (SendToOwner(kSkinMsgPlayWindow, kPlayWindowKeepTooltip, 0) <= 0) {
        // The tool's current record is fetched first so that only its text changes. An answer
        // above 0 from the owner skips this update.
        TOOLINFOW current = {};
        current.cbSize = TTTOOLINFOW_V2_SIZE;
        current.hwnd = hwnd();
        current.uId = 0;
        current.lpszText = nullptr;  // the control would copy the old text into it
        ::SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&current));
        current.lpszText = toolText_;
        ::SendMessageW(tooltip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&current));
    }
    tooltipShown_ = 1;
}

}  // namespace vexo
