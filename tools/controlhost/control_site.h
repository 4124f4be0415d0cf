// The page's side of one control: the client site it is given, the
// in-place site and frame it activates in, the container it asks for the
// page, and the service provider through which it finds the browser
// (SID_STopLevelBrowser, then SID_SWebBrowserApp as IWebBrowser2). One
// object plays all these parts, as a page's object element does; the page
// has no HTML document, so a control that asks for one falls back to the
// browser.
#pragma once

#include "tools/controlhost/page_browser.h"
#include "tools/controlhost/ref_counted.h"

#include <oleidl.h>
#include <servprov.h>

namespace vexo::controlhost {

class ControlSite final : public IOleClientSite,
                          public IOleInPlaceSite,
                          public IOleInPlaceFrame,
                          public IOleContainer,
                          public IServiceProvider {
public:
    // A new site holding one reference for the caller: the control's window
    // goes in `parent` at `place`; `frame` is the top-level page window.
    static ControlSite* Create(HWND parent, HWND frame, const RECT& place, PageBrowser* browser);

    ULONG live() const { return count_.live(); }
    const RECT& place() const { return place_; }
    // Lets go of the control's active object when the page goes, so that a
    // control left UI-active is not kept alive by its own frame.
    void ForgetActiveObject();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return count_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override;

    // IOleClientSite
    STDMETHODIMP SaveObject() override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override;
    STDMETHODIMP OnShowWindow(BOOL show) override;
    STDMETHODIMP RequestNewObjectLayout() override;

    // IOleWindow (of the in-place site and of the frame alike)
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override;
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
    STDMETHODIMP Scroll(SIZE extent) override;
    STDMETHODIMP OnUIDeactivate(BOOL undoable) override;
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override;
    STDMETHODIMP DeactivateAndUndo() override;
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override;
    STDMETHODIMP SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
    STDMETHODIMP RemoveMenus(HMENU shared) override;
    STDMETHODIMP SetStatusText(LPCOLESTR text) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP TranslateAccelerator(LPMSG message, WORD id) override;

    // IParseDisplayName, IOleContainer
    STDMETHODIMP ParseDisplayName(IBindCtx* context, LPOLESTR name, ULONG* eaten, IMoniker** moniker) override;
    STDMETHODIMP EnumObjects(DWORD flags, IEnumUnknown** objects) override;
    STDMETHODIMP LockContainer(BOOL lock) override;

    // IServiceProvider
    STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** out) override;

private:
    ControlSite(HWND parent, HWND frame, const RECT& place, PageBrowser* browser);
    ~ControlSite();

    RefCount count_;
    HWND parent_;
    HWND frame_;
    RECT place_;
    PageBrowser* browser_;  // one reference, given back with the site
    IOleInPlaceActiveObject* active_ = nullptr;  // the control's, while it is UI-active
};

}  // namespace vexo::controlhost
