// CVexoCtrl: the player as the ActiveX control VexoCtrl. One object holds the
// controller by value and faces the container through the OLE embedding
// interfaces, the dual script interface IVexoCtrl (forwarded row by row
// through the script table) and the StateChanged connection point. It
// always lives in a real child window of its own.
#pragma once

#include "controller/vexo_ctrl_base.h"
#include "hosts/activex/control_window.h"
#include "hosts/com/com_identity.h"
#include "hosts/com/connection_point.h"
#include "hosts/com/property_persistence.h"
#include "hosts/com/type_info_dispatch.h"
#include "hosts/script/script_data.h"
#include "platform/com.h"

#include <objsafe.h>
#include <ocidl.h>
#include <oleidl.h>
#include <vexo_insert.h>

namespace vexo::activex {

// The control's extent before a container sets one, in HIMETRIC.
constexpr LONG kDefaultExtent = 5080;
// What the registry's MiscStatus says of the control: recompose on resize,
// can't link inside, inside-out, activate when visible, set client site first.
constexpr DWORD kMiscStatus = 131473;

// Each OLE and script interface is a base class, and FindInterface turns an IID into the pointer
// for the matching base. The IUnknown methods forward to ComIdentity, so all these bases share one
// identity and one count. FinalConstruct does the setup that can fail; the player is created
// later, when WM_CREATE reaches OnCreate. Bases are built before members and destroyed after them,
// so the CVexoCtrlBase part exists for as long as window_, which sends its messages back into this
// object.
class CVexoCtrl final : public com::ComIdentity,
                        public IVexoCtrl,
                        public IPersistStreamInit,
                        public IOleControl,
                        public IOleObject,
                        public IOleInPlaceActiveObject,
                        public IViewObjectEx,
                        public IOleInPlaceObjectWindowless,
                        public ISupportErrorInfo,
                        public IConnectionPointContainer,
                        public IPersistStorage,
                        public ISpecifyPropertyPages,
                        public IQuickActivate,
                        public IDataObject,
                        public IProvideClassInfo2,
                        public IPersistPropertyBag,
                        public IObjectSafety,
                        private com::PropertyListOwner,
                        public CVexoCtrlBase {
public:
    // Only passes `outer` on to ComIdentity; a constructor has no HRESULT to return, so the step
    // that may fail is left to FinalConstruct.
    explicit CVexoCtrl(IUnknown* outer);

    // IUnknown, for every interface: the controlling unknown's.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return OuterQueryInterface(iid, out); }
    // Counting on the controlling unknown means that, when aggregated, a reference to one of these
    // interfaces keeps the outer object alive too.
    STDMETHODIMP_(ULONG) AddRef() override { return OuterAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return OuterRelease(); }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

    // IVexoCtrl
    STDMETHODIMP get_URL(BSTR* out) override;
    // By COM's rules an incoming BSTR stays the caller's, here and in the other methods that take
    // one, so text that must outlast the call has to be copied.
    STDMETHODIMP put_URL(BSTR value) override;
    STDMETHODIMP get_Autoplay(LONG* out) override;
    STDMETHODIMP put_Autoplay(LONG value) override;
    STDMETHODIMP get_Mute(LONG* out) override;
    STDMETHODIMP put_Mute(LONG value) override;
    STDMETHODIMP get_Showcontrol(LONG* out) override;
    STDMETHODIMP put_Showcontrol(LONG value) override;
    STDMETHODIMP get_Full(LONG* out) override;
    STDMETHODIMP put_Full(LONG value) override;
    STDMETHODIMP get_Volume(LONG* out) override;
    STDMETHODIMP put_Volume(LONG value) override;
    STDMETHODIMP get_Duration(LONG* out) override;
    STDMETHODIMP get_Downrate(LONG* out) override;
    STDMETHODIMP get_Canseek(LONG* out) override;
    STDMETHODIMP get_Currentpos(LONG* out) override;
    STDMETHODIMP put_Currentpos(LONG value) override;
    STDMETHODIMP get_NumLoop(LONG* out) override;
    STDMETHODIMP put_NumLoop(LONG value) override;
    STDMETHODIMP Play() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    // A BSTR handed out, here and in the other methods with a BSTR* result, becomes the caller's
    // to free, so it must be a fresh string and not a pointer into the control's own data.
    STDMETHODIMP get_Version(BSTR* out) override;
    STDMETHODIMP get_PlayState(LONG* out) override;
    STDMETHODIMP get_hWnd(LONG* out) override;
    STDMETHODIMP get_MainInfo(BSTR* out) override;
    STDMETHODIMP get_ViewFrame(LONG* out) override;
    STDMETHODIMP put_ViewFrame(LONG value) override;
    STDMETHODIMP get_Rate(LONG* out) override;
    STDMETHODIMP get_SoundTrack(LONG* out) override;
    STDMETHODIMP put_SoundTrack(LONG value) override;
    STDMETHODIMP AdjustVideo(LONG type) override;
    STDMETHODIMP GetClipSize(LONG* width, LONG* height) override;
    STDMETHODIMP get_DownPercent(LONG* out) override;
    STDMETHODIMP get_BufferPercent(LONG* out) override;
    STDMETHODIMP get_CurTaskProcess(LONG* out) override;
    STDMETHODIMP get_ParentWnd(LONG* out) override;
    STDMETHODIMP put_ParentWnd(LONG value) override;
    STDMETHODIMP CallFunction(BSTR request, BSTR* out) override;
    // Hides the controller's method of the same name, which fills a std::wstring.
    // OnPlayStateChanged therefore has to write CVexoCtrlBase::get_NextWebPage to reach that one.
    STDMETHODIMP get_NextWebPage(BSTR* out) override;
    STDMETHODIMP put_NextWebPage(BSTR value) override;
    STDMETHODIMP StartNextDown(BSTR url) override;
    STDMETHODIMP get_VexoAdUrl(BSTR* out) override;
    STDMETHODIMP put_VexoAdUrl(BSTR value) override;
    // Like put_EnableTextAd below, this has no matching getter, so a script can't read the value
    // back through a property of the same name.
    STDMETHODIMP put_VexoTextAdUrl(BSTR value) override;
    STDMETHODIMP put_EnableTextAd(LONG value) override;
    STDMETHODIMP get_AudioStreamNum(LONG* out) override;
    STDMETHODIMP set_AudioStream(LONG stream) override;
    STDMETHODIMP set_VxmPlus_TagID(LONG tag) override;
    STDMETHODIMP VxmReadMovieList(BSTR* out) override;
    STDMETHODIMP VxmReadTag(BSTR query, BSTR* out) override;

    // IPersist, IPersistStreamInit, IPersistStorage, IPersistPropertyBag
    STDMETHODIMP GetClassID(CLSID* out) override;
    // One override answers for both IPersistStreamInit and IPersistStorage. The reply is S_OK for
    // changed and S_FALSE for unchanged, both success codes, so a caller must compare the value
    // and not use SUCCEEDED.
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    // Serves IPersistStreamInit and IPersistPropertyBag alike, as both declare it without
    // parameters; the overload with a storage belongs to IPersistStorage alone.
    STDMETHODIMP InitNew() override;
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override;
    STDMETHODIMP Load(IPropertyBag* bag, IErrorLog* log) override;
    STDMETHODIMP Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG* message) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** out) override;
    STDMETHODIMP SetHostNames(LPCOLESTR application, LPCOLESTR document) override;
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** out) override;
    STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** out) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                        LPCRECT position) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** out) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* out) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* out) override;
    STDMETHODIMP SetExtent(DWORD look, SIZEL* size) override;
    // The IOleObject form; the IViewObject2 form further down has the same name and differs only
    // in its parameters, so a changed signature would no longer override its interface.
    STDMETHODIMP GetExtent(DWORD look, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** out) override;
    STDMETHODIMP GetMiscStatus(DWORD look, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject(Windowless), IOleInPlaceActiveObject
    STDMETHODIMP GetWindow(HWND* out) override;
    // IOleWindow is a base twice, through the windowless object and through the active object, and
    // this one override fills both. For the same reason the interface table must name the route by
    // which it casts to IOleWindow.
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override;
    // Meant for controls without a window. This one has a window, whose messages come through
    // ControlWindow to HandleWindowMessage instead.
    STDMETHODIMP OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    STDMETHODIMP GetDropTarget(IDropTarget** out) override;
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;

    // IViewObject, IViewObject2, IViewObjectEx
    STDMETHODIMP Draw(DWORD look, LONG index, void* lookInfo, DVTARGETDEVICE* device, HDC targetDc, HDC drawDc,
                      LPCRECTL bounds, LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE* keepGoing)(ULONG_PTR),
                      ULONG_PTR keepGoingArgument) override;
    STDMETHODIMP GetColorSet(DWORD look, LONG index, void* lookInfo, DVTARGETDEVICE* device, HDC targetDc,
                             LOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD look, LONG index, void* lookInfo, DWORD* cookie) override;
    STDMETHODIMP Unfreeze(DWORD cookie) override;
    STDMETHODIMP SetAdvise(DWORD looks, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* looks, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD look, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;
    STDMETHODIMP GetRect(DWORD look, LPRECTL rect) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override;
    STDMETHODIMP QueryHitPoint(DWORD look, LPCRECT bounds, POINT point, LONG closeHint, DWORD* hit) override;
    STDMETHODIMP QueryHitRect(DWORD look, LPCRECT bounds, LPCRECT rect, LONG closeHint, DWORD* hit) override;
    STDMETHODIMP GetNaturalExtent(DWORD look, LONG index, DVTARGETDEVICE* device, HDC targetDc,
                                  DVEXTENTINFO* info, LPSIZEL size) override;

    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override;
    // Answered from events_, the control's single connection point, as is EnumConnectionPoints.
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // IQuickActivate
    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(LPSIZEL size) override;
    STDMETHODIMP GetContentExtent(LPSIZEL size) override;

    // IDataObject
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP DUnadvise(DWORD cookie) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** out) override;

    // IProvideClassInfo, IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** out) override;
    // Answers only for the default source interface, with the id of the event interface; for
    // another kind it clears `out` to GUID_NULL and returns E_INVALIDARG.
    STDMETHODIMP GetGUID(DWORD kind, GUID* out) override;

    // IObjectSafety
    STDMETHODIMP GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    // Accepts each request and stores nothing, so GetInterfaceSafetyOptions gives the same answer
    // before and after.
    STDMETHODIMP SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;

    // The control window's message map (ControlWindow hands every message here).
    bool HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    // Private, so the object can't be put on the stack or deleted by its users. The body ends the
    // window first, because WM_DESTROY is what leads to ClosePlayer and its handler needs the
    // controller intact; DestroyPlayer comes last.
    ~CVexoCtrl() override;

    // Searches the table in vexo_ctrl.cpp and returns the pointer adjusted to that base, or null
    // for an IID without a row. It adds no reference itself. A new interface needs both a base
    // class here and a row there, or QueryInterface won't find it.
    void* FindInterface(REFIID iid) override;
    // Returns E_UNEXPECTED when the type information did not load, and does so before
    // InitInstance, so the controller is not initialised for a control that can't be used.
    HRESULT FinalConstruct() override;

    // The script rows (vexo_ctrl_script.cpp).
    HRESULT GetNumber(int dispid, LONG* out);
    HRESULT PutNumber(int dispid, LONG value);
    HRESULT GetText(int dispid, BSTR* out);
    HRESULT PutText(int dispid, BSTR value);
    HRESULT CallRow(int dispid, const script::ScriptData& argument, script::ScriptData* result);
    HRESULT CallForNumber(int dispid, LONG* out);
    HRESULT CallForText(int dispid, BSTR argument, BSTR* out);

    // Persistence (vexo_ctrl_persist.cpp).
    HRESULT ReadProperty(std::size_t index, VARIANT* value) override;
    // The index is a position in the property list, not a DISPID. PropertyListOwner is a private
    // base, so only the control's own code can pass the object on as the owner.
    HRESULT WriteProperty(std::size_t index, const VARIANT& value) override;

    // Activation (vexo_ctrl_inplace.cpp).
    HRESULT InPlaceActivate(LONG verb, const RECT* position);
    // The in-place site's frame and document window; false without a frame.
    bool FrameOf(ComRef<IOleInPlaceFrame>& frame, ComRef<IOleInPlaceUIWindow>& document);
    // The destructor calls this without checking for a window, so it must also cope with a control
    // that was never activated and has none.
    void DestroyControlWindow();

    // The window (control_messages.cpp).
    LRESULT OnCreate();
    // Runs while the window handle is still valid. It only closes the player; DestroyPlayer waits
    // for the destructor.
    LRESULT OnDestroy();
    // BeginPaint and EndPaint run even when no notice is wanted, since they mark the area as
    // painted; without them Windows would keep sending WM_PAINT.
    LRESULT OnPaint();
    // The order matters: the controller takes the new state first, then the container gets the
    // event, and only then is the next page read. A next page set by the time the event has been
    // fired is therefore the one opened. States other than finished stop after the event.
    LRESULT OnPlayStateChanged(int state);
    // Does nothing once the player is closing, as a layout message may still arrive then.
    LRESULT OnVideoLayout();
    bool InstallNoticeWanted() const;
    // The state travels as a VT_I4 argument, which owns no memory, so it needs no VariantClear
    // afterwards.
    void FireStateChanged(int state);
    // Tries the top window's location first and the browser only if there is none; once a location
    // is found, the browser is not tried, even if setting the address fails. An address that fails
    // the check opens nothing.
    void OpenNextPage(const std::wstring& address);

    // Loads during construction, which is why FinalConstruct can test it at once; GetClassInfo
    // also takes the type library from here.
    com::TypeInfoDispatch dispatch_{IID_IVexoCtrl};
    // Cleared in the destructor between the end of the window and DestroyPlayer, so the sinks are
    // still connected while the window's destruction closes the player.
    com::ConnectionPoint events_{this, DIID__IVexoCtrlEvents};
    // OnCreate looks up the page address through this site, so it has to be set before the window
    // is created. With a null site both lookups find nothing and the page URL is set to empty
    // text.
    ComRef<IOleClientSite> clientSite_;
    ComRef<IOleInPlaceSite> inPlaceSite_;
    ComRef<IOleAdviseHolder> oleAdvise_;
    // IViewObject allows one advise sink at a time, so a single reference is enough; the looks and
    // flags below belong to it, for GetAdvise to report together.
    ComRef<IAdviseSink> viewSink_;
    DWORD viewLooks_ = 0;
    DWORD viewFlags_ = 0;
    // Only stores the reference, so passing the half-built control is harmless. Being declared
    // after the sites, it is destroyed before them.
    ControlWindow window_{*this};
    // In units of 0.01 mm: 5080 is 50.8 mm or two inches, which makes 192 pixels a side at 96 dpi.
    SIZEL extent_ = {kDefaultExtent, kDefaultExtent};
    bool inPlaceActive_ = false;
    // In OLE, UI activation is a step beyond in-place activation, so this should be true only
    // while inPlaceActive_ is.
    bool uiActive_ = false;
    bool dirty_ = false;
};

}  // namespace vexo::activex
