// The container's side of the control in a test: a property bag holding a
// page's <param> values, event sinks that log what reaches them, a web
// browser that only knows its address and records navigations, and a client
// site that lets the control activate in place in a window of the test.
#pragma once

#include "platform/com.h"

#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>
#include <servprov.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vexo::test {

// A reference count for test objects that live on the test's stack and
// check at the end that everything was given back.
class TestRefs {
public:
    // The count starts at 0 and leaves out the test's own hold, so the first AddRef on an object
    // returns 1. It is a plain int without interlocked operations, so calls must not come from
    // several threads at once.
    ULONG Add() { return static_cast<ULONG>(++refs_); }
    // Nothing is deleted when the count reaches 0, because the object belongs to the test's scope.
    // One Release too many takes the count to -1, which held() then shows as a negative number.
    ULONG Drop() { return static_cast<ULONG>(--refs_); }
    // References held by others (the test's own one excluded).
    int held() const { return refs_; }

private:
    int refs_ = 0;
};

// The values offered to the control and the values it writes are kept apart, so a test can fill
// the bag with Set and afterwards look at just what a save produced.
class PropertyBag final : public IPropertyBag {
public:
    // Has to be spelled out, since declaring the copy constructor below suppresses the implicit
    // default one.
    PropertyBag() = default;
    // A VARIANT is a plain struct, so copying the map would duplicate its string and interface
    // pointers bit by bit, and two destructors would then clear the same values.
    PropertyBag(const PropertyBag&) = delete;
    PropertyBag& operator=(const PropertyBag&) = delete;
    ~PropertyBag();

    // Values are kept as text, as a page's <param> elements give them.
    void Set(const std::wstring& name, const std::wstring& text) { texts_[name] = text; }
    // The names written by Save, in order, and each written value.
    const std::vector<std::wstring>& writtenNames() const { return writtenNames_; }
    // VT_EMPTY when the name was not written.
    const VARIANT& Written(const std::wstring& name) const;
    // Zero once everyone who took a reference to the bag has released it; a positive number at the
    // end of a test points to a missing Release.
    int held() const { return refs_.held(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override;

private:
    TestRefs refs_;
    // One text per name: a second Set for a name replaces the first. Keys compare by exact
    // characters, so "Src" and "src" would be two entries.
    std::map<std::wstring, std::wstring> texts_;
    // Kept beside the map because a map iterates in sorted order. After writing "Width" and then
    // "Align", this vector still has Width first, while written_ lists Align first.
    std::vector<std::wstring> writtenNames_;
    // Erasing or overwriting an entry does not free what its VARIANT refers to; that takes a
    // VariantClear. Since the destructor clears the entries, each must own its string or reference
    // and not share the caller's.
    std::map<std::wstring, VARIANT> written_;  // cleared by the destructor
};

// One dispatch call that reached a sink.
struct SinkCall {
    // Tells sinks apart when several write to one log; StatesOf selects by this name.
    std::wstring sink;
    DISPID dispid;
    LCID locale;
    WORD flags;
    // Types are kept without their values, so a logged call owns no strings or references and can
    // be copied freely.
    std::vector<VARTYPE> argumentTypes;
    // Meaningful when the first argument really is a VT_I4, which argumentTypes tells.
    LONG firstNumber;  // the first argument's VT_I4 value
};

// Receives events purely through Invoke with numeric ids: name lookup and type information are
// refused, so the event source has to know its DISPIDs beforehand. Sinks built on the same vector
// show the order of calls between them as well as within each.
class EventSink final : public IDispatch {
public:
    // Calls of every sink sharing `log` land there in arrival order.
    EventSink(std::wstring name, std::vector<SinkCall>& log) : name_(std::move(name)), log_(log) {}
    // After the control has been disconnected from the sink this should be back at 0; anything
    // above that is a reference the event source kept.
    int held() const { return refs_.held(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // DISPPARAMS lists arguments last first, so for a call with two arguments the first one is
    // rgvarg[1] and the second rgvarg[0]. Keep that in mind when reading or changing how the log
    // is filled.
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

private:
    TestRefs refs_;
    std::wstring name_;
    // A reference, not a copy: the vector must outlive the sink and every call that may still
    // reach it.
    std::vector<SinkCall>& log_;
};

// The state arguments the sink `name` received, in order.
std::vector<LONG> StatesOf(const std::vector<SinkCall>& log, const std::wstring& name);

// A COM interface has to fill its whole vtable, hence the long list of refusals. A control under
// test can read the address and navigate; whatever else it asks for fails, so code paths relying
// on more than that show up at once.
class TestBrowser final : public IWebBrowser2 {
public:
    explicit TestBrowser(std::wstring location) : location_(std::move(location)) {}
    const std::vector<std::wstring>& navigations() const { return navigations_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }
    // What a page's control asks of its browser.
    STDMETHODIMP get_LocationURL(BSTR* url) override;
    // The log has one string per entry and so no place for flags, target, post data or headers; a
    // test that needs those must extend navigations_.
    STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* post, VARIANT* headers) override;
    // Everything else a browser can do is not this test's business.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Late-bound calls fail, so the control must reach the address and Navigate through the
    // IWebBrowser2 vtable.
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP GoBack() override { return E_NOTIMPL; }
    STDMETHODIMP GoForward() override { return E_NOTIMPL; }
    STDMETHODIMP GoHome() override { return E_NOTIMPL; }
    STDMETHODIMP GoSearch() override { return E_NOTIMPL; }
    STDMETHODIMP Refresh() override { return E_NOTIMPL; }
    STDMETHODIMP Refresh2(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP Stop() override { return E_NOTIMPL; }
    STDMETHODIMP get_Application(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Parent(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_Container(IDispatch**) override { return E_NOTIMPL; }
    // The browser does not lead to the page's document; in these tests the document is found
    // through the site's container.
    STDMETHODIMP get_Document(IDispatch**) override { return E_NOTIMPL; }
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Type(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Busy(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP Quit() override { return E_NOTIMPL; }
    STDMETHODIMP ClientToWindow(int*, int*) override { return E_NOTIMPL; }
    STDMETHODIMP PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Name(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_HWND(SHANDLE_PTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Path(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusText(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusText(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_ToolBar(int*) override { return E_NOTIMPL; }
    STDMETHODIMP put_ToolBar(int) override { return E_NOTIMPL; }
    STDMETHODIMP get_MenuBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_MenuBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreen(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreen(VARIANT_BOOL) override { return E_NOTIMPL; }
    // A control that navigates this way gets an error and leaves navigations() unchanged, unlike
    // one that calls Navigate.
    STDMETHODIMP Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryStatusWB(OLECMDID, OLECMDF*) override { return E_NOTIMPL; }
    STDMETHODIMP ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ReadyState(READYSTATE*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Offline(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Offline(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Silent(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_AddressBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_AddressBar(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_Resizable(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_Resizable(VARIANT_BOOL) override { return E_NOTIMPL; }

private:
    TestRefs refs_;
    std::wstring location_;
    std::vector<std::wstring> navigations_;
};

// The container's frame window: it records which object is active in it.
class TestFrame final : public IOleInPlaceFrame {
public:
    // The window is borrowed: the frame has no destructor that destroys it, so the test must keep
    // it alive and clean it up itself.
    explicit TestFrame(HWND window) : window_(window) {}
    // Handed out without an extra reference, so the caller must not release it.
    IOleInPlaceActiveObject* active() const { return active_.get(); }
    // Separates a control that never reported to the frame from one that passed null: active() is
    // null in both cases, but the number of calls differs.
    int activeObjectCalls() const { return activeObjectCalls_; }
    int held() const { return refs_.held(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // The frame offers no room for toolbars, here and in RequestBorderSpace, so an object has to
    // activate without them.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    // Succeeds even though no space is granted, because an object without toolbars still calls
    // this to say that it needs none.
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override;
    // The three menu calls are refused, so no merged menu is built between the frame and the
    // object.
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE says that the frame did not use the keystroke, which leaves it to the caller to go
    // on processing it.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    TestRefs refs_;
    HWND window_;
    ComRef<IOleInPlaceActiveObject> active_;
    int activeObjectCalls_ = 0;
};

// A client site with in-place support in `window`, at `position`; with a
// browser, its service provider leads to it as the top-level browser.
class TestSite final : public IOleClientSite, public IOleInPlaceSite, public IServiceProvider {
public:
    // The window, browser and frame are stored as plain pointers without AddRef, so they must
    // outlive the site and whatever still calls it.
    TestSite(HWND window, RECT position, TestBrowser* browser = nullptr, TestFrame* frame = nullptr)
        : window_(window), position_(position), browser_(browser), frame_(frame) {}
    // The four counters are separate so that a test can check pairs: a clean round trip ends with
    // as many deactivations as activations, both in place and for the UI.
    int activations() const { return activations_; }
    int deactivations() const { return deactivations_; }
    int uiActivations() const { return uiActivations_; }
    // The site's container (an HTML document); none by default.
    void SetContainer(IOleContainer* container) { container_ = container; }
    int uiDeactivations() const { return uiDeactivations_; }
    int held() const { return refs_.held(); }

    // Three bases each bring their own IUnknown, so a plain conversion of this is ambiguous. One
    // base must be chosen for IID_IUnknown and used every time, since COM compares that pointer to
    // decide whether two objects are the same.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    // One override serves all three bases, so references taken through different interfaces add up
    // in the same count.
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override;
    STDMETHODIMP GetContainer(IOleContainer** out) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* out) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // The site has no state that forbids activation, so a control that fails to activate was
    // stopped by something else.
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    // The new rectangle is accepted but neither stored nor sent back to the object, so position_
    // keeps the constructor's value.
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IServiceProvider
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override;

private:
    TestRefs refs_;
    HWND window_;
    RECT position_;
    TestBrowser* browser_;
    TestFrame* frame_;
    // Borrowed like the pointers above; when it is a TestPage's document, the page must live
    // longer than the site.
    IOleContainer* container_ = nullptr;
    int activations_ = 0;
    int deactivations_ = 0;
    int uiActivations_ = 0;
    int uiDeactivations_ = 0;
};

}  // namespace vexo::test
