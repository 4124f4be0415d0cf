// The script side of the plug-in interface: identifiers, strings, values and
// objects with their class record. Objects are reference counted: whoever
// receives an object from the other side owns one reference and gives it
// back with NPN_ReleaseObject; the browser frees the object (through its
// class's deallocate hook) when the count reaches 0.
#pragma once

#include "hosts/npapi/np_types.h"

typedef char NPUTF8;

// UTF-8 text that need not end with a null byte; the length counts bytes.
typedef struct _NPString {
    const NPUTF8* UTF8Characters;
    uint32_t UTF8Length;
} NPString;

// A browser-owned name (string) or index (integer) of a property or method.
// Two identifiers of the same name are the same pointer, so they compare
// with ==. They live as long as the browser process.
typedef void* NPIdentifier;

typedef enum {
    NPVariantType_Void = 0,
    NPVariantType_Null = 1,
    NPVariantType_Bool = 2,
    NPVariantType_Int32 = 3,
    NPVariantType_Double = 4,
    NPVariantType_String = 5,
    NPVariantType_Object = 6,
} NPVariantType;

struct NPObject;

// One script value. A string's characters and an object's reference belong
// to whoever holds the value; NPN_ReleaseVariantValue gives them back.
typedef struct _NPVariant {
    NPVariantType type;
    union {
        bool boolValue;
        int32_t intValue;
        double doubleValue;
        NPString stringValue;
        NPObject* objectValue;
    } value;
} NPVariant;

struct NPClass;

// The header every script object starts with, whichever side made it.
struct NPObject {
    NPClass* _class;
    uint32_t referenceCount;
};

// The class hooks: every one is __cdecl; a hook a class does not have is null.
typedef NPObject*(__cdecl* NPAllocateFunctionPtr)(NPP npp, NPClass* aClass);
typedef void(__cdecl* NPDeallocateFunctionPtr)(NPObject* npobj);
typedef void(__cdecl* NPInvalidateFunctionPtr)(NPObject* npobj);
typedef bool(__cdecl* NPHasMethodFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool(__cdecl* NPInvokeFunctionPtr)(NPObject* npobj, NPIdentifier name, const NPVariant* args,
                                           uint32_t argCount, NPVariant* result);
typedef bool(__cdecl* NPInvokeDefaultFunctionPtr)(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                                                  NPVariant* result);
typedef bool(__cdecl* NPHasPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool(__cdecl* NPGetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, NPVariant* result);
typedef bool(__cdecl* NPSetPropertyFunctionPtr)(NPObject* npobj, NPIdentifier name, const NPVariant* value);
typedef bool(__cdecl* NPRemovePropertyFunctionPtr)(NPObject* npobj, NPIdentifier name);
typedef bool(__cdecl* NPEnumerationFunctionPtr)(NPObject* npobj, NPIdentifier** value, uint32_t* count);
typedef bool(__cdecl* NPConstructFunctionPtr)(NPObject* npobj, const NPVariant* args, uint32_t argCount,
                                              NPVariant* result);

// Version 1 ends at setProperty; 2 adds enumerate, 3 adds construct.
constexpr uint32_t NP_CLASS_STRUCT_VERSION_ENUM = 2;
constexpr uint32_t NP_CLASS_STRUCT_VERSION_CTOR = 3;
constexpr uint32_t NP_CLASS_STRUCT_VERSION = 3;

// A class record, handed to NPN_CreateObject. allocate (when present) makes
// the object's memory; otherwise the browser allocates a bare NPObject.
struct NPClass {
    uint32_t structVersion;
    NPAllocateFunctionPtr allocate;
    NPDeallocateFunctionPtr deallocate;
    NPInvalidateFunctionPtr invalidate;
    NPHasMethodFunctionPtr hasMethod;
    NPInvokeFunctionPtr invoke;
    NPInvokeDefaultFunctionPtr invokeDefault;
    NPHasPropertyFunctionPtr hasProperty;
    NPGetPropertyFunctionPtr getProperty;
    NPSetPropertyFunctionPtr setProperty;
    NPRemovePropertyFunctionPtr removeProperty;
    NPEnumerationFunctionPtr enumerate;
    NPConstructFunctionPtr construct;
};

// The layout both sides rely on (32-bit Windows: a double is 8-aligned inside
// a structure, so a value is 16 bytes with its payload at 8).
static_assert(sizeof(NPString) == 8, "NPString");
static_assert(sizeof(NPVariantType) == 4, "NPVariantType is an int-sized enum");
static_assert(sizeof(NPVariant) == 16 && offsetof(NPVariant, value) == 8, "NPVariant");
static_assert(sizeof(NPObject) == 8 && offsetof(NPObject, referenceCount) == 4, "NPObject");
static_assert(sizeof(NPClass) == 52, "NPClass: the version and twelve hooks");
static_assert(offsetof(NPClass, setProperty) == 36 && offsetof(NPClass, enumerate) == 44 &&
                  offsetof(NPClass, construct) == 48,
              "NPClass hook order");
