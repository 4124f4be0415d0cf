// The container's end of the control's event connection: an IDispatch
// advised on the connection point of the control's default source
// interface. A StateChanged call (DISPID 1, one integer argument) is
// printed as "StateChanged <n>" and recorded for wait-event; any other call
// is printed as it came, so a control that fires something else shows it.
#pragma once

#include "tools/controlhost/line_sink.h"
#include "tools/controlhost/ref_counted.h"
#include "tools/pagehost/event_recorder.h"

#include <oaidl.h>

namespace vexo::controlhost {

// The event and its DISPID in the control's source interface.
constexpr DISPID kStateChangedId = 1;
constexpr char kStateChangedName[] = "StateChanged";

class EventSink final : public IDispatch {
public:
    // A new sink holding one reference for the caller; it answers
    // QueryInterface for `sourceIid` as for IDispatch. `events` must
    // outlive the sink's use by the control.
    static EventSink* Create(const IID& sourceIid, pagehost::EventRecorder& events, LineSink say);

    ULONG live() const { return count_.live(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return count_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

private:
    EventSink(const IID& sourceIid, pagehost::EventRecorder& events, LineSink say)
        : source_(sourceIid), events_(events), say_(std::move(say)) {}

    RefCount count_;
    IID source_;
    pagehost::EventRecorder& events_;
    LineSink say_;
};

}  // namespace vexo::controlhost
