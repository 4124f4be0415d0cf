/*
 * Gives the page a scriptable object whose members come from one static table. The browser calls
 * in through kProbeClass; Lookup turns the identifier into a table entry, and a switch on that
 * entry does the work. The greeting and the count live in the object, while most other members
 * read or act on the ProbeInstance. References decide how long the object lives, so it may outlast
 * the instance: DetachProbeObject then clears the pointer, and members that need the instance fail
 * from there on.
 */
#include "tests/pagehost/test_plugin/probe_object.h"

#include "hosts/npapi/np_variant.h"
#include "tests/pagehost/test_plugin/probe_browser.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace probe {

namespace {

struct ProbeObject {
    NPObject header;  // first: the browser sees the record as an NPObject
    // Null between Allocate and the end of CreateProbeObject, and again after DetachProbeObject,
    // so it is tested before use.
    ProbeInstance* instance = nullptr;
    std::string greeting = "hello";
    int32_t count = 0;
};

enum class Member {
    kNone, kGreeting, kCount, kPageUrl, kFrameDepth, kElementName, kSetWindowCalls, kWriteOnly, kPlace,
    kParam, kAdd, kFire, kNavigate, kBadScript, kLeak, kWindow, kBusy,
};

// The two access flags matter for properties only; methods leave both false.
struct MemberInfo {
    const char* name;
    Member member;
    bool method;
    bool readable;
    bool writable;
};

// Names must be in lower case here, because Lookup lower-cases only the name it is asked for. An
// entry with a capital letter would never match.
constexpr MemberInfo kMembers[] = {
    {"greeting", Member::kGreeting, false, true, true},
    {"count", Member::kCount, false, true, true},
    {"pageurl", Member::kPageUrl, false, true, false},
    {"framedepth", Member::kFrameDepth, false, true, false},
    {"elementname", Member::kElementName, false, true, false},
    {"setwindowcalls", Member::kSetWindowCalls, false, true, false},
    {"place", Member::kPlace, false, true, false},
    {"writeonly", Member::kWriteOnly, false, false, true},
    {"param", Member::kParam, true, false, false},
    {"add", Member::kAdd, true, false, false},
    {"fire", Member::kFire, true, false, false},
    {"navigate", Member::kNavigate, true, false, false},
    {"badscript", Member::kBadScript, true, false, false},
    {"leak", Member::kLeak, true, false, false},
    {"window", Member::kWindow, true, false, false},
    {"busy", Member::kBusy, true, false, false},
};

// The cast holds only for objects made by kProbeClass, and only while header stays the first
// field.
ProbeObject* Self(NPObject* object) { return reinterpret_cast<ProbeObject*>(object); }

// Methods and properties are looked up apart: "add" is found as a method but not as a property.
// Number identifiers, as in object[0], match nothing.
const MemberInfo* Lookup(NPIdentifier id, bool method) {
    const NPNetscapeFuncs& b = Browser();
    if (!b.identifierisstring(id)) return nullptr;
    NPUTF8* text = b.utf8fromidentifier(id);
    if (!text) return nullptr;
    std::string name = text;
    // The text was allocated by the browser and must go back through its memfree, so it is copied
    // into a std::string first.
    b.memfree(text);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const MemberInfo& m : kMembers)
        if (m.method == method && name == m.name) return &m;
    return nullptr;
}

// Doubles are accepted because a browser may pass whole numbers that way; the fraction is cut
// toward zero, so 2.9 gives 2 and -2.9 gives -2. Other types return false and leave out untouched.
bool ToInt(const NPVariant& v, int32_t* out) {
    if (NPVARIANT_IS_INT32(v)) *out = NPVARIANT_TO_INT32(v);
    else if (NPVARIANT_IS_DOUBLE(v)) *out = static_cast<int32_t>(NPVARIANT_TO_DOUBLE(v));
    else if (NPVARIANT_IS_BOOLEAN(v)) *out = NPVARIANT_TO_BOOLEAN(v) ? 1 : 0;
    else return false;
    return true;
}

bool ToText(const NPVariant& v, std::string* out) {
    if (!NPVARIANT_IS_STRING(v)) return false;
    const NPString& s = NPVARIANT_TO_STRING(v);
    // An empty string may come with a null pointer, which assign must not be given.
    out->assign(s.UTF8Characters ? s.UTF8Characters : "", s.UTF8Length);
    return true;
}

// Results are the browser's memory: the receiver frees them.
bool ReturnText(const std::string& text, NPVariant* result) {
    // Allocates room for the terminating null but does not count it in the length: "hello" takes 6
    // bytes and is reported as 5. The memory must come from memalloc, since the browser will free
    // it.
    auto* copy = static_cast<NPUTF8*>(Browser().memalloc(static_cast<uint32_t>(text.size() + 1)));
    if (!copy) return false;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    STRINGN_TO_NPVARIANT(copy, static_cast<uint32_t>(text.size()), *result);
    return true;
}

// The reference that comes with the window belongs to the caller. Null when the instance is gone
// or the browser gives none.
NPObject* WindowObject(ProbeInstance* instance) {
    NPObject* window = nullptr;
    if (!instance || Browser().getvalue(instance->npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR) return nullptr;
    return window;
}

NPObject* __cdecl Allocate(NPP, NPClass*) {
    auto* object = new (std::nothrow) ProbeObject;
    return object ? &object->header : nullptr;
}

// Deletes through the full type, so the greeting's memory is freed as well.
void __cdecl Deallocate(NPObject* object) { delete Self(object); }

void __cdecl Invalidate(NPObject*) {}

bool __cdecl HasMethod(NPObject*, NPIdentifier name) { return Lookup(name, true) != nullptr; }

bool __cdecl Invoke(NPObject* object, NPIdentifier name, const NPVariant* args, uint32_t count, NPVariant* result) {
    const MemberInfo* m = Lookup(name, true);
    if (!m) return false;
    ProbeInstance* instance = Self(object)->instance;
    std::string text;
    int32_t a = 0, b = 0;
    switch (m->member) {
    case Member::kParam:
        // The count is tested first, so args[0] is not touched when the script passed nothing.
        // Extra arguments are ignored here and in the other methods.
        if (count < 1 || !ToText(args[0], &text) || !instance) return false;
        // The first match wins, while New keeps the last "id" as elementName, so the two can
        // differ when a name is repeated.
        for (const auto& [key, value] : instance->params) {
            // Equal lengths are required first; otherwise "src" would also match the start of
            // "srcset".
            if (key.size() == text.size() && _strnicmp(key.c_str(), text.c_str(), key.size()) == 0)
                return ReturnText(value, result);
        }
        return true;  // no such parameter: undefined
    case Member::kAdd:
        // Both arguments go through ToInt before the sum, so add(2.9, true) is 2 + 1 = 3.
        if (count < 2 || !ToInt(args[0], &a) || !ToInt(args[1], &b)) return false;
        INT32_TO_NPVARIANT(a + b, *result);
        return true;
    case Member::kFire:
        if (count < 1 || !ToInt(args[0], &a) || !instance) return false;
        // True means the message was posted, not that the page has seen the event yet.
        BOOLEAN_TO_NPVARIANT(FireEvent(*instance, a), *result);
        return true;
    case Member::kNavigate:
        if (count < 1 || !ToText(args[0], &text) || !instance) return false;
        BOOLEAN_TO_NPVARIANT(Navigate(*instance, text), *result);
        return true;
    case Member::kBadScript:
        if (!instance) return false;
        // A refusal by the browser is the method's result, false, and not a failed call, so the
        // script can read it.
        BOOLEAN_TO_NPVARIANT(SendScript(*instance, "alert('not an event');"), *result);
        return true;
    case Member::kLeak:
        return WindowObject(instance) != nullptr;  // the reference is dropped on the floor
    case Member::kWindow: {
        NPObject* window = WindowObject(instance);
        if (!window) return false;
        OBJECT_TO_NPVARIANT(window, *result);  // our reference becomes the caller's
        return true;
    }
    // Negative times are refused before the cast: -1 would become 4294967295, which Sleep takes as
    // waiting forever.
    case Member::kBusy:
        // Keeps the page's thread from answering anything for that long.
        if (count < 1 || !ToInt(args[0], &a) || a < 0) return false;
        ::Sleep(static_cast<DWORD>(a));
        return true;
    default: return false;
    }
}

bool __cdecl InvokeDefault(NPObject*, const NPVariant*, uint32_t, NPVariant*) { return false; }

// Also true for "writeonly", which exists but cannot be read; GetProperty is where reading it
// fails.
bool __cdecl HasProperty(NPObject*, NPIdentifier name) { return Lookup(name, false) != nullptr; }

bool __cdecl GetProperty(NPObject* object, NPIdentifier name, NPVariant* result) {
    const MemberInfo* m = Lookup(name, false);
    if (!m || !m->readable) return false;
    ProbeObject* self = Self(object);
    ProbeInstance* instance = self->instance;
    switch (m->member) {
    case Member::kGreeting: return ReturnText(self->greeting, result);
    case Member::kCount: INT32_TO_NPVARIANT(self->count, *result); return true;
    case Member::kPageUrl: return instance && ReturnText(instance->pageUrl, result);
    case Member::kFrameDepth:
        if (!instance) return false;
        INT32_TO_NPVARIANT(instance->frameDepth, *result);
        return true;
    case Member::kElementName: return instance && ReturnText(instance->elementName, result);
    case Member::kSetWindowCalls:
        if (!instance) return false;
        INT32_TO_NPVARIANT(instance->setWindowCalls, *result);
        return true;
    // Gives "-1,-1" until the first NPP_SetWindow has set a place.
    case Member::kPlace:
        return instance && ReturnText(std::to_string(instance->place.x) + "," + std::to_string(instance->place.y),
                                      result);
    default: return false;
    }
}

bool __cdecl SetProperty(NPObject* object, NPIdentifier name, const NPVariant* value) {
    const MemberInfo* m = Lookup(name, false);
    if (!m || !m->writable || !value) return false;
    ProbeObject* self = Self(object);
    switch (m->member) {
    case Member::kGreeting: return ToText(*value, &self->greeting);
    case Member::kCount:
    // Shares its storage with count, so a script can check a write to "writeonly" by reading
    // count. A value that does not convert leaves the old one in place.
    case Member::kWriteOnly: return ToInt(*value, &self->count);
    default: return false;
    }
}

bool __cdecl RemoveProperty(NPObject*, NPIdentifier) { return false; }
bool __cdecl Enumerate(NPObject*, NPIdentifier**, uint32_t*) { return false; }
bool __cdecl Construct(NPObject*, const NPVariant*, uint32_t, NPVariant*) { return false; }

// The entries are matched to NPClass by position, so their order must follow that structure.
NPClass kProbeClass = {
    NP_CLASS_STRUCT_VERSION, Allocate,    Deallocate,  Invalidate,     HasMethod, Invoke,   InvokeDefault,
    HasProperty,             GetProperty, SetProperty, RemoveProperty, Enumerate, Construct,
};

}  // namespace

NPObject* CreateProbeObject(ProbeInstance* instance) {
    // createobject calls Allocate, which is not given the instance, so the pointer is filled in
    // afterwards. The instance's npp must be set before this.
    NPObject* object = Browser().createobject(instance->npp, &kProbeClass);
    if (object) Self(object)->instance = instance;
    return object;
}

void DetachProbeObject(NPObject* object) {
    if (object) Self(object)->instance = nullptr;
}

}  // namespace probe
