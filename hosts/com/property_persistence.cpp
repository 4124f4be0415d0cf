/*
 * Moves a control's properties between their owner and a container's store, one Variant at a time
 * by list index. Bags find values by name, while streams carry neither names nor a property count,
 * so the list's order and types are the format. The storage functions only open or create the one
 * stream and pass it on. An error that ends a load does not undo the properties already set.
 */
#include "hosts/com/property_persistence.h"

#include "platform/com.h"

#include <vector>

namespace vexo::com {

namespace {

constexpr wchar_t kContentsStream[] = L"Contents";
// A text longer than this in a stream is taken as a damaged stream.
constexpr ULONG kMaxStreamText = 1u << 20;

// Read may succeed with fewer bytes at the end of the stream, so a short count is turned into a
// failure.
HRESULT ReadExactly(IStream* stream, void* data, ULONG size) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(data, size, &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : E_FAIL;
}

HRESULT WriteExactly(IStream* stream, const void* data, ULONG size) {
    ULONG written = 0;
    const HRESULT hr = stream->Write(data, size, &written);
    if (FAILED(hr)) return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadValue(IStream* stream, VARTYPE type, VARIANT* value) {
    if (type == VT_BSTR) {
        ULONG length = 0;
        HRESULT hr = ReadExactly(stream, &length, sizeof length);
        if (FAILED(hr)) return hr;
        // Checked before the allocation and the byte count: at the limit, 1048576 characters make
        // 2097152 bytes, well within a ULONG.
        if (length > kMaxStreamText) return E_FAIL;
        std::vector<wchar_t> text(length);
        if (length) hr = ReadExactly(stream, text.data(), length * sizeof(wchar_t));
        if (FAILED(hr)) return hr;
        value->vt = VT_BSTR;
        value->bstrVal = ::SysAllocStringLen(text.data(), length);
        return value->bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    value->vt = type;
    // ulVal and lVal share storage in the union, so these four bytes serve VT_UI4 and VT_I4 alike.
    return ReadExactly(stream, &value->ulVal, sizeof value->ulVal);
}

HRESULT WriteValue(IStream* stream, const VARIANT& value) {
    if (value.vt == VT_BSTR) {
        // Characters, not bytes: "ab" is stored as the count 2 and four bytes of text. A null BSTR
        // has length 0 and is read back as an empty one.
        const ULONG length = ::SysStringLen(value.bstrVal);
        HRESULT hr = WriteExactly(stream, &length, sizeof length);
        if (SUCCEEDED(hr) && length) hr = WriteExactly(stream, value.bstrVal, length * sizeof(wchar_t));
        return hr;
    }
    return WriteExactly(stream, &value.ulVal, sizeof value.ulVal);
}

}  // namespace

HRESULT LoadFromPropertyBag(IPropertyBag* bag, IErrorLog* log, const PersistedProperty* list, std::size_t count,
                            PropertyListOwner& owner) {
    if (!bag) return E_POINTER;
    for (std::size_t i = 0; i < count; ++i) {
        Variant value;
        // Tells the bag which type is wanted; it may still answer with another, which is converted
        // below.
        value.get()->vt = list[i].type;
        if (FAILED(bag->Read(list[i].name, value.get(), log))) continue;
        if (value.type() != list[i].type &&
            FAILED(::VariantChangeType(value.get(), value.get(), 0, list[i].type)))
            continue;
        const HRESULT hr = owner.WriteProperty(i, value.ref());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT SaveToPropertyBag(IPropertyBag* bag, const PersistedProperty* list, std::size_t count,
                          PropertyListOwner& owner) {
    if (!bag) return E_POINTER;
    for (std::size_t i = 0; i < count; ++i) {
        Variant value;
        HRESULT hr = owner.ReadProperty(i, value.get());
        if (SUCCEEDED(hr)) hr = bag->Write(list[i].name, value.get());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT LoadFromStream(IStream* stream, const PersistedProperty* list, std::size_t count, PropertyListOwner& owner) {
    if (!stream) return E_POINTER;
    for (std::size_t i = 0; i < count; ++i) {
        Variant value;
        // Unlike the bag, a stream cannot skip a bad value, since the start of the next one would
        // be unknown.
        HRESULT hr = ReadValue(stream, list[i].type, value.get());
        if (SUCCEEDED(hr)) hr = owner.WriteProperty(i, value.ref());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT SaveToStream(IStream* stream, const PersistedProperty* list, std::size_t count, PropertyListOwner& owner) {
    if (!stream) return E_POINTER;
    for (std::size_t i = 0; i < count; ++i) {
        Variant value;
        HRESULT hr = owner.ReadProperty(i, value.get());
        // The loader decodes by the list's type, so a value of another type could shift everything
        // read after it.
        if (SUCCEEDED(hr) && value.type() != list[i].type) hr = E_UNEXPECTED;
        if (SUCCEEDED(hr)) hr = WriteValue(stream, value.ref());
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT LoadFromStorage(IStorage* storage, const PersistedProperty* list, std::size_t count,
                        PropertyListOwner& owner) {
    if (!storage) return E_POINTER;
    ComRef<IStream> stream;
    const HRESULT hr = storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                           stream.put());
    if (FAILED(hr)) return hr;
    return LoadFromStream(stream.get(), list, count, owner);
}

HRESULT SaveToStorage(IStorage* storage, const PersistedProperty* list, std::size_t count,
                      PropertyListOwner& owner) {
    if (!storage) return E_POINTER;
    ComRef<IStream> stream;
    // STGM_CREATE replaces an earlier stream, so a shorter save leaves no old bytes at the end.
    const HRESULT hr = storage->CreateStream(kContentsStream, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                             stream.put());
    if (FAILED(hr)) return hr;
    return SaveToStream(stream.get(), list, count, owner);
}

}  // namespace vexo::com
