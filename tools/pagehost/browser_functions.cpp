/*
 * Builds the table of NPN functions through which an NPAPI plugin calls its browser. The entries
 * are plain C callbacks, so those that need the page find it through BrowserSession::Current() and
 * forward to the session or to its identifiers, objects or calls. Object and script functions
 * mostly pass a thread check first, and names are checked before a call is made with them.
 * Functions that are not offered report their own name to the session and fail. With no current
 * session the functions fall back to a fixed answer instead of following a null pointer.
 */
#include "tools/pagehost/browser_functions.h"

#include "hosts/npapi/np_variant.h"
#include "tools/pagehost/browser_memory.h"
#include "tools/pagehost/browser_session.h"

#include <climits>
#include <cstring>

namespace vexo::pagehost {

namespace {

// May answer null, so the functions below test the result before using it.
BrowserSession* Session() { return BrowserSession::Current(); }

// The object and script functions: on the page's thread, with identifiers of ours.
BrowserSession* ScriptSession(const char* function) {
    // The session is returned whatever the thread check finds, so once CheckThread returns, the
    // call goes ahead. The function's name is passed so that the check can tell which call it
    // concerns.
    BrowserSession* s = Session();
    if (s) s->CheckThread(function);
    return s;
}

// Gives the error code that NPError functions return directly. Those with another return type drop
// it and choose a failure value of their own.
NPError Unsupported(const char* function) {
    if (BrowserSession* s = Session()) s->Unsupported(function);
    return NPERR_GENERIC_ERROR;
}

NPError __cdecl GetURL(NPP, const char*, const char*) { return Unsupported("NPN_GetURL"); }
NPError __cdecl PostURL(NPP, const char*, const char*, uint32_t, const char*, NPBool) {
    return Unsupported("NPN_PostURL");
}
NPError __cdecl RequestRead(NPStream*, NPByteRange*) { return Unsupported("NPN_RequestRead"); }
NPError __cdecl NewStream(NPP, NPMIMEType, const char*, NPStream** stream) {
    // Cleared before failing, so a plugin that overlooks the error finds null and not a leftover
    // pointer.
    if (stream) *stream = nullptr;
    return Unsupported("NPN_NewStream");
}
int32_t __cdecl Write(NPP, NPStream*, int32_t, void*) {
    Unsupported("NPN_Write");
    // NPN_Write answers a byte count, with a negative number for failure. NPERR_GENERIC_ERROR is 1
    // and would read as one byte written.
    return -1;
}
NPError __cdecl DestroyStream(NPP, NPStream*, NPReason) { return Unsupported("NPN_DestroyStream"); }

void __cdecl Status(NPP instance, const char* message) {
    if (BrowserSession* s = Session()) s->Status(instance, message);
}
const char* __cdecl UserAgent(NPP) {
    BrowserSession* s = Session();
    // An empty string and not null, since a plugin may pass the answer straight to string
    // functions.
    return s ? s->UserAgent() : "";
}
// Allocation and release must stay a pair on the same allocator, because NPAPI lets one side free
// what the other side allocated. Neither needs a session, so memory can still be freed when none
// is current.
void* __cdecl MemAlloc(uint32_t size) { return BrowserAlloc(size); }
void __cdecl MemFree(void* memory) { BrowserFree(memory); }
uint32_t __cdecl MemFlush(uint32_t) { return 0; }  // nothing cached to give back
void __cdecl ReloadPlugins(NPBool) { Unsupported("NPN_ReloadPlugins"); }
void* __cdecl GetJavaEnv() {
    Unsupported("NPN_GetJavaEnv");
    return nullptr;
}
void* __cdecl GetJavaPeer(NPP) {
    Unsupported("NPN_GetJavaPeer");
    return nullptr;
}
NPError __cdecl GetURLNotify(NPP, const char*, const char*, void*) { return Unsupported("NPN_GetURLNotify"); }
NPError __cdecl PostURLNotify(NPP, const char*, const char*, uint32_t, const char*, NPBool, void*) {
    return Unsupported("NPN_PostURLNotify");
}

// What value points to depends on the variable asked for, so the untyped pointer is handed on as
// it is.
NPError __cdecl GetValue(NPP instance, NPNVariable variable, void* value) {
    BrowserSession* s = Session();
    return s ? s->GetValue(instance, variable, value) : NPERR_GENERIC_ERROR;
}
NPError __cdecl SetValue(NPP instance, NPPVariable variable, void* value) {
    BrowserSession* s = Session();
    return s ? s->SetValue(instance, variable, value) : NPERR_GENERIC_ERROR;
}
void __cdecl InvalidateRect(NPP instance, NPRect* rect) {
    if (BrowserSession* s = Session()) s->InvalidateRect(instance, rect);
}
void __cdecl InvalidateRegion(NPP, NPRegion) { Unsupported("NPN_InvalidateRegion"); }
void __cdecl ForceRedraw(NPP) { Unsupported("NPN_ForceRedraw"); }

NPIdentifier __cdecl GetStringIdentifier(const NPUTF8* name) {
    BrowserSession* s = Session();
    // Null serves as the identifier for no session and for a null name alike.
    return s && name ? s->identifiers().FromString(name) : nullptr;
}
void __cdecl GetStringIdentifiers(const NPUTF8** names, int32_t count, NPIdentifier* ids) {
    BrowserSession* s = Session();
    if (!names || !ids) return;
    // Each slot is written, even without a session, so the ids stay in step with the names: "a",
    // null, "b" gives an identifier, null, an identifier. A count of zero or less writes nothing.
    for (int32_t i = 0; i < count; ++i) ids[i] = s && names[i] ? s->identifiers().FromString(names[i]) : nullptr;
}
NPIdentifier __cdecl GetIntIdentifier(int32_t value) {
    BrowserSession* s = Session();
    return s ? s->identifiers().FromInt(value) : nullptr;
}
bool __cdecl IdentifierIsString(NPIdentifier id) {
    BrowserSession* s = Session();
    // The check comes first so that IsString sees only identifiers that passed it. False therefore
    // means an integer identifier, a rejected one or no session.
    return s && s->CheckIdentifier(id, "NPN_IdentifierIsString") && s->identifiers().IsString(id);
}
NPUTF8* __cdecl UTF8FromIdentifier(NPIdentifier id) {
    BrowserSession* s = Session();
    return s ? s->UTF8FromIdentifier(id) : nullptr;
}
int32_t __cdecl IntFromIdentifier(NPIdentifier id) {
    BrowserSession* s = Session();
    // INT32_MIN stands for no answer, as 0 and -1 could be real integer identifiers.
    return s ? s->IntFromIdentifier(id) : INT32_MIN;
}

// Creating, retaining and releasing all go through the session's one object table, so the three
// have to be used together for its counts to hold.
NPObject* __cdecl CreateObject(NPP npp, NPClass* aClass) {
    BrowserSession* s = ScriptSession("NPN_CreateObject");
    return s ? s->objects().Create(npp, aClass) : nullptr;
}
NPObject* __cdecl RetainObject(NPObject* object) {
    BrowserSession* s = ScriptSession("NPN_RetainObject");
    // NPN_RetainObject hands back the object it was given; without a session the pointer still
    // comes back, but no reference has been added.
    return s ? s->objects().Retain(object) : object;
}
void __cdecl ReleaseObject(NPObject* object) {
    if (BrowserSession* s = ScriptSession("NPN_ReleaseObject")) s->objects().Release(object);
}
bool __cdecl Invoke(NPP, NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t count,
                    NPVariant* result) {
    BrowserSession* s = ScriptSession("NPN_Invoke");
    // Set to void before any check can fail, so the plugin can read or release the result even
    // after a false return. The other functions with a result variant do the same.
    if (result) VOID_TO_NPVARIANT(*result);
    // The order matters: a null session or a rejected identifier stops the chain before the object
    // is called.
    return s && s->CheckIdentifier(name, "NPN_Invoke") && s->calls().Invoke(object, name, args, count, result);
}
bool __cdecl InvokeDefault(NPP, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    BrowserSession* s = ScriptSession("NPN_InvokeDefault");
    if (result) VOID_TO_NPVARIANT(*result);
    return s && s->calls().InvokeDefault(object, args, count, result);
}
// Unlike the calls around it, this one depends on the instance, and it goes to the session itself
// instead of calls().
bool __cdecl Evaluate(NPP instance, NPObject* scope, NPString* script, NPVariant* result) {
    BrowserSession* s = Session();
    if (result) VOID_TO_NPVARIANT(*result);
    return s && s->Evaluate(instance, scope, script, result);
}
bool __cdecl GetProperty(NPP, NPObject* object, NPIdentifier name, NPVariant* result) {
    BrowserSession* s = ScriptSession("NPN_GetProperty");
    if (result) VOID_TO_NPVARIANT(*result);
    return s && s->CheckIdentifier(name, "NPN_GetProperty") && s->calls().GetProperty(object, name, result);
}
bool __cdecl SetProperty(NPP, NPObject* object, NPIdentifier name, const NPVariant* value) {
    BrowserSession* s = ScriptSession("NPN_SetProperty");
    return s && s->CheckIdentifier(name, "NPN_SetProperty") && s->calls().SetProperty(object, name, value);
}
bool __cdecl RemoveProperty(NPP, NPObject* object, NPIdentifier name) {
    BrowserSession* s = ScriptSession("NPN_RemoveProperty");
    return s && s->CheckIdentifier(name, "NPN_RemoveProperty") && s->calls().RemoveProperty(object, name);
}
// False also covers a missing session and a rejected identifier, so it does not prove that the
// property is absent.
bool __cdecl HasProperty(NPP, NPObject* object, NPIdentifier name) {
    BrowserSession* s = ScriptSession("NPN_HasProperty");
    return s && s->CheckIdentifier(name, "NPN_HasProperty") && s->calls().HasProperty(object, name);
}
bool __cdecl HasMethod(NPP, NPObject* object, NPIdentifier name) {
    BrowserSession* s = ScriptSession("NPN_HasMethod");
    return s && s->CheckIdentifier(name, "NPN_HasMethod") && s->calls().HasMethod(object, name);
}
// The counterpart of the results filled in above: a string's memory or an object's reference held
// by the variant is given up here. Without a session nothing is released.
void __cdecl ReleaseVariantValue(NPVariant* value) {
    if (BrowserSession* s = Session()) s->ReleaseVariantValue(value);
}
void __cdecl SetException(NPObject* object, const NPUTF8* message) {
    if (BrowserSession* s = ScriptSession("NPN_SetException")) s->SetException(object, message);
}
void __cdecl PushPopupsEnabledState(NPP, NPBool) { Unsupported("NPN_PushPopupsEnabledState"); }
void __cdecl PopPopupsEnabledState(NPP) { Unsupported("NPN_PopPopupsEnabledState"); }
// On success the array of names belongs to the plugin, which frees it with NPN_MemFree; it may be
// read only after a true return.
bool __cdecl Enumerate(NPP, NPObject* object, NPIdentifier** names, uint32_t* count) {
    BrowserSession* s = ScriptSession("NPN_Enumerate");
    return s && s->calls().Enumerate(object, names, count);
}
// The function pointer and its data are dropped and never run, so work a plugin hands over this
// way does not happen.
void __cdecl PluginThreadAsyncCall(NPP, void(__cdecl*)(void*), void*) { Unsupported("NPN_PluginThreadAsyncCall"); }
bool __cdecl Construct(NPP, NPObject* object, const NPVariant* args, uint32_t count, NPVariant* result) {
    BrowserSession* s = ScriptSession("NPN_Construct");
    if (result) VOID_TO_NPVARIANT(*result);
    return s && s->calls().Construct(object, args, count, result);
}
NPError __cdecl GetValueForURL(NPP, NPNURLVariable, const char*, char** value, uint32_t* length) {
    // Pointer and length are cleared as a pair, so they agree on an empty value when the call
    // fails.
    if (value) *value = nullptr;
    if (length) *length = 0;
    return Unsupported("NPN_GetValueForURL");
}
NPError __cdecl SetValueForURL(NPP, NPNURLVariable, const char*, const char*, uint32_t) {
    return Unsupported("NPN_SetValueForURL");
}
NPError __cdecl GetAuthenticationInfo(NPP, const char*, const char*, int32_t, const char*, const char*,
                                      char** username, uint32_t* ulen, char** password, uint32_t* plen) {
    // Each out pointer is optional and tested on its own. The strings would be the plugin's to
    // free, so they must not be left holding stray pointers.
    if (username) *username = nullptr;
    if (password) *password = nullptr;
    if (ulen) *ulen = 0;
    if (plen) *plen = 0;
    return Unsupported("NPN_GetAuthenticationInfo");
}

}  // namespace

// Returned by value, so the caller provides the storage that a plugin is given a pointer to; the
// functions themselves stay valid as long as the module is loaded.
NPNetscapeFuncs BrowserFunctions() {
    NPNetscapeFuncs f;
    // Clears first so that an entry the structure has but the list below does not set is null,
    // which a plugin can test for.
    std::memset(&f, 0, sizeof f);
    // Plugins compare size with a member's offset to learn whether the table reaches that far.
    f.size = sizeof f;
    // Major version in the high byte, minor in the low one: 1 and 2 would give 0x0102.
    f.version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    // Functions that are not offered get an entry too: a plugin that calls one without testing for
    // null is told it failed instead of jumping to address zero.
    f.geturl = GetURL;
    f.posturl = PostURL;
    f.requestread = RequestRead;
    f.newstream = NewStream;
    f.write = Write;
    f.destroystream = DestroyStream;
    f.status = Status;
    f.uagent = UserAgent;
    f.memalloc = MemAlloc;
    f.memfree = MemFree;
    f.memflush = MemFlush;
    f.reloadplugins = ReloadPlugins;
    f.getJavaEnv = GetJavaEnv;
    f.getJavaPeer = GetJavaPeer;
    f.geturlnotify = GetURLNotify;
    f.posturlnotify = PostURLNotify;
    f.getvalue = GetValue;
    f.setvalue = SetValue;
    f.invalidaterect = InvalidateRect;
    f.invalidateregion = InvalidateRegion;
    f.forceredraw = ForceRedraw;
    f.getstringidentifier = GetStringIdentifier;
    f.getstringidentifiers = GetStringIdentifiers;
    f.getintidentifier = GetIntIdentifier;
    f.identifierisstring = IdentifierIsString;
    f.utf8fromidentifier = UTF8FromIdentifier;
    f.intfromidentifier = IntFromIdentifier;
    f.createobject = CreateObject;
    f.retainobject = RetainObject;
    f.releaseobject = ReleaseObject;
    f.invoke = Invoke;
    f.invokeDefault = InvokeDefault;
    f.evaluate = Evaluate;
    f.getproperty = GetProperty;
    f.setproperty = SetProperty;
    f.removeproperty = RemoveProperty;
    f.hasproperty = HasProperty;
    f.hasmethod = HasMethod;
    f.releasevariantvalue = ReleaseVariantValue;
    f.setexception = SetException;
    f.pushpopupsenabledstate = PushPopupsEnabledState;
    f.poppopupsenabledstate = PopPopupsEnabledState;
    f.enumerate = Enumerate;
    f.pluginthreadasynccall = PluginThreadAsyncCall;
    f.construct = Construct;
    f.getvalueforurl = GetValueForURL;
    f.setvalueforurl = SetValueForURL;
    f.getauthenticationinfo = GetAuthenticationInfo;
    return f;
}

}  // namespace vexo::pagehost
