// An enumerator over a snapshot of items (IEnumConnections,
// IEnumConnectionPoints): each item holds a reference while the enumerator
// has it, and Next hands the caller one reference more per item.
#pragma once

#include "hosts/com/com_module.h"

#include <objbase.h>

#include <new>
#include <vector>

namespace vexo::com {

// Traits: the enumerator interface, its item type, its IID, and how an item
// gains and loses its reference.
template <typename Traits>
class ArrayEnumerator final : public Traits::Interface {
public:
    using Item = typename Traits::Item;

    // A new enumerator over copies of `items`, positioned at the start.
    static HRESULT Create(const std::vector<Item>& items, typename Traits::Interface** out) {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) ArrayEnumerator(items, 0);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, Traits::Iid())) return E_NOINTERFACE;
        *out = static_cast<typename Traits::Interface*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = ::InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    STDMETHODIMP Next(ULONG wanted, Item* out, ULONG* fetched) override {
        if (!out || (wanted > 1 && !fetched)) return E_POINTER;
        ULONG given = 0;
        while (given < wanted && next_ < items_.size()) {
            out[given] = items_[next_++];
            Traits::Hold(out[given]);
            ++given;
        }
        if (fetched) *fetched = given;
        return given == wanted ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override {
        const std::size_t left = items_.size() - next_;
        if (count > left) {
            next_ = items_.size();
            return S_FALSE;
        }
        next_ += count;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(typename Traits::Interface** out) override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) ArrayEnumerator(items_, next_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    ArrayEnumerator(const std::vector<Item>& items, std::size_t next) : items_(items), next_(next) {
        for (Item& item : items_) Traits::Hold(item);
        ObjectCreated();
    }
    ~ArrayEnumerator() {
        for (Item& item : items_) Traits::Drop(item);
        ObjectDestroyed();
    }

    LONG refs_ = 1;
    std::vector<Item> items_;
    std::size_t next_;
};

}  // namespace vexo::com
