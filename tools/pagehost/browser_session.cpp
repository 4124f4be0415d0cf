/*
 * Builds one page of windows and elements and answers plug-in calls against it. The constructor
 * creates the element objects first, then the windows from the top down, and the innermost window
 * receives the named elements as globals. Where a call's instance is checked, it is looked up in
 * elements_, so AttachInstance has to come before such calls can succeed. Evaluate runs no script;
 * it recognises one state-change text and records the event on the calling instance's element.
 * Broken rules go through Violation, which logs and counts them. ReleasePage drops the session's
 * references, and window and element queries fail from then on.
 */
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

// Any fragment is replaced, not extended: "page.html#top" at depth 2 gives "page.html#frame-2".
// Without a '#', find returns npos and substr keeps the whole address.
std::string FrameUrl(const std::string& topUrl, int depth) {
    std::string base = topUrl.substr(0, topUrl.find('#'));
    return base + "#frame-" + std::to_string(depth);
}

BrowserSession* BrowserSession::Current() { return g_current; }

// The registry's callback only logs, because violations() adds the registry's own count to
// violations_; calling Violation there would count those errors twice. Errors from calls_ are
// counted here. sink_ is declared before both, so logging already works while they are built.
BrowserSession::BrowserSession(const PageSetup& page, LineSink sink)
    : sink_(std::move(sink)),
      page_(page),
      objects_([this](const std::string& text) { Log("violation: " + text); }),
      calls_(objects_, [this](const std::string& text) { Violation(text); }) {
    // The first live session stays current; one built while it exists does not replace it.
    if (!g_current) g_current = this;
    std::vector<ElementSetup> setups = page_.elements;
    // The single-element fields of PageSetup count only when the list is empty, so there is always
    // at least one element and front() is valid.
    if (setups.empty()) setups.push_back({page_.elementTag, page_.elementName, page_.elementType});
    // The names are resolved once, with the first element's script name, and shared by all the
    // page's objects.
    names_ = PageNames::Resolve(identifiers_, setups.front().name);
    elements_.resize(setups.size());
    // The window the elements are in answers each named one as a global.
    std::vector<WindowObject::Global> globals;
    for (size_t i = 0; i < setups.size(); ++i) {
        Element& e = elements_[i];
        e.setup = setups[i];
        e.object = CreateHostObject(objects_, std::make_unique<ElementObject>(names_, e.setup.tag, e.setup.name,
                                                                              e.setup.type));
        // An unnamed element gets no global, though its object still exists and can serve as an
        // evaluation scope.
        if (!e.setup.name.empty()) globals.push_back({identifiers_.FromString(e.setup.name), e.object});
    }
    Navigator navigate = [this](int depth, const std::string& url) { Navigate(depth, url); };
    NPObject* parent = nullptr;
    // Runs frames + 1 times: with frames = 2 it builds depths 0, 1 and 2, each window receiving
    // the previous one as its parent. The elements' globals go to depth 2 only.
    for (int depth = 0; depth <= page_.frames; ++depth) {
        std::string href = depth == 0 ? page_.topUrl : FrameUrl(page_.topUrl, depth);
        NPObject* location =
            CreateHostObject(objects_, std::make_unique<LocationObject>(names_, depth, href, navigate));
        // The window gets its own reference to each element object, separate from the one
        // elements_ keeps and ReleasePage gives back.
        std::vector<WindowObject::Global> held;
        if (depth == page_.frames)
            for (const WindowObject::Global& g : globals) held.push_back({g.name, objects_.Retain(g.object)});
        parent = CreateHostObject(objects_,
                                  std::make_unique<WindowObject>(objects_, names_, depth, parent, location, held));
    }
    // Only the innermost window's reference stays with the session; those of the outer windows
    // were passed on as parents.
    window_ = parent;
}

// The page is released while the session is still current and its members are alive, so whatever
// the release reports can still be logged.
BrowserSession::~BrowserSession() {
    ReleasePage();
    if (g_current == this) g_current = nullptr;
}

// An index past the last element is ignored. A null instance detaches the element, since IndexOf
// never matches null.
void BrowserSession::AttachInstance(size_t index, NPP instance) {
    if (index < elements_.size()) elements_[index].instance = instance;
}

// Each pointer is cleared before its reference is released, so a call made during the release
// finds no object instead of one that is going away.
void BrowserSession::ReleasePage() {
    NPObject* window = window_;
    window_ = nullptr;
    objects_.Release(window);
    for (Element& e : elements_) {
        NPObject* element = e.object;
        e.object = nullptr;
        objects_.Release(element);
    }
}

void BrowserSession::Log(const std::string& line) {
    if (sink_) sink_(line);
}

// The counter is atomic because CheckThread comes here from threads other than the page's.
void BrowserSession::Violation(const std::string& text) {
    ++violations_;
    Log("violation: " + text);
}

// thread_ is the thread that constructed the session, so that is the one script calls are expected
// on.
void BrowserSession::CheckThread(const char* function) {
    if (::GetCurrentThreadId() != thread_) Violation(std::string(function) + " called from another thread");
}

bool BrowserSession::CheckIdentifier(NPIdentifier id, const char* function) {
    if (identifiers_.Known(id)) return true;
    Violation(std::string(function) + " with an identifier the browser never gave out");
    return false;
}

// Null is excluded explicitly: an element without an instance also holds null, and a null argument
// would otherwise match it.
size_t BrowserSession::IndexOf(NPP instance) const {
    size_t i = 0;
    while (i < elements_.size() && (!instance || elements_[i].instance != instance)) ++i;
    return i;
}

bool BrowserSession::CheckInstance(NPP instance, const char* function) {
    if (IndexOf(instance) < elements_.size()) return true;
    Violation(std::string(function) + " with an instance that is not the page's");
    return false;
}

// Nothing is loaded; the request is only recorded and logged. Depth 0 logs "navigate <url>", depth
// 1 "navigate frame-1 <url>".
void BrowserSession::Navigate(int depth, const std::string& url) {
    navigations_.push_back({depth, url});
    Log(depth == 0 ? "navigate " + url : "navigate frame-" + std::to_string(depth) + " " + url);
}

// The type behind value depends on the variable: an NPBool, an NPObject pointer or an HWND. The
// boolean answers are fixed and need no valid instance; the objects and the browser window do.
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
        // IndexOf is in range here because CheckInstance has just found the instance.
        NPObject* object = variable == NPNVWindowNPObject ? window_ : elements_[IndexOf(instance)].object;
        // Null once ReleasePage has run. Otherwise the caller receives a reference of its own,
        // which it has to release.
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
    // A request for windowless drawing, which arrives as a null value, also ends here and is
    // refused.
    Unsupported(("NPN_SetValue(" + std::to_string(static_cast<int>(variable)) + ")").c_str());
    return NPERR_GENERIC_ERROR;
}

// The caller owns the copy and frees it as browser memory. Null means an unknown identifier, one
// without text, or no memory.
NPUTF8* BrowserSession::UTF8FromIdentifier(NPIdentifier id) {
    std::string text;
    if (!CheckIdentifier(id, "NPN_UTF8FromIdentifier") || !identifiers_.Text(id, &text)) return nullptr;
    auto* copy = static_cast<NPUTF8*>(BrowserAlloc(static_cast<uint32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// INT32_MIN stands for failure, whether the identifier is unknown or is not an integer.
int32_t BrowserSession::IntFromIdentifier(NPIdentifier id) {
    int32_t value = 0;
    if (!CheckIdentifier(id, "NPN_IntFromIdentifier") || !identifiers_.Int(id, &value)) return INT32_MIN;
    return value;
}

bool BrowserSession::Evaluate(NPP instance, NPObject* scope, const NPString* script, NPVariant* result) {
    CheckThread("NPN_Evaluate");
    if (!result) return false;
    // Set before any check that can refuse, so a false return leaves a void result and not stale
    // contents.
    VOID_TO_NPVARIANT(*result);
    // A null character pointer is accepted only with length 0; the script is then read as empty
    // text and refused further down.
    if (!CheckInstance(instance, "NPN_Evaluate") || !script || (script->UTF8Length && !script->UTF8Characters))
        return false;
    std::string_view text(script->UTF8Characters ? script->UTF8Characters : "", script->UTF8Length);
    Element& target = elements_[IndexOf(instance)];
    // Page scripts run in a window's scope; each element and the window they are in all lead there.
    bool pageScope = scope == window_;
    for (const Element& e : elements_) pageScope = pageScope || scope == e.object;
    // The null test is needed besides pageScope: after ReleasePage window_ and the element objects
    // are null, so a null scope would compare equal to them.
    if (!scope || !objects_.Alive(scope) || !pageScope) {
        Log("evaluate refused (scope is not the page's): " + QuoteText(text.substr(0, kShownScriptBytes)));
        return false;
    }
    // The event goes to the instance's own element: another element's name is refused.
    int state = 0;
    if (!RecogniseStateChange(text, target.setup.name, &state)) {
        Log("evaluate refused: " + QuoteText(text.substr(0, kShownScriptBytes)));
        return false;
    }
    // Recorded on the calling instance's element, where a wait through EventRecorder::Take can
    // find it.
    target.events.Record({std::string(kStateChangedEvent), state});
    std::string line = std::string(kStateChangedEvent) + " " + std::to_string(state);
    // One element's events print as before; on a page of several each says whose it is.
    Log(elements_.size() > 1 ? target.setup.name + ": " + line : line);
    BOOLEAN_TO_NPVARIANT(true, *result);  // dispatchEvent's answer: not cancelled
    return true;
}

void BrowserSession::ReleaseVariantValue(NPVariant* value) { ReleaseValue(objects_, value); }

// The message is kept and logged but interrupts nothing; a null message is stored as empty text.
void BrowserSession::SetException(NPObject*, const NPUTF8* message) {
    std::string text = message ? message : "";
    exceptions_.push_back(text);
    Log("exception " + QuoteText(text));
}

// The check's answer is not used: a foreign instance counts as a violation, and the status is
// logged all the same.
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
