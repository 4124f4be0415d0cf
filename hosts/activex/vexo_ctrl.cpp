// The control object: its identity and interfaces, creation and
// destruction, and the small answers a container asks for (safety, error
// information, class information, property pages).
#include "hosts/activex/vexo_ctrl.h"

#include "hosts/activex/control_class.h"

namespace vexo::activex {

namespace {

// Safe for untrusted callers and for untrusted data.
constexpr DWORD kSafetyOptions = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

template <typename Interface, typename Via = Interface>
void* As(CVexoCtrl* control) {
    return static_cast<Interface*>(static_cast<Via*>(control));
}

struct InterfaceEntry {
    const IID* iid;
    void* (*cast)(CVexoCtrl*);
};

const InterfaceEntry kInterfaces[] = {
    {&IID_IVexoCtrl, As<IVexoCtrl>},
    {&IID_IDispatch, As<IDispatch, IVexoCtrl>},
    {&IID_IViewObjectEx, As<IViewObjectEx>},
    {&IID_IViewObject2, As<IViewObject2, IViewObjectEx>},
    {&IID_IViewObject, As<IViewObject, IViewObjectEx>},
    {&IID_IOleInPlaceObjectWindowless, As<IOleInPlaceObjectWindowless>},
    {&IID_IOleInPlaceObject, As<IOleInPlaceObject, IOleInPlaceObjectWindowless>},
    {&IID_IOleWindow, As<IOleWindow, IOleInPlaceObjectWindowless>},
    {&IID_IOleInPlaceActiveObject, As<IOleInPlaceActiveObject>},
    {&IID_IOleControl, As<IOleControl>},
    {&IID_IOleObject, As<IOleObject>},
    {&IID_IPersistStreamInit, As<IPersistStreamInit>},
    {&IID_IPersist, As<IPersist, IPersistStreamInit>},
    {&IID_ISupportErrorInfo, As<ISupportErrorInfo>},
    {&IID_IConnectionPointContainer, As<IConnectionPointContainer>},
    {&IID_ISpecifyPropertyPages, As<ISpecifyPropertyPages>},
    {&IID_IQuickActivate, As<IQuickActivate>},
    {&IID_IPersistStorage, As<IPersistStorage>},
    {&IID_IDataObject, As<IDataObject>},
    {&IID_IProvideClassInfo, As<IProvideClassInfo, IProvideClassInfo2>},
    {&IID_IProvideClassInfo2, As<IProvideClassInfo2>},
    {&IID_IPersistPropertyBag, As<IPersistPropertyBag>},
    {&IID_IObjectSafety, As<IObjectSafety>},
};

}  // namespace

CVexoCtrl::CVexoCtrl(IUnknown* outer) : ComIdentity(outer) {}

HRESULT CreateControl(IUnknown* outer, REFIID iid, void** out) {
    return com::ComIdentity::Create<CVexoCtrl>(outer, iid, out);
}

// The controller is part of this object: it goes with it, after the window
// (whose destruction closes the player) and before its own destructor.
CVexoCtrl::~CVexoCtrl() {
    DestroyControlWindow();
    events_.Clear();
    DestroyPlayer();
}

// A controller without an installation still makes a control: it then
// shows its notice or nothing, and the script calls do nothing.
HRESULT CVexoCtrl::FinalConstruct() {
    if (!dispatch_.loaded()) return E_UNEXPECTED;
    InitInstance();
    return S_OK;
}

void* CVexoCtrl::FindInterface(REFIID iid) {
    for (const InterfaceEntry& entry : kInterfaces)
        if (::IsEqualIID(iid, *entry.iid)) return entry.cast(this);
    return nullptr;
}

STDMETHODIMP CVexoCtrl::InterfaceSupportsErrorInfo(REFIID iid) {
    return ::IsEqualIID(iid, IID_IVexoCtrl) ? S_OK : S_FALSE;
}

STDMETHODIMP CVexoCtrl::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    pages->cElems = 0;
    pages->pElems = nullptr;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::GetClassInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!dispatch_.library()) return E_UNEXPECTED;
    return dispatch_.library()->GetTypeInfoOfGuid(CLSID_VexoCtrl, out);
}

STDMETHODIMP CVexoCtrl::GetGUID(DWORD kind, GUID* out) {
    if (!out) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *out = GUID_NULL;
        return E_INVALIDARG;
    }
    *out = DIID__IVexoCtrlEvents;
    return S_OK;
}

// Whatever interface is asked about, even one the control does not have.
STDMETHODIMP CVexoCtrl::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled) {
    if (!supported || !enabled) return E_POINTER;
    *supported = kSafetyOptions;
    *enabled = kSafetyOptions;
    return S_OK;
}

STDMETHODIMP CVexoCtrl::SetInterfaceSafetyOptions(REFIID, DWORD, DWORD) { return S_OK; }

STDMETHODIMP CVexoCtrl::EnumConnectionPoints(IEnumConnectionPoints** out) {
    return com::EnumConnectionPoints(events_, out);
}

STDMETHODIMP CVexoCtrl::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    return com::FindConnectionPoint(events_, iid, out);
}

}  // namespace vexo::activex
