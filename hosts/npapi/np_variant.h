// Reading and writing script values: the interface's usual helpers, as inline
// functions. The *_TO_NPVARIANT writers neither copy strings nor retain
// objects: the value then refers to what it was given.
#pragma once

#include "hosts/npapi/np_runtime.h"

#include <cstring>

inline bool NPVARIANT_IS_VOID(const NPVariant& v) { return v.type == NPVariantType_Void; }
inline bool NPVARIANT_IS_NULL(const NPVariant& v) { return v.type == NPVariantType_Null; }
inline bool NPVARIANT_IS_BOOLEAN(const NPVariant& v) { return v.type == NPVariantType_Bool; }
inline bool NPVARIANT_IS_INT32(const NPVariant& v) { return v.type == NPVariantType_Int32; }
inline bool NPVARIANT_IS_DOUBLE(const NPVariant& v) { return v.type == NPVariantType_Double; }
inline bool NPVARIANT_IS_STRING(const NPVariant& v) { return v.type == NPVariantType_String; }
inline bool NPVARIANT_IS_OBJECT(const NPVariant& v) { return v.type == NPVariantType_Object; }

inline bool NPVARIANT_TO_BOOLEAN(const NPVariant& v) { return v.value.boolValue; }
inline int32_t NPVARIANT_TO_INT32(const NPVariant& v) { return v.value.intValue; }
inline double NPVARIANT_TO_DOUBLE(const NPVariant& v) { return v.value.doubleValue; }
inline const NPString& NPVARIANT_TO_STRING(const NPVariant& v) { return v.value.stringValue; }
inline NPObject* NPVARIANT_TO_OBJECT(const NPVariant& v) { return v.value.objectValue; }

inline void VOID_TO_NPVARIANT(NPVariant& v) {
    v.type = NPVariantType_Void;
    v.value.objectValue = nullptr;
}
inline void NULL_TO_NPVARIANT(NPVariant& v) {
    v.type = NPVariantType_Null;
    v.value.objectValue = nullptr;
}
inline void BOOLEAN_TO_NPVARIANT(bool value, NPVariant& v) {
    v.type = NPVariantType_Bool;
    v.value.boolValue = value;
}
inline void INT32_TO_NPVARIANT(int32_t value, NPVariant& v) {
    v.type = NPVariantType_Int32;
    v.value.intValue = value;
}
inline void DOUBLE_TO_NPVARIANT(double value, NPVariant& v) {
    v.type = NPVariantType_Double;
    v.value.doubleValue = value;
}
// `text` of `length` bytes; it must outlive the value (or be memory from
// NPN_MemAlloc when the value is handed over to the other side).
inline void STRINGN_TO_NPVARIANT(const NPUTF8* text, uint32_t length, NPVariant& v) {
    v.type = NPVariantType_String;
    v.value.stringValue.UTF8Characters = text;
    v.value.stringValue.UTF8Length = length;
}
inline void STRINGZ_TO_NPVARIANT(const NPUTF8* text, NPVariant& v) {
    STRINGN_TO_NPVARIANT(text, static_cast<uint32_t>(std::strlen(text)), v);
}
inline void OBJECT_TO_NPVARIANT(NPObject* object, NPVariant& v) {
    v.type = NPVariantType_Object;
    v.value.objectValue = object;
}
