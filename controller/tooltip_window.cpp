/*
 * Makes a tooltip window for the given owner and sets its wrap width and display time before
 * returning it, leaving the caller to destroy it.
 */
#include "controller/tooltip_window.h"

#include <commctrl.h>

namespace vexo {

HWND CreateTooltipWindow(HWND owner) {
    // The bar classes include the tooltip class, which must be registered before the window can be
    // created.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
    HWND tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                     WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                     reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
                                     nullptr);
    if (!tooltip) return nullptr;
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kTooltipMaxWidth);
    ::SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(kTooltipAutoPopMs, 0));
    return tooltip;
}

}  // namespace vexo
