/*
 * Borrows a window's device context and returns it to the same window.
 */
#include "platform/gdi/device_context.h"

namespace vexo {

WindowDC::WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(hwnd ? ::GetDC(hwnd) : nullptr) {}

WindowDC::~WindowDC() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
}

}  // namespace vexo
