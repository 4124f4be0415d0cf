/*
 * Registers the control's window class on first use, creates the child window from it and hands
 * each message of that window to the control.
 */
#include "hosts/activex/control_window.h"

#include "hosts/activex/vexo_ctrl.h"

namespace vexo::activex {

const wchar_t kControlWindowClass[] = L"VEXOPLAYERCLASS";

bool ControlWindow::Create(HWND parent, const RECT& position) {
    // A later Create reuses the class already held; a failed registration returns before a window
    // is made.
    if (!class_.held()) {
        WindowClassSpec classInfo;
        classInfo.name = kControlWindowClass;
        classInfo.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        // A window class accepts a system colour index plus one in place of a brush handle.
        classInfo.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        classInfo.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
        classInfo.procedure = &WindowImpl::StaticProcedure;
        if (!class_.Acquire(classInfo)) return false;
    }
    return WindowImpl::Create(kControlWindowClass, parent, kControlWindowStyle, 0, &position);
}

bool ControlWindow::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return control_.HandleWindowMessage(message, wParam, lParam, result);
}

}  // namespace vexo::activex
