// IOleObject, IOleControl and IQuickActivate: what a container calls to
// embed the control. The control has one look (DVASPECT_CONTENT), no
// verbs of its own beyond activation, no moniker and no clipboard form;
// its verbs and user type come from the registry.
#include "hosts/activex/vexo_ctrl.h"

namespace vexo::activex {

STDMETHODIMP CVexoCtrl::SetClientSite(IOleClientSite* site) {
    clientSite_ = ComRef<IOleClientSite>(site);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetClientSite(IOleClientSite** out) {
    if (!out) return E_POINTER;
    *out = clientSite_.get();
    if (*out) (*out)->AddRef();
    return S_OK;
}

STDMETHODIMP CVexoCtrl::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// Closing ends the in-place session (the window goes, and with it the
// player's user interface); saving is the container's business through
// the persistence interfaces.
STDMETHODIMP CVexoCtrl::Close(DWORD) {
    InPlaceDeactivate();
    if (oleAdvise_) oleAdvise_->SendOnClose();
    return S_OK;
}

STDMETHODIMP CVexoCtrl::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::GetClipboardData(DWORD, IDataObject** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) {
    if (site && !clientSite_) SetClientSite(site);
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return InPlaceActivate(verb, position);
    case OLEIVERB_HIDE:
        UIDeactivate();
        if (window_.hwnd()) ::ShowWindow(window_.hwnd(), SW_HIDE);
        return S_OK;
    default:
        return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
}

STDMETHODIMP CVexoCtrl::EnumVerbs(IEnumOLEVERB** out) {
    if (out) *out = nullptr;
    return OLE_S_USEREG;
}

STDMETHODIMP CVexoCtrl::Update() { return S_OK; }

STDMETHODIMP CVexoCtrl::IsUpToDate() { return S_OK; }

STDMETHODIMP CVexoCtrl::GetUserClassID(CLSID* out) { return GetClassID(out); }

STDMETHODIMP CVexoCtrl::GetUserType(DWORD, LPOLESTR* out) {
    if (out) *out = nullptr;
    return OLE_S_USEREG;
}

STDMETHODIMP CVexoCtrl::SetExtent(DWORD look, SIZEL* size) {
    if (look != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    if (size->cx != extent_.cx || size->cy != extent_.cy) dirty_ = true;
    extent_ = *size;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetExtent(DWORD look, SIZEL* size) {
    if (look != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::Advise(IAdviseSink* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!oleAdvise_) {
        const HRESULT hr = ::CreateOleAdviseHolder(oleAdvise_.put());
        if (FAILED(hr)) return hr;
    }
    return oleAdvise_->Advise(sink, cookie);
}

STDMETHODIMP CVexoCtrl::Unadvise(DWORD cookie) {
    return oleAdvise_ ? oleAdvise_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP CVexoCtrl::EnumAdvise(IEnumSTATDATA** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return oleAdvise_ ? oleAdvise_->EnumAdvise(out) : E_FAIL;
}

// The registry holds the same value; answering it here spares the container
// the registry and holds for an unregistered control too.
STDMETHODIMP CVexoCtrl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// The control has no mnemonics and reads no ambient properties.
STDMETHODIMP CVexoCtrl::GetControlInfo(CONTROLINFO*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::OnMnemonic(MSG*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::OnAmbientPropertyChange(DISPID) { return S_OK; }

// Events go out as they happen: the page is their only listener.
STDMETHODIMP CVexoCtrl::FreezeEvents(BOOL) { return S_OK; }

// The container hands over in one call what it would otherwise set one by
// one: the client site, the event sink and the view's advise sink.
STDMETHODIMP CVexoCtrl::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (!container || !control) return E_POINTER;
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL)) return E_INVALIDARG;
    const ULONG controlSize = control->cbSize;
    *control = QACONTROL{};
    control->cbSize = controlSize;
    HRESULT hr = SetClientSite(container->pClientSite);
    if (FAILED(hr)) return hr;
    if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    if (container->pUnkEventSink) events_.Advise(container->pUnkEventSink, &control->dwEventCookie);
    GetMiscStatus(DVASPECT_CONTENT, &control->dwMiscStatus);
    GetViewStatus(&control->dwViewStatus);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::SetContentExtent(LPSIZEL size) { return SetExtent(DVASPECT_CONTENT, size); }

STDMETHODIMP CVexoCtrl::GetContentExtent(LPSIZEL size) { return GetExtent(DVASPECT_CONTENT, size); }

}  // namespace vexo::activex
