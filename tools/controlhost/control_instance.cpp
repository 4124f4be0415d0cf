/*
 * Takes one in-process OLE control from ProgID to final Release and logs the outcome of its steps
 * as it goes. Create must succeed first, since Activate gives up without an object; Activate then
 * sites, loads and starts the control, and wires its events through Advise. Destroy does nothing
 * without an object, so the destructor may follow an explicit call. The site, bag and sink
 * references are kept past Destroy, so that heldPageReferences can count what the control has not
 * let go of.
 */
#include "tools/controlhost/control_instance.h"

#include "platform/text.h"
#include "tools/controlhost/control_page.h"

#include <cstdio>
#include <utility>

namespace vexo::controlhost {

namespace {

// Pixels to the HIMETRIC units (0.01 mm) an OLE extent is given in.
SIZEL Himetric(const RECT& place) {
    // An inch is 2540 HIMETRIC units, so 192 pixels at 96 dpi become 192 * 2540 / 96 = 5080.
    // Without a screen DC, or with a reported dpi of 0, 96 is used, which also keeps MulDiv from
    // dividing by zero.
    HDC screen = ::GetDC(nullptr);
    int dpiX = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    int dpiY = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    return SIZEL{::MulDiv(place.right - place.left, 2540, dpiX ? dpiX : 96),
                 ::MulDiv(place.bottom - place.top, 2540, dpiY ? dpiY : 96)};
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

std::string HrText(HRESULT hr) {
    char text[24];
    std::snprintf(text, sizeof text, "hr 0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// Logs the result and reduces it to success or failure; S_FALSE counts as success. Callers that
// ignore the answer go on to the next step whatever the control said.
bool ControlInstance::Step(const char* what, HRESULT hr) {
    Say(std::string(what) + " " + HrText(hr));
    return SUCCEEDED(hr);
}

bool ControlInstance::Create(const wchar_t* progId) {
    CLSID classId{};
    HRESULT hr = ::CLSIDFromProgID(progId, &classId);
    Say("CLSIDFromProgID " + ToBytes(progId, CP_UTF8) + " " + HrText(hr) +
        (SUCCEEDED(hr) ? " " + ClassIdText(classId) : std::string()));
    if (FAILED(hr)) return false;
    return Step("CoCreateInstance",
                ::CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                   reinterpret_cast<void**>(&object_)));
}

bool ControlInstance::Activate(ComRef<ControlSite> siteRef, ComRef<ParamBag> bagRef,
                               pagehost::EventRecorder& events) {
    if (!object_ || !siteRef || !bagRef) return false;
    site_ = std::move(siteRef);
    bag_ = std::move(bagRef);
    // Taken from the members, not from the moved-from parameters, which are empty by now.
    ControlSite* site = site_.get();
    ParamBag* bag = bag_.get();
    DWORD status = 0;
    HRESULT hr = object_->GetMiscStatus(DVASPECT_CONTENT, &status);
    char line[80];
    std::snprintf(line, sizeof line, "GetMiscStatus %lu", static_cast<unsigned long>(status));
    Say(line + std::string(" ") + HrText(hr));
    IOleClientSite* clientSite = static_cast<IOleClientSite*>(site);
    // If GetMiscStatus fails, its bits are not trusted and the site is set after Load instead.
    const bool siteFirst = SUCCEEDED(hr) && (status & OLEMISC_SETCLIENTSITEFIRST);
    if (siteFirst) Step("SetClientSite (first)", object_->SetClientSite(clientSite));

    ComRef<IPersistPropertyBag> persist;
    hr = object_->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
    // hr now stands for either the missing interface or the failed Load. Neither ends the
    // activation.
    if (SUCCEEDED(hr))
        hr = persist->Load(bag, nullptr);
    Say("IPersistPropertyBag::Load " + std::to_string(bag->size()) + " param(s) " + HrText(hr));
    if (!siteFirst) Step("SetClientSite", object_->SetClientSite(clientSite));

    const RECT& place = site->place();
    SIZEL extent = Himetric(place);
    Step(("SetExtent " + std::to_string(extent.cx) + "x" + std::to_string(extent.cy)).c_str(),
         object_->SetExtent(DVASPECT_CONTENT, &extent));
    Advise(events);
    HWND parent = nullptr;
    site->GetWindow(&parent);
    // Activation has to succeed, but the object stays in place when it does not; Destroy still has
    // to close and release it.
    if (!Step("DoVerb(OLEIVERB_INPLACEACTIVATE)",
              object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, parent, &place)))
        return false;
    if (SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, inPlace_.put_void())))
        Step(("SetObjectRects " + RectText(place)).c_str(), inPlace_->SetObjectRects(&place, &place));
    return Step("IDispatch", object_->QueryInterface(IID_IDispatch, dispatch_.put_void()));
}

void ControlInstance::Advise(pagehost::EventRecorder& events) {
    ComRef<IProvideClassInfo2> classInfo;
    GUID source{};
    HRESULT hr = object_->QueryInterface(IID_IProvideClassInfo2, classInfo.put_void());
    if (SUCCEEDED(hr)) hr = classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source);
    Say("GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID) " + HrText(hr) +
        (SUCCEEDED(hr) ? " " + ClassIdText(source) : std::string()));
    // A control without a default source interface gets no sink, and activation goes on without
    // events.
    if (FAILED(hr)) return;
    ComRef<IConnectionPointContainer> points;
    hr = object_->QueryInterface(IID_IConnectionPointContainer, points.put_void());
    if (SUCCEEDED(hr)) hr = points->FindConnectionPoint(source, connection_.put());
    if (!Step("FindConnectionPoint", hr)) return;
    sink_ = ComRef<EventSink>::adopt(EventSink::Create(source, events, say_));
    hr = connection_->Advise(static_cast<IDispatch*>(sink_.get()), &cookie_);
    Say("Advise " + HrText(hr) + " cookie " + std::to_string(cookie_));
    if (FAILED(hr)) {
        // Forgets the connection so that Destroy does not call Unadvise with a cookie that was not
        // given out.
        cookie_ = 0;
        connection_.reset();
    }
}

ULONG ControlInstance::Destroy() {
    // A repeated call answers with the count remembered from the first one.
    if (!object_) return lastCount_;
    Step("Close(OLECLOSE_NOSAVE)", object_->Close(OLECLOSE_NOSAVE));
    if (connection_ && cookie_) Step("Unadvise", connection_->Unadvise(cookie_));
    cookie_ = 0;
    Step("SetClientSite(NULL)", object_->SetClientSite(nullptr));
    if (site_) site_->ForgetActiveObject();
    // The host's other interface references go before the last Release; one still held here could
    // make the count read 1 for a control with no leak.
    connection_.reset();
    inPlace_.reset();
    dispatch_.reset();
    // object_ is null before Release runs, so alive() is already false if the control calls back
    // while it goes away.
    lastCount_ = std::exchange(object_, nullptr)->Release();
    Say("Release " + std::to_string(lastCount_));
    return lastCount_;
}

ULONG ControlInstance::heldPageReferences() const {
    ULONG held = 0;
    if (site_) held += site_->live() - 1;
    if (bag_) held += bag_->live() - 1;
    if (sink_) held += sink_->live() - 1;
    return held;
}

}  // namespace vexo::controlhost
