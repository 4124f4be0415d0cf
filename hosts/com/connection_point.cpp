/*
 * Keeps a control's event sinks and calls them. Advise stores each sink as the event interface,
 * Unadvise empties its slot, and FireEvent works on the copy made by Sinks. Enumeration goes
 * through ArrayEnumerator, with the two traits types saying how items are held and dropped.
 */
#include "hosts/com/connection_point.h"

#include "hosts/com/array_enumerator.h"

namespace vexo::com {

namespace {

struct ConnectionTraits {
    using Interface = IEnumConnections;
    using Item = CONNECTDATA;
    static const IID& Iid() { return IID_IEnumConnections; }
    static void Hold(CONNECTDATA& item) { item.pUnk->AddRef(); }
    static void Drop(CONNECTDATA& item) { item.pUnk->Release(); }
};

struct PointTraits {
    using Interface = IEnumConnectionPoints;
    using Item = IConnectionPoint*;
    static const IID& Iid() { return IID_IEnumConnectionPoints; }
    static void Hold(IConnectionPoint* item) { item->AddRef(); }
    static void Drop(IConnectionPoint* item) { item->Release(); }
};

}  // namespace

std::vector<ComRef<IDispatch>> ConnectionPoint::Sinks() const {
    std::vector<ComRef<IDispatch>> sinks;
    // The cast relies on Advise having stored the pointer answered for iid_, so the event
    // interface must derive from IDispatch.
    for (const ComRef<IUnknown>& sink : sinks_)
        if (sink) sinks.emplace_back(static_cast<IDispatch*>(sink.get()));
    return sinks;
}

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IConnectionPoint)) return E_NOINTERFACE;
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = owner_;
    owner_->AddRef();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    ComRef<IUnknown> events;
    if (FAILED(sink->QueryInterface(iid_, events.put_void())) || !events) return CONNECT_E_CANNOTCONNECT;
    // Slots are appended and not reused: after two earlier advises this one lands in slot 2 and
    // gets cookie 3, even if cookie 1 was unadvised.
    sinks_.push_back(events);
    *cookie = static_cast<DWORD>(sinks_.size());
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    // Zero is refused before cookie - 1 could wrap, and an emptied slot makes a second Unadvise of
    // the same cookie fail.
    if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    sinks_[cookie - 1].reset();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** out) {
    std::vector<CONNECTDATA> items;
    // Empty slots are skipped but the numbering is kept: with slot 1 of three empty, the items
    // carry cookies 1 and 3. The pointers are borrowed until the enumerator adds its references.
    for (std::size_t i = 0; i < sinks_.size(); ++i)
        if (sinks_[i]) items.push_back(CONNECTDATA{sinks_[i].get(), static_cast<DWORD>(i + 1)});
    return ArrayEnumerator<ConnectionTraits>::Create(items, out);
}

HRESULT FindConnectionPoint(ConnectionPoint& point, REFIID iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualIID(iid, point.eventIid())) return CONNECT_E_NOCONNECTION;
    *out = &point;
    point.AddRef();
    return S_OK;
}

HRESULT EnumConnectionPoints(ConnectionPoint& point, IEnumConnectionPoints** out) {
    return ArrayEnumerator<PointTraits>::Create({&point}, out);
}

void FireEvent(const ConnectionPoint& point, DISPID dispid, VARIANTARG* args, UINT count, LCID locale) {
    DISPPARAMS params = {args, nullptr, count, 0};
    // Results are ignored, so one failing sink does not keep the event from the rest. A sink
    // advised during the loop waits for the next event, and one unadvised meanwhile is still
    // called.
    for (const ComRef<IDispatch>& sink : point.Sinks())
        sink->Invoke(dispid, IID_NULL, locale, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

}  // namespace vexo::com
