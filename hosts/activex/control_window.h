// The control's own child window, of the class "VEXOPLAYERCLASS": the
// controller's host window. Its messages go to the control's message map.
#pragma once

#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"

namespace vexo::activex {

class CVexoCtrl;

extern const wchar_t kControlWindowClass[];
// Child, visible, clip children, clip siblings.
constexpr DWORD kControlWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

class ControlWindow final : public WindowImpl {
public:
    explicit ControlWindow(CVexoCtrl& control) : control_(control) {}

    // Registers the class for as long as this window object may make windows.
    bool Create(HWND parent, const RECT& position);

private:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    CVexoCtrl& control_;
    WindowClassUse class_;
};

}  // namespace vexo::activex
