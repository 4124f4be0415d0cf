/*
 * Subclasses the browser's window and finds the instance again through the window's user-data
 * slot. Painting is answered here, while other messages go to the controller first and fall back
 * to default handling when it declines them. A play-state message the controller took is then
 * passed on to the page.
 */
#include "hosts/plugin/plugin_window.h"

#include "controller/host_messages.h"
#include "hosts/plugin/install_notice.h"
#include "hosts/plugin/scriptable_plugin_object.h"
#include "hosts/plugin/state_event.h"

namespace vexo::plugin {

namespace {

PluginInstanceData* InstanceOf(HWND window) {
    return reinterpret_cast<PluginInstanceData*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Both conditions matter: until bootstrap is done, missing engines are not yet a reason to show
// the notice.
bool NoticeWanted(const ScriptablePluginObject& ctrl) { return ctrl.BootstrapDone() && !ctrl.EnginesReady(); }

LRESULT OnPaint(HWND window, const ScriptablePluginObject& ctrl) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even with nothing to draw, because they validate the update
    // region; without them Windows would keep sending WM_PAINT.
    HDC dc = ::BeginPaint(window, &paint);
    if (dc && NoticeWanted(ctrl)) {
        RECT area;
        ::GetClientRect(window, &area);
        DrawInstallNotice(dc, area);
    }
    ::EndPaint(window, &paint);
    return 0;
}

LRESULT OnEraseBackground(HWND window, HDC dc, const ScriptablePluginObject& ctrl) {
    if (dc && NoticeWanted(ctrl)) {
        RECT area;
        ::GetClientRect(window, &area);
        DrawInstallNotice(dc, area);
    }
    return 0;
}

// After the controller has taken the new state: the page hears of it, and a
// finished playback moves the page on.
void OnPlayStateChanged(const PluginInstanceData& data, ScriptablePluginObject& ctrl, int state) {
    FireStateChanged(data, state);
    if (state != kPlayStateFinished) return;
    std::wstring next;
    // A negative result or an empty address leaves the page where it is.
    if (ctrl.get_NextWebPage(&next) >= 0 && !next.empty()) OpenNextPage(data, next);
}

}  // namespace

void AttachWindow(PluginInstanceData* data, HWND window) {
    // The user data is set before the procedure is swapped, so the first message to reach
    // PluginWindowProc already finds its instance.
    data->window = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
    data->previousProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PluginWindowProc)));
}

void ReleaseWindow(PluginInstanceData* data) {
    // Clearing the window below makes a second release a no-op.
    if (!data->window) return;
    if (data->previousProcedure)
        ::SetWindowLongPtrW(data->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(data->previousProcedure));
    ::SetWindowLongPtrW(data->window, GWLP_USERDATA, 0);
    data->previousProcedure = nullptr;
    data->window = nullptr;
}

LRESULT CALLBACK PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PluginInstanceData* data = InstanceOf(window);
    // The script object is the controller, so until it exists, or once the slot is cleared,
    // messages get default handling.
    if (!data || !data->scriptable) return ::DefWindowProcW(window, message, wParam, lParam);
    ScriptablePluginObject& ctrl = *data->scriptable;
    switch (message) {
    case WM_PAINT:
        return OnPaint(window, ctrl);
    case WM_ERASEBKGND:
        return OnEraseBackground(window, reinterpret_cast<HDC>(wParam), ctrl);
    default:
        break;
    }
    if (!ctrl.RouteHostMessage(message, wParam, lParam)) return ::DefWindowProcW(window, message, wParam, lParam);
    // Reached only after the controller accepted the message, so script handling the event reads
    // the new state; lParam carries that state.
    if (message == kMsgPlayStateChanged) OnPlayStateChanged(*data, ctrl, static_cast<int>(lParam));
    return 0;
}

}  // namespace vexo::plugin
