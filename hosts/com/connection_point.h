// The one outgoing interface of a control: a connection point whose sinks
// sit in a growing array, in the order they were advised (a cookie is the
// slot's index + 1; an unadvised slot stays empty so cookies never move),
// and the container answers that find it.
#pragma once

#include "platform/com.h"

#include <ocidl.h>
#include <olectl.h>

#include <vector>

namespace vexo::com {

class ConnectionPoint final : public IConnectionPoint {
public:
    // `owner` is the container object: the point's references are its
    // references, and GetConnectionPointContainer answers it.
    ConnectionPoint(IConnectionPointContainer* owner, REFIID eventIid) : owner_(owner), iid_(eventIid) {}
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    const IID& eventIid() const { return iid_; }
    // The advised sinks as dispatch interfaces, in advise order (a snapshot:
    // a sink may unadvise while it is being called).
    std::vector<ComRef<IDispatch>> Sinks() const;
    // Drops every sink (the control is going away).
    void Clear() { sinks_.clear(); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return owner_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return owner_->Release(); }
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

private:
    IConnectionPointContainer* owner_;
    IID iid_;
    std::vector<ComRef<IUnknown>> sinks_;  // each as the event interface
};

// IConnectionPointContainer of a container with this one point.
HRESULT FindConnectionPoint(ConnectionPoint& point, REFIID iid, IConnectionPoint** out);
HRESULT EnumConnectionPoints(ConnectionPoint& point, IEnumConnectionPoints** out);

// Calls `dispid` on every sink with `args` (in reverse order, as DISPPARAMS
// holds them), no named arguments and no result.
void FireEvent(const ConnectionPoint& point, DISPID dispid, VARIANTARG* args, UINT count, LCID locale);

}  // namespace vexo::com
