// The property bag a page's <object> hands its control: the <param>
// children, read by name (letter case ignored, as a browser matches them)
// and always answered as text (VT_BSTR); converting to the property's own
// type is the control's business.
#pragma once

#include "tools/controlhost/ref_counted.h"
#include "tools/pagehost/page_scanner.h"

#include <ocidl.h>

#include <string>
#include <utility>
#include <vector>

namespace vexo::controlhost {

class ParamBag final : public IPropertyBag {
public:
    // A new bag holding one reference for the caller. The first <param> of
    // a name wins, as in the page's order.
    static ParamBag* Create(const std::vector<pagehost::Attribute>& params);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return count_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override;

    // IPropertyBag: a missing name is E_INVALIDARG, as the control expects
    // for "leave the default".
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    // Saving into the page is not something a page does.
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* value) override;

    size_t size() const { return params_.size(); }
    ULONG live() const { return count_.live(); }

private:
    explicit ParamBag(std::vector<std::pair<std::wstring, std::wstring>> params) : params_(std::move(params)) {}

    RefCount count_;
    std::vector<std::pair<std::wstring, std::wstring>> params_;  // name, value (UTF-16)
};

}  // namespace vexo::controlhost
