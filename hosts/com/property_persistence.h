// Persistence of a control's property list, in the list's order, to the
// three places a container keeps it: a property bag (the page's <param>
// elements), a stream, and a storage (a stream "Contents" inside it). The
// stream holds each value in turn: a 32-bit value, or a text as its
// character count followed by its UTF-16 characters.
#pragma once

#include <ocidl.h>
#include <oleauto.h>

#include <cstddef>

namespace vexo::com {

struct PersistedProperty {
    const wchar_t* name;
    VARTYPE type;  // VT_UI4, VT_I4 or VT_BSTR
};

// The object whose properties are persisted, by index into its list.
class PropertyListOwner {
public:
    // *value arrives empty; filled with the property's type.
    virtual HRESULT ReadProperty(std::size_t index, VARIANT* value) = 0;
    // `value` already has the property's type.
    virtual HRESULT WriteProperty(std::size_t index, const VARIANT& value) = 0;

protected:
    ~PropertyListOwner() = default;
};

// A name the bag does not hold leaves the property as it is; a value of
// another type is converted, and one that does not convert is skipped.
HRESULT LoadFromPropertyBag(IPropertyBag* bag, IErrorLog* log, const PersistedProperty* list, std::size_t count,
                            PropertyListOwner& owner);
HRESULT SaveToPropertyBag(IPropertyBag* bag, const PersistedProperty* list, std::size_t count,
                          PropertyListOwner& owner);

HRESULT LoadFromStream(IStream* stream, const PersistedProperty* list, std::size_t count, PropertyListOwner& owner);
HRESULT SaveToStream(IStream* stream, const PersistedProperty* list, std::size_t count, PropertyListOwner& owner);

HRESULT LoadFromStorage(IStorage* storage, const PersistedProperty* list, std::size_t count,
                        PropertyListOwner& owner);
HRESULT SaveToStorage(IStorage* storage, const PersistedProperty* list, std::size_t count,
                      PropertyListOwner& owner);

}  // namespace vexo::com
