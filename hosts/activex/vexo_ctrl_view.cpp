// IViewObjectEx and IDataObject: the control draws only the notice of a
// damaged installation (the player's windows cover it otherwise), is opaque
// and solid, and hands out no data formats.
#include "hosts/activex/vexo_ctrl.h"

#include "hosts/plugin/install_notice.h"

namespace vexo::activex {

// False until bootstrap is done, whatever the engines' state, so Draw paints no notice while
// startup is still undecided.
bool CVexoCtrl::InstallNoticeWanted() const { return BootstrapDone() && !EnginesReady(); }

// Paints into drawDc alone and ignores the target device and the abort callback. With nothing to
// show it still returns S_OK.
STDMETHODIMP CVexoCtrl::Draw(DWORD look, LONG, void*, DVTARGETDEVICE*, HDC, HDC drawDc, LPCRECTL bounds,
                             LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (look != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!drawDc) return E_INVALIDARG;
    RECT area = {};
    // RECTL and RECT are distinct types, hence the copy by field. Without bounds the control's own
    // client area is used, and with no window either there is no area to draw in, so the call
    // fails.
    if (bounds)
        area = RECT{bounds->left, bounds->top, bounds->right, bounds->bottom};
    else if (!window_.hwnd() || !::GetClientRect(window_.hwnd(), &area))
        return E_INVALIDARG;
    if (InstallNoticeWanted()) plugin::DrawInstallNotice(drawDc, area);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    if (colors) *colors = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::Freeze(DWORD, LONG, void*, DWORD*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::Unfreeze(DWORD) { return E_NOTIMPL; }

// There is one slot for a view sink: a new call replaces the earlier looks, flags and sink
// together, and a null sink leaves GetAdvise answering null.
STDMETHODIMP CVexoCtrl::SetAdvise(DWORD looks, DWORD flags, IAdviseSink* sink) {
    viewLooks_ = looks;
    viewFlags_ = flags;
    viewSink_ = ComRef<IAdviseSink>(sink);
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetAdvise(DWORD* looks, DWORD* flags, IAdviseSink** sink) {
    if (looks) *looks = viewLooks_;
    if (flags) *flags = viewFlags_;
    if (sink) {
        *sink = viewSink_.get();
        if (*sink) (*sink)->AddRef();
    }
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetExtent(DWORD look, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(look, size);
}

STDMETHODIMP CVexoCtrl::GetRect(DWORD, LPRECTL) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::GetViewStatus(DWORD* status) {
    if (!status) return E_POINTER;
    *status = VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE;
    return S_OK;
}

// Treats the whole rectangle as solid and ignores the close-distance hint, so the answer is only
// hit or outside. PtInRect counts the left and top edges but not the right and bottom: with bounds
// 0,0,100,50 the point 0,0 hits and 100,50 is outside.
STDMETHODIMP CVexoCtrl::QueryHitPoint(DWORD look, LPCRECT bounds, POINT point, LONG, DWORD* hit) {
    if (look != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!bounds || !hit) return E_POINTER;
    *hit = ::PtInRect(bounds, point) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::QueryHitRect(DWORD look, LPCRECT bounds, LPCRECT rect, LONG, DWORD* hit) {
    if (look != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!bounds || !rect || !hit) return E_POINTER;
    // Required by IntersectRect but not used afterwards. Touching edges do not overlap: bounds
    // 0,0,100,50 against 100,0,120,50 give an empty intersection, so the answer is outside.
    RECT common;
    *hit = ::IntersectRect(&common, bounds, rect) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetNaturalExtent(DWORD look, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL size) {
    return GetExtent(look, size);
}

STDMETHODIMP CVexoCtrl::GetData(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::QueryGetData(FORMATETC*) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

STDMETHODIMP CVexoCtrl::EnumFormatEtc(DWORD, IEnumFORMATETC** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CVexoCtrl::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD* cookie) {
    if (cookie) *cookie = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

// DAdvise refuses every request and gives only cookie 0, so no cookie can name a connection.
STDMETHODIMP CVexoCtrl::DUnadvise(DWORD) { return OLE_E_NOCONNECTION; }

STDMETHODIMP CVexoCtrl::EnumDAdvise(IEnumSTATDATA** out) {
    if (out) *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

}  // namespace vexo::activex
