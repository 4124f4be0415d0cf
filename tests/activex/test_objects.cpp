/*
 * Plays the container's side for an ActiveX control under test: a property bag, an event sink, a
 * browser, a frame and a site. They answer with values the test supplied and record the control's
 * calls for the test to read afterwards. The site is the hub, leading the control to the frame
 * through GetWindowContext, to a container through GetContainer and to the browser through
 * QueryService. Each QueryInterface clears the output first and leaves a match to Answer, which
 * adds the reference the caller must release.
 */
#include "tests/activex/test_objects.h"

#include <vexo_insert.h>

#include <olectl.h>

namespace vexo::test {

namespace {

// The service ids a control asks its site for on the way to the browser.
constexpr GUID kTopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};
// QueryService passes requests for this service on to the browser, while the one above leads back
// to the site itself.
constexpr GUID kWebBrowserAppService = {0x0002df05, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The pointer is stored exactly as typed, so a class with several interfaces must cast to the one
// requested before calling.
template <typename I>
HRESULT Answer(I* self, void** out) {
    *out = self;
    self->AddRef();
    return S_OK;
}

}  // namespace

PropertyBag::~PropertyBag() {
    // The map holds plain VARIANTs, which free nothing themselves, and Write filled them with
    // copies that the bag owns.
    for (auto& entry : written_) ::VariantClear(&entry.second);
}

const VARIANT& PropertyBag::Written(const std::wstring& name) const {
    // Static, so the reference stays valid after the return. A name never written reads as
    // VT_EMPTY, which a test can tell from an empty string.
    static const VARIANT kNone = {};
    const auto found = written_.find(name);
    return found == written_.end() ? kNone : found->second;
}

STDMETHODIMP PropertyBag::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IPropertyBag)) return Answer(this, out);
    return E_NOINTERFACE;
}

// As a page's bag does: the text, converted to the type the caller asks for.
STDMETHODIMP PropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
    if (!name || !value) return E_POINTER;
    const auto found = texts_.find(name);
    // This failure is how the control learns that the page has no such param.
    if (found == texts_.end()) return E_INVALIDARG;
    // The caller states the type it wants in vt, which has to be saved before VariantInit resets
    // it. Text "8467" asked for as VT_UI4 comes back as the number 8467; text that does not
    // convert returns the conversion's error.
    const VARTYPE wanted = value->vt;
    VARIANT text;
    text.vt = VT_BSTR;
    text.bstrVal = ::SysAllocString(found->second.c_str());
    ::VariantInit(value);
    HRESULT hr = S_OK;
    if (wanted == VT_EMPTY || wanted == VT_BSTR)
        hr = ::VariantCopy(value, &text);
    else
        hr = ::VariantChangeType(value, &text, 0, wanted);
    ::VariantClear(&text);
    return hr;
}

STDMETHODIMP PropertyBag::Write(LPCOLESTR name, VARIANT* value) {
    if (!name || !value) return E_POINTER;
    // Names are kept in call order, because the map loses it. A name written twice appears twice
    // here, while the map keeps only the last value.
    writtenNames_.push_back(name);
    // A new entry starts zeroed, which is VT_EMPTY, so clearing it is harmless; an existing one
    // gives up its old string. VariantCopy then duplicates the string, leaving the caller's value
    // its own.
    VARIANT& slot = written_[name];
    ::VariantClear(&slot);
    return ::VariantCopy(&slot, value);
}

STDMETHODIMP EventSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // A control may ask for the event interface by its own id, but events arrive through
    // IDispatch, so one pointer serves all three.
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) ||
        ::IsEqualIID(iid, DIID__IVexoCtrlEvents))
        return Answer(static_cast<IDispatch*>(this), out);
    return E_NOINTERFACE;
}

STDMETHODIMP EventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP EventSink::Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* params, VARIANT*,
                               EXCEPINFO*, UINT*) {
    // The number starts at 0 and stays so when the event has no arguments or its first one is not
    // a VT_I4.
    SinkCall call{name_, id, locale, flags, {}, 0};
    if (params) {
        for (UINT i = 0; i < params->cArgs; ++i) call.argumentTypes.push_back(params->rgvarg[i].vt);
        // Arguments come last first, so the event's first one sits at cArgs - 1. argumentTypes
        // keeps the reversed order.
        if (params->cArgs > 0 && params->rgvarg[params->cArgs - 1].vt == VT_I4)
            call.firstNumber = params->rgvarg[params->cArgs - 1].lVal;
    }
    log_.push_back(call);
    return S_OK;
}

// Picks one sink's calls out of the log in order of arrival. It does not look at the DISPID, so a
// call without a leading number adds a 0.
std::vector<LONG> StatesOf(const std::vector<SinkCall>& log, const std::wstring& name) {
    std::vector<LONG> states;
    for (const SinkCall& call : log)
        if (call.sink == name) states.push_back(call.firstNumber);
    return states;
}

STDMETHODIMP TestBrowser::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) ||
        ::IsEqualIID(iid, IID_IWebBrowser2) || ::IsEqualIID(iid, IID_IWebBrowserApp) ||
        ::IsEqualIID(iid, IID_IWebBrowser))
        return Answer(static_cast<IWebBrowser2*>(this), out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestBrowser::get_LocationURL(BSTR* url) {
    if (!url) return E_POINTER;
    *url = ::SysAllocString(location_.c_str());
    return S_OK;
}

STDMETHODIMP TestBrowser::Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    // Only records the address, with null kept as empty text; nothing is loaded.
    navigations_.emplace_back(url ? url : L"");
    return S_OK;
}

STDMETHODIMP TestFrame::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IOleWindow) ||
        ::IsEqualIID(iid, IID_IOleInPlaceUIWindow) || ::IsEqualIID(iid, IID_IOleInPlaceFrame))
        return Answer(static_cast<IOleInPlaceFrame*>(this), out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestFrame::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = window_;
    return S_OK;
}

STDMETHODIMP TestFrame::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    ++activeObjectCalls_;
    // A null object replaces the previous one, so active() returns null after the control
    // withdraws.
    active_ = ComRef<IOleInPlaceActiveObject>(object);
    return S_OK;
}

STDMETHODIMP TestSite::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown must give the same pointer on each request, as COM compares identities by it, so it
    // is fixed to the IOleClientSite side.
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IOleClientSite))
        return Answer(static_cast<IOleClientSite*>(this), out);
    if (::IsEqualIID(iid, IID_IOleInPlaceSite) || ::IsEqualIID(iid, IID_IOleWindow))
        return Answer(static_cast<IOleInPlaceSite*>(this), out);
    // Without a browser the site denies being a service provider at all, and the control cannot
    // reach QueryService this way.
    if (browser_ && ::IsEqualIID(iid, IID_IServiceProvider)) return Answer(static_cast<IServiceProvider*>(this), out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestSite::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

// Without a container the site is outside any HTML document: the control
// must find its page elsewhere.
STDMETHODIMP TestSite::GetContainer(IOleContainer** out) {
    if (!out) return E_POINTER;
    *out = container_;
    if (!container_) return E_NOINTERFACE;
    container_->AddRef();
    return S_OK;
}

STDMETHODIMP TestSite::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = window_;
    return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceActivate() {
    ++activations_;
    return S_OK;
}

STDMETHODIMP TestSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                        LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    // Both rectangles get the same value, so nothing of the control is clipped. The null document
    // window means that the frame serves as the document window too.
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = frame_;
    // The caller receives its own reference to the frame and must release it; a control that does
    // not is caught by the frame's held() count.
    if (frame_) frame_->AddRef();
    *document = nullptr;
    *position = position_;
    *clip = position_;
    info->fMDIApp = FALSE;
    info->hwndFrame = window_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP TestSite::OnUIActivate() {
    ++uiActivations_;
    return S_OK;
}

STDMETHODIMP TestSite::OnUIDeactivate(BOOL) {
    ++uiDeactivations_;
    return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceDeactivate() {
    ++deactivations_;
    return S_OK;
}

// The site stands for the top-level browser's provider too.
STDMETHODIMP TestSite::QueryService(REFGUID service, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Asking this service for IServiceProvider returns the site again, so a control can ask it
    // next for the browser service.
    if (::IsEqualGUID(service, kTopLevelBrowserService)) return QueryInterface(iid, out);
    if (::IsEqualGUID(service, kWebBrowserAppService) && browser_) return browser_->QueryInterface(iid, out);
    return E_NOINTERFACE;
}

}  // namespace vexo::test
