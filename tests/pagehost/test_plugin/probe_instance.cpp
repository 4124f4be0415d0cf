// The probe's instance functions, written the way the interface asks a
// plug-in to behave: every object it is handed is released once, its own
// object's creation reference is given back when the instance goes, and it
// talks to the page only on the browser's thread (from its window procedure).
#include "tests/pagehost/test_plugin/probe_instance.h"

#include "hosts/npapi/np_function_tables.h"
#include "hosts/npapi/np_variant.h"
#include "tests/pagehost/test_plugin/probe_browser.h"
#include "tests/pagehost/test_plugin/probe_object.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace probe {

namespace {

const wchar_t kInstanceProperty[] = L"ProbeInstance";

// Null for a null npp, and also after Destroy or a refused New, since both clear pdata. Callers
// turn it into NPERR_INVALID_INSTANCE_ERROR.
ProbeInstance* Of(NPP npp) { return npp ? static_cast<ProbeInstance*>(npp->pdata) : nullptr; }

// Reads a property that is expected to hold an object. The reference that came with the value
// passes to the caller, who must release it; a value of another type is released here and gives
// null.
NPObject* ObjectProperty(NPP npp, NPObject* object, const char* name) {
    const NPNetscapeFuncs& b = Browser();
    NPVariant value;
    VOID_TO_NPVARIANT(value);
    if (!b.getproperty(npp, object, b.getstringidentifier(name), &value)) return nullptr;
    if (NPVARIANT_IS_OBJECT(value)) return NPVARIANT_TO_OBJECT(value);
    b.releasevariantvalue(&value);
    return nullptr;
}

// window → parent → ... → the top window (whose parent is itself), then its location and href.
void FindPage(ProbeInstance& instance) {
    const NPNetscapeFuncs& b = Browser();
    NPObject* window = nullptr;
    if (b.getvalue(instance.npp, NPNVWindowNPObject, &window) != NPERR_NO_ERROR || !window) return;
    int depth = 0;
    for (;;) {
        NPObject* parent = ObjectProperty(instance.npp, window, "parent");
        // A failed step leaves frameDepth at -1 and topLocation null, so a page that was only
        // partly walked is reported as not found.
        if (!parent) {
            b.releaseobject(window);
            return;
        }
        // Two references to the top window are held here, one as window and one as parent. One is
        // dropped, and the other is still needed to read the location.
        if (parent == window) {
            b.releaseobject(parent);
            break;
        }
        // Moves up one level: the child's reference is given back and the parent's takes its
        // place. A page in a frame directly below the top window goes through here once and ends
        // with depth 1.
        b.releaseobject(window);
        window = parent;
        ++depth;
    }
    instance.frameDepth = depth;
    instance.topLocation = ObjectProperty(instance.npp, window, "location");
    b.releaseobject(window);
    if (!instance.topLocation) return;
    NPVariant href;
    VOID_TO_NPVARIANT(href);
    if (b.getproperty(instance.npp, instance.topLocation, b.getstringidentifier("href"), &href) &&
        NPVARIANT_IS_STRING(href)) {
        // The text is copied by its length, since it need not end in a null, and before the
        // variant that owns it is released.
        const NPString& s = NPVARIANT_TO_STRING(href);
        instance.pageUrl.assign(s.UTF8Characters, s.UTF8Length);
    }
    b.releasevariantvalue(&href);
}

// The element name goes into the script as a bare expression, not as a quoted string. With the
// name "p1" and state 3 the script ends in "evt.state = 3;p1.dispatchEvent(evt);".
void SendStateEvent(ProbeInstance& instance, int state) {
    char script[512];
    std::snprintf(script, sizeof script,
                  "var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('%s', true, true);"
                  "\t\t\t\t\t evt.state = %d;%s.dispatchEvent(evt);",
                  "statechanged", state, instance.elementName.c_str());
    SendScript(instance, script);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window property is the link from a window back to its instance. Without it there is no
    // previous procedure to call, so the message gets the system's default handling.
    auto* instance = static_cast<ProbeInstance*>(::GetPropW(window, kInstanceProperty));
    if (!instance) return ::DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case kFireMessage: SendStateEvent(*instance, static_cast<int>(wParam)); return 0;
    // Claims the background is already erased. WM_PAINT fills the whole client area, so erasing
    // first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = ::BeginPaint(window, &ps);
        RECT client;
        ::GetClientRect(window, &client);
        HBRUSH brush = ::CreateSolidBrush(kProbeColour);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        ::EndPaint(window, &ps);
        return 0;
    }
    // The earlier procedure is reached through CallWindowProcW because the value Windows returned
    // for it may be a handle rather than a plain function address.
    default: return ::CallWindowProcW(instance->previous, window, message, wParam, lParam);
    }
}

void Unsubclass(ProbeInstance& instance) {
    if (!instance.window) return;
    // The browser may have destroyed the window already; then there is nothing to restore. The
    // fields are cleared either way, which makes a second call do nothing.
    if (::IsWindow(instance.window)) {
        ::SetWindowLongPtrW(instance.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(instance.previous));
        ::RemovePropW(instance.window, kInstanceProperty);
    }
    instance.window = nullptr;
    instance.previous = nullptr;
}

NPError __cdecl New(NPMIMEType, NPP npp, uint16_t, int16_t argc, char* argn[], char* argv[], NPSavedData*) {
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    auto* instance = new (std::nothrow) ProbeInstance;
    if (!instance) return NPERR_OUT_OF_MEMORY_ERROR;
    instance->npp = npp;
    for (int16_t i = 0; i < argc; ++i) {
        // Null names and values become empty strings, because a std::string must not be built from
        // a null pointer.
        instance->params.emplace_back(argn[i] ? argn[i] : "", argv[i] ? argv[i] : "");
        // If "id" is given more than once, the last one with a value wins.
        if (argn[i] && _stricmp(argn[i], "id") == 0 && argv[i]) instance->elementName = argv[i];
    }
    npp->pdata = instance;
    for (const auto& [name, value] : instance->params) {
        // A page can ask the probe to refuse, to see what the browser does then.
        if (_stricmp(name.c_str(), "refuse") == 0) {
            // At this point the instance holds no browser objects, so deleting it is enough.
            // Clearing pdata makes Of answer null if the browser still calls in with this npp.
            npp->pdata = nullptr;
            delete instance;
            return NPERR_GENERIC_ERROR;
        }
    }
    instance->scriptable = CreateProbeObject(instance);
    FindPage(*instance);
    return NPERR_NO_ERROR;
}

NPError __cdecl Destroy(NPP npp, NPSavedData**) {
    ProbeInstance* instance = Of(npp);
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    // The window is let go first, so that WindowProcedure can no longer reach the instance that is
    // deleted below.
    Unsubclass(*instance);
    const NPNetscapeFuncs& b = Browser();
    if (instance->topLocation) b.releaseobject(instance->topLocation);
    if (instance->scriptable) {
        // The page may hold references of its own, so the object can outlive this release. It must
        // forget the instance while our reference still keeps it alive.
        DetachProbeObject(instance->scriptable);
        b.releaseobject(instance->scriptable);
    }
    npp->pdata = nullptr;
    delete instance;
    return NPERR_NO_ERROR;
}

NPError __cdecl SetWindow(NPP npp, NPWindow* record) {
    ProbeInstance* instance = Of(npp);
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    if (!record) return NPERR_GENERIC_ERROR;
    // Counts calls that bring the same window or none, too, so a script can see repeated calls.
    ++instance->setWindowCalls;
    instance->place = POINT{record->x, record->y};
    HWND window = static_cast<HWND>(record->window);
    if (window == instance->window) return NPERR_NO_ERROR;  // moved or resized: the window itself tells us
    // The old window gets its procedure back before previous is overwritten, as the instance has
    // room for one window only.
    Unsubclass(*instance);
    if (!window) return NPERR_NO_ERROR;
    // The property is set before the procedure is swapped, so WindowProcedure finds its instance
    // from the first message on.
    instance->window = window;
    ::SetPropW(window, kInstanceProperty, instance);
    instance->previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProcedure)));
    ::InvalidateRect(window, nullptr, TRUE);
    return NPERR_NO_ERROR;
}

NPError __cdecl NewStream(NPP, NPMIMEType, NPStream*, NPBool, uint16_t*) { return NPERR_NO_ERROR; }
NPError __cdecl DestroyStream(NPP, NPStream*, NPReason) { return NPERR_NO_ERROR; }
void __cdecl StreamAsFile(NPP, NPStream*, const char*) {}
int32_t __cdecl WriteReady(NPP, NPStream*) { return 0x0FFFFFFF; }
// Reports the whole block as taken, though the data is dropped, so the stream can run to its end.
int32_t __cdecl Write(NPP, NPStream*, int32_t, int32_t length, void*) { return length; }
void __cdecl Print(NPP, NPPrint*) {}
int16_t __cdecl HandleEvent(NPP, void*) { return 0; }
void __cdecl URLNotify(NPP, const char*, NPReason, void*) {}
NPError __cdecl SetValue(NPP, NPNVariable, void*) { return NPERR_NO_ERROR; }

NPError __cdecl GetValue(NPP npp, NPPVariable variable, void* value) {
    ProbeInstance* instance = Of(npp);
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    // The caller gets a reference of its own. The creation reference stays with the instance until
    // Destroy releases it.
    if (variable == NPPVpluginScriptableNPObject && instance->scriptable && value) {
        *static_cast<NPObject**>(value) = Browser().retainobject(instance->scriptable);
        return NPERR_NO_ERROR;
    }
    return NPERR_GENERIC_ERROR;
}

}  // namespace

// Posts instead of sending, so the call returns at once and the event script runs later from the
// message loop, not inside the page's own call. A negative state survives the trip through WPARAM,
// since the receiver casts it back to int.
bool FireEvent(ProbeInstance& instance, int state) {
    return instance.window && ::PostMessageW(instance.window, kFireMessage, static_cast<WPARAM>(state), 0);
}

bool Navigate(ProbeInstance& instance, const std::string& url) {
    if (!instance.topLocation) return false;
    const NPNetscapeFuncs& b = Browser();
    NPVariant value;
    // The variant only borrows the text of url for this call, so it must not be handed to
    // releasevariantvalue.
    STRINGN_TO_NPVARIANT(url.c_str(), static_cast<uint32_t>(url.size()), value);
    return b.setproperty(instance.npp, instance.topLocation, b.getstringidentifier("href"), &value);
}

bool SendScript(ProbeInstance& instance, const std::string& script) {
    const NPNetscapeFuncs& b = Browser();
    NPObject* element = nullptr;
    if (b.getvalue(instance.npp, NPNVPluginElementNPObject, &element) != NPERR_NO_ERROR || !element) return false;
    NPString text{script.c_str(), static_cast<uint32_t>(script.size())};
    NPVariant result;
    // Starts as undefined so that the release below has nothing to free if evaluate fails without
    // writing a result.
    VOID_TO_NPVARIANT(result);
    bool ok = b.evaluate(instance.npp, element, &text, &result);
    b.releasevariantvalue(&result);
    b.releaseobject(element);
    return ok;
}

// Leaves size as the browser set it; NP_GetEntryPoints has checked it before coming here.
void FillInstanceFunctions(NPPluginFuncs* f) {
    f->version = 22;
    f->newp = New;
    f->destroy = Destroy;
    f->setwindow = SetWindow;
    f->newstream = NewStream;
    f->destroystream = DestroyStream;
    f->asfile = StreamAsFile;
    f->writeready = WriteReady;
    f->write = Write;
    f->print = Print;
    f->event = HandleEvent;
    f->urlnotify = URLNotify;
    f->javaClass = nullptr;
    f->getvalue = GetValue;
    f->setvalue = SetValue;
}

}  // namespace probe
