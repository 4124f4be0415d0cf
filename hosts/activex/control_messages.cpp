// The control window's message map: creation starts the player with the
// page's address, destruction closes it, the controller's own messages are
// routed as the plug-in routes them, and a play-state change becomes the
// StateChanged event (and, at the end of playback, the next page).
#include "hosts/activex/page_address.h"
#include "hosts/activex/vexo_ctrl.h"

#include "controller/host_messages.h"
#include "hosts/plugin/install_notice.h"
#include "hosts/plugin/state_event.h"

namespace vexo::activex {

namespace {

// DISPID of StateChanged in the event interface.
constexpr DISPID kStateChangedId = 1;

// The controller's messages, routed to it as the plug-in routes them; the
// control answers each with 0 whatever the controller made of it.
constexpr UINT kRoutedMessages[] = {
    WM_SIZE,         WM_TIMER,           WM_COMMAND,    WM_KEYDOWN,     kMsgOpenMedia,
    kMsgMediaEngine, kMsgStatusNote,     kMsgAdShow,    kMsgPrivateList, kMsgRelease3DPanel,
    kMsgTagPanel,    kMsgAdPageReady,    kMsgOpenPage,  kMsgEnginesReady, kMsgOpenPendingPage,
};

bool Routed(UINT message) {
    for (UINT routed : kRoutedMessages)
        if (routed == message) return true;
    return false;
}

}  // namespace

bool CVexoCtrl::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_CREATE:
        result = OnCreate();
        return true;
    case WM_DESTROY:
        result = OnDestroy();
        return true;
    case WM_PAINT:
        result = OnPaint();
        return true;
    case kMsgPlayStateChanged:
        result = OnPlayStateChanged(static_cast<int>(lParam));
        return true;
    case kMsgVideoLayout:
        result = OnVideoLayout();
        return true;
    default:
        break;
    }
    // The controller's private messages (its workers' hand-overs) are routed
    // too; what it does not take goes to the default handling.
    if (!RouteHostMessage(message, wParam, lParam) && !Routed(message)) return false;
    result = 0;
    return true;
}

LRESULT CVexoCtrl::OnCreate() {
    SetPageUrl(FindPageAddress(clientSite_.get()));
    CreatePlayer(window_.hwnd());
    return 0;
}

LRESULT CVexoCtrl::OnDestroy() {
    ClosePlayer();
    return 0;
}

LRESULT CVexoCtrl::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_.hwnd(), &paint);
    RECT area;
    if (dc && InstallNoticeWanted() && ::GetClientRect(window_.hwnd(), &area)) plugin::DrawInstallNotice(dc, area);
    ::EndPaint(window_.hwnd(), &paint);
    return 0;
}

LRESULT CVexoCtrl::OnPlayStateChanged(int state) {
    RouteHostMessage(kMsgPlayStateChanged, 0, state);
    FireStateChanged(state);
    if (state != plugin::kPlayStateFinished) return 0;
    std::wstring next;
    if (CVexoCtrlBase::get_NextWebPage(&next) >= 0 && !next.empty()) OpenNextPage(next);
    return 0;
}

// The 2D-to-3D panel changed the picture: the layout follows the video
// size the play window reads from the engine again.
LRESULT CVexoCtrl::OnVideoLayout() {
    if (!Closing()) Relayout();
    return 0;
}

void CVexoCtrl::FireStateChanged(int state) {
    VARIANTARG argument;
    ::VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = state;
    com::FireEvent(events_, kStateChangedId, &argument, 1, ::GetUserDefaultLCID());
}

// Only a page on the web is opened: the text comes from the page's script.
void CVexoCtrl::OpenNextPage(const std::wstring& address) {
    if (!plugin::IsNavigableAddress(address)) return;
    Bstr text(address);
    if (ComRef<IHTMLLocation> location = FindTopLocation(clientSite_.get())) {
        location->put_href(text.get());
        return;
    }
    if (ComRef<IWebBrowser2> browser = FindTopBrowser(clientSite_.get())) {
        Variant none[4];
        browser->Navigate(text.get(), none[0].get(), none[1].get(), none[2].get(), none[3].get());
    }
}

}  // namespace vexo::activex
