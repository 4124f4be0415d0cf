// The browser a control reaches through its container's service provider
// (the top-level browser's web browser application): its LocationURL is the
// page's address, and Navigate / Navigate2 print "navigate <url>" instead of
// leaving the page. Everything else a browser offers answers E_NOTIMPL.
#pragma once

#include "tools/controlhost/line_sink.h"
#include "tools/controlhost/ref_counted.h"

#include <exdisp.h>

#include <string>

namespace vexo::controlhost {

// Create is the way in: the constructor is private, and the object belongs on the heap because a
// control may keep it past any one call. IWebBrowser2 is a pure interface, so each method it
// inherits needs an override here, even those that only answer E_NOTIMPL; leaving one out would
// make the class abstract and impossible to create.
class PageBrowser final : public IWebBrowser2 {
public:
    // A new browser holding one reference for the caller.
    static PageBrowser* Create(const std::string& pageUrl, LineSink say);

    // Needs a reference of the host's own, or the object may be gone before it is asked. Create
    // starts at 1; two AddRef calls by a control make it 3, and only after two Release calls does
    // it read 1 again.
    ULONG live() const { return count_.live(); }

    // IUnknown: IWebBrowser2, IWebBrowserApp, IWebBrowser, IDispatch.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return count_.AddRef(); }
    // RefCount only counts, so the deletion at 0 is left to this class. A caller must not touch
    // the object after giving up its own reference.
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch: no type information and no late-bound calls.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    // A control has to call the typed methods below through the vtable; asking for the same
    // operation by DISPID does not reach them.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

    // IWebBrowser
    STDMETHODIMP GoBack() override;
    STDMETHODIMP GoForward() override;
    STDMETHODIMP GoHome() override;
    STDMETHODIMP GoSearch() override;
    // The address is a BSTR: it carries its own length, and a null pointer is a valid way to pass
    // an empty string.
    STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                          VARIANT* headers) override;
    STDMETHODIMP Refresh() override;
    STDMETHODIMP Refresh2(VARIANT* level) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP get_Application(IDispatch** out) override;
    STDMETHODIMP get_Parent(IDispatch** out) override;
    STDMETHODIMP get_Container(IDispatch** out) override;
    // The way from browser to page document ends here, so a control has to cope with a failed
    // result and not use the out pointer.
    STDMETHODIMP get_Document(IDispatch** out) override;
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL* out) override;
    STDMETHODIMP get_Type(BSTR* out) override;
    STDMETHODIMP get_Left(LONG* out) override;
    STDMETHODIMP put_Left(LONG value) override;
    STDMETHODIMP get_Top(LONG* out) override;
    STDMETHODIMP put_Top(LONG value) override;
    STDMETHODIMP get_Width(LONG* out) override;
    STDMETHODIMP put_Width(LONG value) override;
    STDMETHODIMP get_Height(LONG* out) override;
    STDMETHODIMP put_Height(LONG value) override;
    STDMETHODIMP get_LocationName(BSTR* out) override;
    // By the COM rule for BSTR results the caller frees the string, so it must be given a fresh
    // copy, not a pointer into pageUrl_.
    STDMETHODIMP get_LocationURL(BSTR* out) override;
    STDMETHODIMP get_Busy(VARIANT_BOOL* out) override;

    // IWebBrowserApp
    STDMETHODIMP Quit() override;
    STDMETHODIMP ClientToWindow(int* width, int* height) override;
    STDMETHODIMP PutProperty(BSTR name, VARIANT value) override;
    STDMETHODIMP GetProperty(BSTR name, VARIANT* value) override;
    STDMETHODIMP get_Name(BSTR* out) override;
    STDMETHODIMP get_HWND(SHANDLE_PTR* out) override;
    STDMETHODIMP get_FullName(BSTR* out) override;
    STDMETHODIMP get_Path(BSTR* out) override;
    STDMETHODIMP get_Visible(VARIANT_BOOL* out) override;
    STDMETHODIMP put_Visible(VARIANT_BOOL value) override;
    STDMETHODIMP get_StatusBar(VARIANT_BOOL* out) override;
    STDMETHODIMP put_StatusBar(VARIANT_BOOL value) override;
    STDMETHODIMP get_StatusText(BSTR* out) override;
    STDMETHODIMP put_StatusText(BSTR value) override;
    // An int, not a VARIANT_BOOL like the bars around it, because the interface declares it so;
    // another type would no longer override it.
    STDMETHODIMP get_ToolBar(int* out) override;
    STDMETHODIMP put_ToolBar(int value) override;
    STDMETHODIMP get_MenuBar(VARIANT_BOOL* out) override;
    STDMETHODIMP put_MenuBar(VARIANT_BOOL value) override;
    STDMETHODIMP get_FullScreen(VARIANT_BOOL* out) override;
    STDMETHODIMP put_FullScreen(VARIANT_BOOL value) override;

    // IWebBrowser2
    STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                           VARIANT* headers) override;
    STDMETHODIMP QueryStatusWB(OLECMDID command, OLECMDF* status) override;
    STDMETHODIMP ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) override;
    STDMETHODIMP ShowBrowserBar(VARIANT* classId, VARIANT* show, VARIANT* size) override;
    // A control that waits for READYSTATE_COMPLETE gets an error code instead of a state, so it
    // must test the result first.
    STDMETHODIMP get_ReadyState(READYSTATE* out) override;
    STDMETHODIMP get_Offline(VARIANT_BOOL* out) override;
    STDMETHODIMP put_Offline(VARIANT_BOOL value) override;
    STDMETHODIMP get_Silent(VARIANT_BOOL* out) override;
    STDMETHODIMP put_Silent(VARIANT_BOOL value) override;
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL* out) override;
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL value) override;
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL* out) override;
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL value) override;
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL* out) override;
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL value) override;
    STDMETHODIMP get_AddressBar(VARIANT_BOOL* out) override;
    STDMETHODIMP put_AddressBar(VARIANT_BOOL value) override;
    STDMETHODIMP get_Resizable(VARIANT_BOOL* out) override;
    STDMETHODIMP put_Resizable(VARIANT_BOOL value) override;

private:
    // Takes the address already widened, while Create receives bytes; the conversion has to happen
    // before this point.
    PageBrowser(std::wstring pageUrl, LineSink say) : pageUrl_(std::move(pageUrl)), say_(std::move(say)) {}
    // The length is passed along so that a counted string need not be measured or end at its first
    // null character.
    void SayNavigate(const wchar_t* url, UINT length);

    // Starts at 1 by its own initializer, which is the reference Create hands out; an extra AddRef
    // there would keep the object alive for good.
    RefCount count_;
    std::wstring pageUrl_;
    // Lives as long as the object, so whatever the sink writes to has to outlast the control's
    // last reference.
    LineSink say_;
};

}  // namespace vexo::controlhost
