#include "tools/pagehost/browser_session.h"

#include "hosts/npapi/np_variant.h"
#include "tools/pagehost/browser_memory.h"
#include "tools/pagehost/element_object.h"
#include "tools/pagehost/event_script.h"
#include "tools/pagehost/location_object.h"
#include "tools/pagehost/script_value.h"
#include "tools/pagehost/window_object.h"

#include <climits>
#include <cstring>
#include <memory>

namespace vexo::pagehost {

namespace {

BrowserSession* g_current = nullptr;

// How much of a refused script the log shows.
constexpr size_t kShownScriptBytes = 240;

}  // namespace

std::string FrameUrl(const std::string& topUrl, int depth) {
    std::string base = topUrl.substr(0, topUrl.find('#'));
    return base + "#frame-" + std::to_string(depth);
}

BrowserSession* BrowserSession::Current() { return g_current; }

BrowserSession::BrowserSession(const PageSetup& page, LineSink sink)
    : sink_(std::move(sink)),
      page_(page),
      objects_([this](const std::string& text) { Log("violation: " + text); }),
      calls_(objects_, [this](const std::string& text) { Violation(text); }) {
    if (!g_current) g_current = this;
    names_ = PageNames::Resolve(identifiers_, page_.elementName);
    element_ = CreateHostObject(objects_, std::make_unique<ElementObject>(names_, page_.elementTag,
                                                                          page_.elementName, page_.elementType));
    Navigator navigate = [this](int depth, const std::string& url) { Navigate(depth, url); };
    NPObject* parent = nullptr;
    for (int depth = 0; depth <= page_.frames; ++depth) {
        std::string href = depth == 0 ? page_.topUrl : FrameUrl(page_.topUrl, depth);
        NPObject* location =
            CreateHostObject(objects_, std::make_unique<LocationObject>(names_, depth, href, navigate));
        NPObject* element = depth == page_.frames ? objects_.Retain(element_) : nullptr;
        parent = CreateHostObject(objects_,
                                  std::make_unique<WindowObject>(objects_, names_, depth, parent, location, element));
    }
    window_ = parent;
}

BrowserSession::~BrowserSession() {
    ReleasePage();
    if (g_current == this) g_current = nullptr;
}

void BrowserSession::ReleasePage() {
    NPObject* window = window_;
    NPObject* element = element_;
    window_ = nullptr;
    element_ = nullptr;
    objects_.Release(window);
    objects_.Release(element);
}

void BrowserSession::Log(const std::string& line) {
    if (sink_) sink_(line);
}

void BrowserSession::Violation(const std::string& text) {
    ++violations_;
    Log("violation: " + text);
}

void BrowserSession::CheckThread(const char* function) {
    if (::GetCurrentThreadId() != thread_) Violation(std::string(function) + " called from another thread");
}

bool BrowserSession::CheckIdentifier(NPIdentifier id, const char* function) {
    if (identifiers_.Known(id)) return true;
    Violation(std::string(function) + " with an identifier the browser never gave out");
    return false;
}

bool BrowserSession::CheckInstance(NPP instance, const char* function) {
    if (instance && instance == instance_) return true;
    Violation(std::string(function) + " with an instance that is not the page's");
    return false;
}

void BrowserSession::Navigate(int depth, const std::string& url) {
    navigations_.push_back({depth, url});
    Log(depth == 0 ? "navigate " + url : "navigate frame-" + std::to_string(depth) + " " + url);
}

NPError BrowserSession::GetValue(NPP instance, NPNVariable variable, void* value) {
    CheckThread("NPN_GetValue");
    if (!value) return NPERR_INVALID_PARAM;
    auto answerBool = [value](bool answer) {
        *static_cast<NPBool*>(value) = answer ? 1 : 0;
        return NPERR_NO_ERROR;
    };
    switch (variable) {
    case NPNVWindowNPObject:
    case NPNVPluginElementNPObject: {
        if (!CheckInstance(instance, "NPN_GetValue")) return NPERR_INVALID_INSTANCE_ERROR;
        NPObject* object = variable == NPNVWindowNPObject ? window_ : element_;
        if (!object) return NPERR_GENERIC_ERROR;
        *static_cast<NPObject**>(value) = objects_.Retain(object);
        return NPERR_NO_ERROR;
    }
    case NPNVnetscapeWindow:
        if (!CheckInstance(instance, "NPN_GetValue")) return NPERR_INVALID_INSTANCE_ERROR;
        if (!browserWindow_) return NPERR_GENERIC_ERROR;
        *static_cast<HWND*>(value) = browserWindow_;
        return NPERR_NO_ERROR;
    case NPNVjavascriptEnabledBool: return answerBool(true);
    case NPNVisOfflineBool:
    case NPNVSupportsWindowless:
    case NPNVprivateModeBool: return answerBool(false);
    default: Unsupported(("NPN_GetValue(" + std::to_string(static_cast<int>(variable)) + ")").c_str());
    }
    return NPERR_GENERIC_ERROR;
}

NPError BrowserSession::SetValue(NPP instance, NPPVariable variable, void* value) {
    CheckThread("NPN_SetValue");
    if (!CheckInstance(instance, "NPN_SetValue")) return NPERR_INVALID_INSTANCE_ERROR;
    // Only windowed instances have a place in this page: the plug-in may
    // confirm that, not ask for windowless drawing.
    if (variable == NPPVpluginWindowBool && value != nullptr) return NPERR_NO_ERROR;
    Unsupported(("NPN_SetValue(" + std::to_string(static_cast<int>(variable)) + ")").c_str());
    return NPERR_GENERIC_ERROR;
}

NPUTF8* BrowserSession::UTF8FromIdentifier(NPIdentifier id) {
    std::string text;
    if (!CheckIdentifier(id, "NPN_UTF8FromIdentifier") || !identifiers_.Text(id, &text)) return nullptr;
    auto* copy = static_cast<NPUTF8*>(BrowserAlloc(static_cast<uint32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

int32_t BrowserSession::IntFromIdentifier(NPIdentifier id) {
    int32_t value = 0;
    if (!CheckIdentifier(id, "NPN_IntFromIdentifier") || !identifiers_.Int(id, &value)) return INT32_MIN;
    return value;
}

bool BrowserSession::Evaluate(NPP instance, NPObject* scope, const NPString* script, NPVariant* result) {
    CheckThread("NPN_Evaluate");
    if (!result) return false;
    VOID_TO_NPVARIANT(*result);
    if (!CheckInstance(instance, "NPN_Evaluate") || !script || (script->UTF8Length && !script->UTF8Characters))
        return false;
    std::string_view text(script->UTF8Characters ? script->UTF8Characters : "", script->UTF8Length);
    // Page scripts run in a window's scope; the element and the window it is in both lead there.
    if (!scope || !objects_.Alive(scope) || (scope != window_ && scope != element_)) {
        Log("evaluate refused (scope is not the page's): " + QuoteText(text.substr(0, kShownScriptBytes)));
        return false;
    }
    int state = 0;
    if (!RecogniseStateChange(text, page_.elementName, &state)) {
        Log("evaluate refused: " + QuoteText(text.substr(0, kShownScriptBytes)));
        return false;
    }
    events_.Record({std::string(kStateChangedEvent), state});
    Log(std::string(kStateChangedEvent) + " " + std::to_string(state));
    BOOLEAN_TO_NPVARIANT(true, *result);  // dispatchEvent's answer: not cancelled
    return true;
}

void BrowserSession::ReleaseVariantValue(NPVariant* value) { ReleaseValue(objects_, value); }

void BrowserSession::SetException(NPObject*, const NPUTF8* message) {
    std::string text = message ? message : "";
    exceptions_.push_back(text);
    Log("exception " + QuoteText(text));
}

void BrowserSession::Status(NPP instance, const char* message) {
    CheckInstance(instance, "NPN_Status");
    Log("status " + QuoteText(message ? message : ""));
}

void BrowserSession::InvalidateRect(NPP instance, const NPRect* rect) {
    CheckInstance(instance, "NPN_InvalidateRect");
    // A windowed plug-in repaints its own window; nothing to do but say so.
    if (!rect) {
        Log("invalidate-rect (none)");
        return;
    }
    Log("invalidate-rect " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
        std::to_string(rect->right) + " " + std::to_string(rect->bottom));
}

void BrowserSession::Unsupported(const char* function) { Log(std::string("unsupported ") + function); }

}  // namespace vexo::pagehost
