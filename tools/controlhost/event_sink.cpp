/*
 * Receives the control's events through IDispatch::Invoke and sorts them into the one expected
 * shape and everything else. The expected event is printed and then recorded; others are only
 * described in a line. The object lives by its reference count and deletes itself on the last
 * Release.
 */
#include "tools/controlhost/event_sink.h"

#include <string>

namespace vexo::controlhost {

EventSink* EventSink::Create(const IID& sourceIid, pagehost::EventRecorder& events, LineSink say) {
    return new EventSink(sourceIid, events, std::move(say));
}

STDMETHODIMP EventSink::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    // An event source may ask for its own source interface instead of IDispatch; both get the same
    // pointer, since events arrive through Invoke either way.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == source_) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) EventSink::Release() {
    ULONG left = count_.Release();
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP EventSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP EventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

STDMETHODIMP EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP EventSink::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                               UINT*) {
    // A null params counts as no arguments, which also keeps the tests below from reading through
    // it.
    const UINT count = params ? params->cArgs : 0;
    // The event carries the state as a long; anything else is a fault of
    // the control and is shown, not converted.
    if (id == kStateChangedId && (flags & DISPATCH_METHOD) && count == 1 && params->cNamedArgs == 0 &&
        params->rgvarg[0].vt == VT_I4) {
        const int value = static_cast<int>(params->rgvarg[0].lVal);
        if (say_) say_(std::string(kStateChangedName) + " " + std::to_string(value));
        events_.Record({kStateChangedName, value});
        return S_OK;
    }
    // Arguments arrive last first, so the first one is at count - 1: with two arguments its type
    // is read from rgvarg[1]. The call still returns S_OK, so the control sees no failure.
    if (say_)
        say_("unexpected event: dispid " + std::to_string(id) + ", flags " + std::to_string(flags) + ", " +
             std::to_string(count) + " argument(s)" +
             (count ? ", first of type " + std::to_string(params->rgvarg[count - 1].vt) : std::string()));
    return S_OK;
}

}  // namespace vexo::controlhost
