// The two function tables exchanged at start-up: the plug-in's instance
// functions (filled by NP_GetEntryPoints) and the browser's functions
// (handed to NP_Initialize). Every function in them is __cdecl. Each table
// starts with its size in bytes and a version (major in the high byte); a
// side reads an entry only when the size says the table holds it.
#pragma once

#include "hosts/npapi/np_runtime.h"

// Versions: the major number stays 0; the minor number tells which entries
// a table may hold.
constexpr uint16_t NP_VERSION_MAJOR = 0;
// The browser table below runs through getauthenticationinfo.
constexpr uint16_t NP_VERSION_MINOR = 21;

// The major number sits in the high byte: version 21 is 0x0015, so the shift leaves 0, while
// 0x0115 would give 1.
inline uint16_t NpMajorVersion(uint16_t version) { return static_cast<uint16_t>(version >> 8); }
// The mask drops the major byte, so 0x0115 and 0x0015 both give 21; a minor number therefore
// cannot exceed 255.
inline uint16_t NpMinorVersion(uint16_t version) { return static_cast<uint16_t>(version & 0xFF); }

// --- Instance functions (plug-in side) ---

typedef NPError(__cdecl* NPP_NewProcPtr)(NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc,
                                         char* argn[], char* argv[], NPSavedData* saved);
// Through `save` the plug-in may leave data that a later NPP_New receives as its `saved` argument.
typedef NPError(__cdecl* NPP_DestroyProcPtr)(NPP instance, NPSavedData** save);
// Called again when the window changes, so an implementation must tell a first window from an
// update and from a null one.
typedef NPError(__cdecl* NPP_SetWindowProcPtr)(NPP instance, NPWindow* window);
// `stype` is an output: the plug-in picks one of the stream delivery kinds, and NP_NORMAL applies
// when it leaves the value alone.
typedef NPError(__cdecl* NPP_NewStreamProcPtr)(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable,
                                               uint16_t* stype);
// Ends the stream whether or not it completed; only NPRES_DONE means that all the data arrived.
typedef NPError(__cdecl* NPP_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
// Used for the two NP_ASFILE kinds. `fname` is a local path and may be null when the file could
// not be made.
typedef void(__cdecl* NPP_StreamAsFileProcPtr)(NPP instance, NPStream* stream, const char* fname);
// Asked before NPP_Write: the result is the number of bytes the plug-in is ready to take.
typedef int32_t(__cdecl* NPP_WriteReadyProcPtr)(NPP instance, NPStream* stream);
// Returns the number of bytes consumed; a negative result makes the browser end the stream.
// `offset` is the position of `buffer` within the stream, and the buffer is the browser's.
typedef int32_t(__cdecl* NPP_WriteProcPtr)(NPP instance, NPStream* stream, int32_t offset, int32_t len,
                                           void* buffer);
// The record's `mode` tells which union member is valid: NP_FULL goes with fullPrint, NP_EMBED
// with embedPrint.
typedef void(__cdecl* NPP_PrintProcPtr)(NPP instance, NPPrint* platformPrint);
// On Windows `event` points to an NPEvent. A result of 0 means the plug-in did not handle it.
typedef int16_t(__cdecl* NPP_HandleEventProcPtr)(NPP instance, void* event);
// `notifyData` is the pointer given to the matching NPN_GetURLNotify or NPN_PostURLNotify, which
// lets the plug-in tell its requests apart.
typedef void(__cdecl* NPP_URLNotifyProcPtr)(NPP instance, const char* url, NPReason reason, void* notifyData);
// `value` points to storage whose type depends on `variable`: a const char* for the name, an
// NPObject* for the script object.
typedef NPError(__cdecl* NPP_GetValueProcPtr)(NPP instance, NPPVariable variable, void* value);
// Takes an NPNVariable although the plug-in receives the call: the enum follows the side that owns
// the value, not the side being called.
typedef NPError(__cdecl* NPP_SetValueProcPtr)(NPP instance, NPNVariable variable, void* value);

// The plug-in's table. The browser sets size (and may set version) before
// NP_GetEntryPoints; the plug-in fills the rest.
typedef struct _NPPluginFuncs {
    // Counts bytes, not entries: two 16-bit fields and 14 pointers of 4 bytes make 4 + 56 = 60.
    uint16_t size;
    uint16_t version;
    NPP_NewProcPtr newp;
    NPP_DestroyProcPtr destroy;
    NPP_SetWindowProcPtr setwindow;
    NPP_NewStreamProcPtr newstream;
    NPP_DestroyStreamProcPtr destroystream;
    NPP_StreamAsFileProcPtr asfile;
    NPP_WriteReadyProcPtr writeready;
    NPP_WriteProcPtr write;
    NPP_PrintProcPtr print;
    NPP_HandleEventProcPtr event;
    NPP_URLNotifyProcPtr urlnotify;
    // A data pointer among functions. It has to stay even when null, because it holds offset 48
    // and so keeps getvalue at 52.
    void* javaClass;
    NPP_GetValueProcPtr getvalue;
    NPP_SetValueProcPtr setvalue;
} NPPluginFuncs;

// The smallest plug-in table a plug-in fills: through setvalue.
constexpr uint16_t kNpPluginFuncsMinSize = 60;

// --- Browser functions ---

typedef NPError(__cdecl* NPN_GetURLProcPtr)(NPP instance, const char* url, const char* window);
// `file` decides how `buf` is read: as the data to post, or as the path of a file that holds it.
// `len` is the byte count of `buf`.
typedef NPError(__cdecl* NPN_PostURLProcPtr)(NPP instance, const char* url, const char* window, uint32_t len,
                                             const char* buf, NPBool file);
// The ranges form a list linked through `next`, and the stream has to be seekable.
typedef NPError(__cdecl* NPN_RequestReadProcPtr)(NPStream* stream, NPByteRange* rangeList);
typedef NPError(__cdecl* NPN_NewStreamProcPtr)(NPP instance, NPMIMEType type, const char* window,
                                               NPStream** stream);
typedef int32_t(__cdecl* NPN_WriteProcPtr)(NPP instance, NPStream* stream, int32_t len, void* buffer);
typedef NPError(__cdecl* NPN_DestroyStreamProcPtr)(NPP instance, NPStream* stream, NPReason reason);
typedef void(__cdecl* NPN_StatusProcPtr)(NPP instance, const char* message);
typedef const char*(__cdecl* NPN_UserAgentProcPtr)(NPP instance);
// Memory that passes from one side to the other has to come from this allocator, because each
// library may have a heap of its own. NPN_MemFree gives it back.
typedef void*(__cdecl* NPN_MemAllocProcPtr)(uint32_t size);
typedef void(__cdecl* NPN_MemFreeProcPtr)(void* ptr);
typedef uint32_t(__cdecl* NPN_MemFlushProcPtr)(uint32_t size);
typedef void(__cdecl* NPN_ReloadPluginsProcPtr)(NPBool reloadPages);
typedef void*(__cdecl* NPN_GetJavaEnvProcPtr)(void);
typedef void*(__cdecl* NPN_GetJavaPeerProcPtr)(NPP instance);
// Completion is reported through NPP_URLNotify with the same `notifyData`, so what it points to
// must live until then.
typedef NPError(__cdecl* NPN_GetURLNotifyProcPtr)(NPP instance, const char* url, const char* window,
                                                  void* notifyData);
typedef NPError(__cdecl* NPN_PostURLNotifyProcPtr)(NPP instance, const char* url, const char* window,
                                                   uint32_t len, const char* buf, NPBool file, void* notifyData);
// As with NPP_GetValue, `variable` fixes the type behind `value`. Objects come back retained, and
// the caller has to release them.
typedef NPError(__cdecl* NPN_GetValueProcPtr)(NPP instance, NPNVariable variable, void* value);
// For the boolean variables the pointer itself carries the value: null is false and non-null is
// true.
typedef NPError(__cdecl* NPN_SetValueProcPtr)(NPP instance, NPPVariable variable, void* value);
// Marks an area of a windowless instance for repainting. NPRect holds unsigned 16-bit fields with
// top before left, unlike a Windows RECT.
typedef void(__cdecl* NPN_InvalidateRectProcPtr)(NPP instance, NPRect* rect);
typedef void(__cdecl* NPN_InvalidateRegionProcPtr)(NPP instance, NPRegion region);
typedef void(__cdecl* NPN_ForceRedrawProcPtr)(NPP instance);
typedef NPIdentifier(__cdecl* NPN_GetStringIdentifierProcPtr)(const NPUTF8* name);
// Both arrays hold `nameCount` entries; the identifier for names[i] is written to identifiers[i].
typedef void(__cdecl* NPN_GetStringIdentifiersProcPtr)(const NPUTF8** names, int32_t nameCount,
                                                       NPIdentifier* identifiers);
typedef NPIdentifier(__cdecl* NPN_GetIntIdentifierProcPtr)(int32_t intid);
// Tells a name from an index, and so which of the two conversions below fits the identifier.
typedef bool(__cdecl* NPN_IdentifierIsStringProcPtr)(NPIdentifier identifier);
// The text is the caller's to give back with NPN_MemFree.
typedef NPUTF8*(__cdecl* NPN_UTF8FromIdentifierProcPtr)(NPIdentifier identifier);
typedef int32_t(__cdecl* NPN_IntFromIdentifierProcPtr)(NPIdentifier identifier);
// The new object starts with a reference count of 1, and that reference is the caller's.
typedef NPObject*(__cdecl* NPN_CreateObjectProcPtr)(NPP npp, NPClass* aClass);
// Returns the object it was given, so one expression can take a reference and hand it on.
typedef NPObject*(__cdecl* NPN_RetainObjectProcPtr)(NPObject* obj);
typedef void(__cdecl* NPN_ReleaseObjectProcPtr)(NPObject* obj);
// The arguments stay the caller's. After success the caller owns `result` and releases it with
// NPN_ReleaseVariantValue.
typedef bool(__cdecl* NPN_InvokeProcPtr)(NPP npp, NPObject* obj, NPIdentifier methodName, const NPVariant* args,
                                         uint32_t argCount, NPVariant* result);
typedef bool(__cdecl* NPN_InvokeDefaultProcPtr)(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount,
                                                NPVariant* result);
// Runs `script` with `obj` as its scope; the text is measured by its length and needs no null
// byte.
typedef bool(__cdecl* NPN_EvaluateProcPtr)(NPP npp, NPObject* obj, NPString* script, NPVariant* result);
typedef bool(__cdecl* NPN_GetPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName,
                                              NPVariant* result);
typedef bool(__cdecl* NPN_SetPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName,
                                              const NPVariant* value);
typedef bool(__cdecl* NPN_RemovePropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
typedef bool(__cdecl* NPN_HasPropertyProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
typedef bool(__cdecl* NPN_HasMethodProcPtr)(NPP npp, NPObject* obj, NPIdentifier propertyName);
// Frees a string's characters or drops an object's reference; the other types own nothing. The
// NPVariant structure itself is not freed.
typedef void(__cdecl* NPN_ReleaseVariantValueProcPtr)(NPVariant* variant);
typedef void(__cdecl* NPN_SetExceptionProcPtr)(NPObject* obj, const NPUTF8* message);
// Each push needs its matching pop, or the popup setting outlasts the call it was meant for.
typedef void(__cdecl* NPN_PushPopupsEnabledStateProcPtr)(NPP npp, NPBool enabled);
typedef void(__cdecl* NPN_PopPopupsEnabledStateProcPtr)(NPP npp);
// On success the array comes from the browser's allocator and the caller frees it with
// NPN_MemFree; the identifiers in it are not freed.
typedef bool(__cdecl* NPN_EnumerateProcPtr)(NPP npp, NPObject* obj, NPIdentifier** identifier, uint32_t* count);
// The one call here meant for other threads: the browser later runs `func` with `userData` on the
// plug-in's main thread.
typedef void(__cdecl* NPN_PluginThreadAsyncCallProcPtr)(NPP instance, void(__cdecl* func)(void*),
                                                        void* userData);
typedef bool(__cdecl* NPN_ConstructProcPtr)(NPP npp, NPObject* obj, const NPVariant* args, uint32_t argCount,
                                            NPVariant* result);
// The text is allocated for the caller, who frees it with NPN_MemFree; `len` gives its size.
typedef NPError(__cdecl* NPN_GetValueForURLPtr)(NPP npp, NPNURLVariable variable, const char* url, char** value,
                                                uint32_t* len);
typedef NPError(__cdecl* NPN_SetValueForURLPtr)(NPP npp, NPNURLVariable variable, const char* url,
                                                const char* value, uint32_t len);
// User name and password are two separate allocations, each with its own length and each freed by
// the caller.
typedef NPError(__cdecl* NPN_GetAuthenticationInfoPtr)(NPP npp, const char* protocol, const char* host,
                                                       int32_t port, const char* scheme, const char* realm,
                                                       char** username, uint32_t* ulen, char** password,
                                                       uint32_t* plen);

// The browser's table, in the interface's order.
typedef struct _NPNetscapeFuncs {
    // Entry n, counted from 0, lies at 4 + 4n. getauthenticationinfo is entry 47, at 192, so a
    // table that holds it has at least 196 bytes.
    uint16_t size;
    uint16_t version;
    NPN_GetURLProcPtr geturl;
    NPN_PostURLProcPtr posturl;
    NPN_RequestReadProcPtr requestread;
    NPN_NewStreamProcPtr newstream;
    NPN_WriteProcPtr write;
    NPN_DestroyStreamProcPtr destroystream;
    NPN_StatusProcPtr status;
    NPN_UserAgentProcPtr uagent;
    NPN_MemAllocProcPtr memalloc;
    NPN_MemFreeProcPtr memfree;
    NPN_MemFlushProcPtr memflush;
    NPN_ReloadPluginsProcPtr reloadplugins;
    NPN_GetJavaEnvProcPtr getJavaEnv;
    NPN_GetJavaPeerProcPtr getJavaPeer;
    NPN_GetURLNotifyProcPtr geturlnotify;
    NPN_PostURLNotifyProcPtr posturlnotify;
    // Entry 16, hence offset 4 + 64 = 68, the first checkpoint of the order assertion after
    // geturl.
    NPN_GetValueProcPtr getvalue;
    NPN_SetValueProcPtr setvalue;
    NPN_InvalidateRectProcPtr invalidaterect;
    NPN_InvalidateRegionProcPtr invalidateregion;
    NPN_ForceRedrawProcPtr forceredraw;
    // The script functions start here, at entry 21 and offset 88.
    NPN_GetStringIdentifierProcPtr getstringidentifier;
    NPN_GetStringIdentifiersProcPtr getstringidentifiers;
    NPN_GetIntIdentifierProcPtr getintidentifier;
    NPN_IdentifierIsStringProcPtr identifierisstring;
    NPN_UTF8FromIdentifierProcPtr utf8fromidentifier;
    NPN_IntFromIdentifierProcPtr intfromidentifier;
    NPN_CreateObjectProcPtr createobject;
    NPN_RetainObjectProcPtr retainobject;
    NPN_ReleaseObjectProcPtr releaseobject;
    NPN_InvokeProcPtr invoke;
    NPN_InvokeDefaultProcPtr invokeDefault;
    NPN_EvaluateProcPtr evaluate;
    NPN_GetPropertyProcPtr getproperty;
    NPN_SetPropertyProcPtr setproperty;
    NPN_RemovePropertyProcPtr removeproperty;
    NPN_HasPropertyProcPtr hasproperty;
    NPN_HasMethodProcPtr hasmethod;
    NPN_ReleaseVariantValueProcPtr releasevariantvalue;
    NPN_SetExceptionProcPtr setexception;
    NPN_PushPopupsEnabledStateProcPtr pushpopupsenabledstate;
    NPN_PopPopupsEnabledStateProcPtr poppopupsenabledstate;
    NPN_EnumerateProcPtr enumerate;
    NPN_PluginThreadAsyncCallProcPtr pluginthreadasynccall;
    NPN_ConstructProcPtr construct;
    NPN_GetValueForURLPtr getvalueforurl;
    NPN_SetValueForURLPtr setvalueforurl;
    NPN_GetAuthenticationInfoPtr getauthenticationinfo;
} NPNetscapeFuncs;

// The smallest browser table our plug-in accepts: through getauthenticationinfo.
constexpr uint16_t kNpNetscapeFuncsMinSize = 196;

// The layout both sides rely on (32-bit Windows).
static_assert(sizeof(NPPluginFuncs) == kNpPluginFuncsMinSize, "NPPluginFuncs: size, version and 14 entries");
// Swapping two pointers leaves the total size unchanged, so the order needs offsets of its own.
// javaClass is entry 11: 4 + 44 = 48.
static_assert(offsetof(NPPluginFuncs, newp) == 4 && offsetof(NPPluginFuncs, javaClass) == 48 &&
                  offsetof(NPPluginFuncs, getvalue) == 52 && offsetof(NPPluginFuncs, setvalue) == 56,
              "NPPluginFuncs entry order");
// 4 + 48 * 4 = 196; an added or lost entry stops the build here.
static_assert(sizeof(NPNetscapeFuncs) == kNpNetscapeFuncsMinSize, "NPNetscapeFuncs: size, version and 48 entries");
// The checkpoints lie at the ends and at group starts between them; an entry that slips past one
// shifts its offset by 4. Swaps between two checkpoints keep these offsets, so that order must be
// kept by hand.
static_assert(offsetof(NPNetscapeFuncs, geturl) == 4 && offsetof(NPNetscapeFuncs, getvalue) == 68 &&
                  offsetof(NPNetscapeFuncs, getstringidentifier) == 88 &&
                  offsetof(NPNetscapeFuncs, createobject) == 112 && offsetof(NPNetscapeFuncs, evaluate) == 132 &&
                  offsetof(NPNetscapeFuncs, setexception) == 160 &&
                  offsetof(NPNetscapeFuncs, getauthenticationinfo) == 192,
              "NPNetscapeFuncs entry order");
