// One control on the page, created and sited as a standard container does
// it: the class looked up by ProgID and created in-process, the client site
// set first when the control asks for it (OLEMISC_SETCLIENTSITEFIRST), the
// page's <param>s loaded through IPersistPropertyBag, the client site set,
// the extent given, the events advised on the default source interface's
// connection point, in-place activation in the page window, and the object
// rectangles set. Destroy undoes it: Close, Unadvise, SetClientSite(NULL),
// and the last Release, whose answer says whether the control is gone.
// Every step prints its HRESULT.
#pragma once

#include "tools/controlhost/control_site.h"
#include "tools/controlhost/event_sink.h"
#include "tools/controlhost/line_sink.h"
#include "tools/controlhost/param_bag.h"
#include "platform/com.h"
#include "tools/pagehost/event_recorder.h"

#include <ocidl.h>
#include <oleidl.h>

namespace vexo::controlhost {

class ControlInstance {
public:
    explicit ControlInstance(LineSink say) : say_(std::move(say)) {}
    ControlInstance(const ControlInstance&) = delete;
    ControlInstance& operator=(const ControlInstance&) = delete;
    ~ControlInstance() { Destroy(); }

    // CLSIDFromProgID and CoCreateInstance; false when there is no control.
    bool Create(const wchar_t* progId);
    // Sites, loads, advises and activates the control, keeping the host's
    // references to the site and the bag; false when it could not be
    // activated or offers no IDispatch. The sink records into `events`.
    bool Activate(ComRef<ControlSite> site, ComRef<ParamBag> bag, pagehost::EventRecorder& events);
    // Takes the control down (nothing when there is none); the answer of
    // the last Release.
    ULONG Destroy();

    bool alive() const { return object_ != nullptr; }
    IDispatch* dispatch() const { return dispatch_.get(); }
    // The answer of the last Release, once destroyed.
    ULONG lastCount() const { return lastCount_; }
    // References the control still holds on the site, the property bag
    // and the event sink beyond the host's own (one each).
    ULONG heldPageReferences() const;

private:
    void Say(const std::string& line) {
        if (say_) say_(line);
    }
    bool Step(const char* what, HRESULT hr);
    void Advise(pagehost::EventRecorder& events);

    LineSink say_;
    IOleObject* object_ = nullptr;  // owned; released by hand so its count can be read
    ComRef<IDispatch> dispatch_;
    ComRef<IOleInPlaceObject> inPlace_;
    ComRef<IConnectionPoint> connection_;
    DWORD cookie_ = 0;
    ComRef<ControlSite> site_;
    ComRef<ParamBag> bag_;
    ComRef<EventSink> sink_;
    ULONG lastCount_ = 0;
};

// "hr 0x80004005": how HRESULTs are printed.
std::string HrText(HRESULT hr);

}  // namespace vexo::controlhost
