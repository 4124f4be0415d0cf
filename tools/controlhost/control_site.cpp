#include "tools/controlhost/control_site.h"

#include <shlguid.h>

namespace vexo::controlhost {

namespace {
// The top-level browser service (a service provider of its own); MinGW
// declares it without putting it in an import library.
const GUID kTopLevelBrowser = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};
}  // namespace

ControlSite* ControlSite::Create(HWND parent, HWND frame, const RECT& place, PageBrowser* browser) {
    return new ControlSite(parent, frame, place, browser);
}

ControlSite::ControlSite(HWND parent, HWND frame, const RECT& place, PageBrowser* browser)
    : parent_(parent), frame_(frame), place_(place), browser_(browser) {
    if (browser_) browser_->AddRef();
}

ControlSite::~ControlSite() {
    if (active_) active_->Release();
    if (browser_) browser_->Release();
}

STDMETHODIMP ControlSite::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IParseDisplayName || iid == IID_IOleContainer)
        *out = static_cast<IOleContainer*>(this);
    else if (iid == IID_IServiceProvider)
        *out = static_cast<IServiceProvider*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ControlSite::Release() {
    ULONG left = count_.Release();
    if (left == 0) delete this;
    return left;
}

// --- IOleClientSite: the page is neither saved nor linked to ---
STDMETHODIMP ControlSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP ControlSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ControlSite::GetContainer(IOleContainer** container) {
    if (!container) return E_POINTER;
    *container = static_cast<IOleContainer*>(this);
    AddRef();
    return S_OK;
}
STDMETHODIMP ControlSite::ShowObject() { return S_OK; }
STDMETHODIMP ControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow ---
STDMETHODIMP ControlSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = parent_;
    return S_OK;
}
STDMETHODIMP ControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// --- IOleInPlaceSite: the control may always activate, at its element's place ---
STDMETHODIMP ControlSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP ControlSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP ControlSite::OnUIActivate() { return S_OK; }
STDMETHODIMP ControlSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                           LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;  // the frame is the page's only window object
    *position = place_;
    *clip = place_;
    // cb is the caller's: it says how much of the structure it has.
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = frame_;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}
STDMETHODIMP ControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP ControlSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP ControlSite::DeactivateAndUndo() { return S_OK; }
STDMETHODIMP ControlSite::OnPosRectChange(LPCRECT) { return S_OK; }

// --- IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, menus or accelerators ---
STDMETHODIMP ControlSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP ControlSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    // Held while the control is UI-active; it hands null when it deactivates.
    if (object) object->AddRef();
    if (active_) active_->Release();
    active_ = object;
    return S_OK;
}
void ControlSite::ForgetActiveObject() {
    if (active_) active_->Release();
    active_ = nullptr;
}
STDMETHODIMP ControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP ControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP ControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP ControlSite::EnableModeless(BOOL) { return S_OK; }
STDMETHODIMP ControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// --- IOleContainer: the page holds nothing else to enumerate or bind ---
STDMETHODIMP ControlSite::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG*, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ControlSite::EnumObjects(DWORD, IEnumUnknown** objects) {
    if (objects) *objects = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ControlSite::LockContainer(BOOL) { return S_OK; }

// --- IServiceProvider ---
STDMETHODIMP ControlSite::QueryService(REFGUID service, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The page's top-level browser is this site's own service provider,
    // which in turn hands out the browser.
    if (service == kTopLevelBrowser) return QueryInterface(iid, out);
    if (service == SID_SWebBrowserApp && browser_) return browser_->QueryInterface(iid, out);
    return E_NOINTERFACE;
}

}  // namespace vexo::controlhost
