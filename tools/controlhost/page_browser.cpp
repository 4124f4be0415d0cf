/*
 * Stands in for the browser around the page: it reports the page's address and turns navigation
 * requests into output lines without loading anything. Both navigate methods check their address
 * and meet in SayNavigate, which writes to the line sink given at creation. The rest of the large
 * IWebBrowser2 interface is present only because each of its methods must be defined before the
 * class can be instantiated. Lifetime follows the reference count, starting from the reference
 * Create hands out.
 */
#include "tools/controlhost/page_browser.h"

#include "platform/text.h"

namespace vexo::controlhost {

// The address is converted from UTF-8 to wide characters once here, so get_LocationURL only has to
// copy it.
PageBrowser* PageBrowser::Create(const std::string& pageUrl, LineSink say) {
    return new PageBrowser(ToWide(pageUrl, CP_UTF8), std::move(say));
}

STDMETHODIMP PageBrowser::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // These interfaces form a single inheritance chain ending in IWebBrowser2, so one pointer
    // serves them all. An interface outside the chain gets a null pointer and E_NOINTERFACE.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IWebBrowser || iid == IID_IWebBrowserApp ||
        iid == IID_IWebBrowser2) {
        *out = static_cast<IWebBrowser2*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) PageBrowser::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    ULONG left = count_.Release();
    if (left == 0) delete this;
    return left;
}

// Takes an explicit length because a BSTR carries its own and may contain null characters. Without
// a sink the request is dropped silently, yet the callers still report success.
void PageBrowser::SayNavigate(const wchar_t* url, UINT length) {
    if (say_) say_("navigate " + ToBytes(std::wstring(url, length), CP_UTF8));
}

// The flags, target frame, post data and headers are ignored, so a request for a new window prints
// the same line as a plain one. A null address is refused, although by BSTR convention null means
// an empty string; an allocated empty string is accepted and prints "navigate " with nothing after
// it.
STDMETHODIMP PageBrowser::Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    if (!url) return E_INVALIDARG;
    SayNavigate(url, ::SysStringLen(url));
    return S_OK;
}

STDMETHODIMP PageBrowser::Navigate2(VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
    // Script callers hand the address by reference as often as by value.
    const VARIANT* value = url;
    // Exactly one level of reference is followed. A VT_BYREF | VT_VARIANT pointing at a VT_BSTR is
    // accepted, while a VT_BYREF | VT_BSTR fails the type test below and gives E_INVALIDARG, as
    // does a null inner pointer.
    if (value && value->vt == (VT_BYREF | VT_VARIANT)) value = value->pvarVal;
    if (!value || value->vt != VT_BSTR || !value->bstrVal) return E_INVALIDARG;
    SayNavigate(value->bstrVal, ::SysStringLen(value->bstrVal));
    return S_OK;
}

// Each call allocates a new string, which the caller must free with SysFreeString. On
// E_OUTOFMEMORY the out pointer has been set to null.
STDMETHODIMP PageBrowser::get_LocationURL(BSTR* out) {
    if (!out) return E_POINTER;
    *out = ::SysAllocStringLen(pageUrl_.data(), static_cast<UINT>(pageUrl_.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// What the control does not use: a browser that cannot do it.
STDMETHODIMP PageBrowser::GetTypeInfoCount(UINT* count) {
    // A count of zero tells callers that there is no type information, in agreement with
    // GetTypeInfo below.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
STDMETHODIMP PageBrowser::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
// Late-bound callers get nowhere: neither names nor DISPIDs work, although QueryInterface answers
// for IDispatch. Navigation and the address are reachable only through the interface's own
// methods.
STDMETHODIMP PageBrowser::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}
// From here on each method returns E_NOTIMPL and leaves its out parameters untouched, so a caller
// must check the HRESULT before reading them.
STDMETHODIMP PageBrowser::GoBack() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::GoForward() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::GoHome() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::GoSearch() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::Refresh() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::Refresh2(VARIANT*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::Stop() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Application(IDispatch**) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Parent(IDispatch**) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Container(IDispatch**) { return E_NOTIMPL; }
// There is no document object to hand out; a control that wants the page's address has
// get_LocationURL instead.
STDMETHODIMP PageBrowser::get_Document(IDispatch**) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_TopLevelContainer(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Type(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Left(LONG*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Left(LONG) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Top(LONG*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Top(LONG) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Width(LONG*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Width(LONG) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Height(LONG*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Height(LONG) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_LocationName(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Busy(VARIANT_BOOL*) { return E_NOTIMPL; }
// Does not end the object's life; only the last Release does that.
STDMETHODIMP PageBrowser::Quit() { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::ClientToWindow(int*, int*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::PutProperty(BSTR, VARIANT) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::GetProperty(BSTR, VARIANT*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Name(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_HWND(SHANDLE_PTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_FullName(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Path(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Visible(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Visible(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_StatusBar(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_StatusBar(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_StatusText(BSTR*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_StatusText(BSTR) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_ToolBar(int*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_ToolBar(int) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_MenuBar(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_MenuBar(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_FullScreen(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_FullScreen(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::QueryStatusWB(OLECMDID, OLECMDF*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) { return E_NOTIMPL; }
// As with get_Busy, no loading state is given, so a caller cannot wait here for the page to
// complete.
STDMETHODIMP PageBrowser::get_ReadyState(READYSTATE*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Offline(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Offline(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Silent(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Silent(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_RegisterAsBrowser(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_RegisterAsBrowser(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_RegisterAsDropTarget(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_RegisterAsDropTarget(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_TheaterMode(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_TheaterMode(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_AddressBar(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_AddressBar(VARIANT_BOOL) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::get_Resizable(VARIANT_BOOL*) { return E_NOTIMPL; }
STDMETHODIMP PageBrowser::put_Resizable(VARIANT_BOOL) { return E_NOTIMPL; }

}  // namespace vexo::controlhost
