// The browser's side of one page with its plug-in instances (one for each
// plug-in element): identifiers, objects with their counts, the page's
// windows (the top one and any frames down to the one the elements are
// in), the elements, the page's event listeners, and what each browser
// function does. The browser function table (browser_functions.h) calls the
// current session: one at a time per process, as a process holds one
// browser.
#pragma once

#include "hosts/npapi/np_function_tables.h"
#include "tools/pagehost/event_recorder.h"
#include "tools/pagehost/identifier_table.h"
#include "tools/pagehost/object_calls.h"
#include "tools/pagehost/object_registry.h"
#include "tools/pagehost/page_names.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace vexo::pagehost {

// Where output lines go (standard output in the program, a list in tests).
using LineSink = std::function<void(const std::string&)>;

// One plug-in element as the page's script sees it.
struct ElementSetup {
    std::string tag = "embed";
    std::string name;  // the script name; empty when it has none
    std::string type;  // its type attribute
};

struct PageSetup {
    std::string topUrl;       // the top window's address
    int frames = 0;           // frames from the top window down to the one the elements are in
    std::string elementTag = "embed";
    std::string elementName;  // the element's script name; empty when it has none
    std::string elementType;  // its type attribute
    // Every plug-in element in page order; when empty, the page has the one
    // element described above.
    std::vector<ElementSetup> elements;
};

// A frame's own address: the top address with "#frame-<depth>".
std::string FrameUrl(const std::string& topUrl, int depth);

struct Navigation {
    int depth = 0;  // 0: the top window
    std::string url;
};

class BrowserSession {
public:
    BrowserSession(const PageSetup& page, LineSink sink);
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;
    ~BrowserSession();

    // The session the browser functions serve; null when there is none.
    static BrowserSession* Current();
    bool current() const { return Current() == this; }

    // The instance of the first element; NPN calls naming an instance that
    // is not the page's are refused.
    void AttachInstance(NPP instance) { AttachInstance(0, instance); }
    // The instance of the element at `index` (page order); null: none now.
    void AttachInstance(size_t index, NPP instance);
    size_t elementCount() const { return elements_.size(); }
    // The browser window (what NPNVnetscapeWindow answers).
    void SetBrowserWindow(HWND window) { browserWindow_ = window; }
    // Lets go of the page's windows and element, as a browser does when the page goes.
    void ReleasePage();

    IdentifierTable& identifiers() { return identifiers_; }
    ObjectRegistry& objects() { return objects_; }
    ObjectCalls& calls() { return calls_; }
    EventRecorder& events() { return elements_.front().events; }  // the first element's
    EventRecorder& events(size_t index) { return elements_[index].events; }
    NPObject* window() const { return window_; }  // the window the elements are in
    NPObject* element() const { return elements_.front().object; }
    NPObject* element(size_t index) const { return elements_[index].object; }
    const std::vector<Navigation>& navigations() const { return navigations_; }
    const std::vector<std::string>& exceptions() const { return exceptions_; }
    // Broken rules: ownership errors, calls from other threads or for other instances, foreign identifiers.
    size_t violations() const { return objects_.violations() + violations_; }

    void Log(const std::string& line);

    // --- What the browser functions do ---
    NPError GetValue(NPP instance, NPNVariable variable, void* value);
    NPError SetValue(NPP instance, NPPVariable variable, void* value);
    NPUTF8* UTF8FromIdentifier(NPIdentifier id);
    int32_t IntFromIdentifier(NPIdentifier id);
    bool Evaluate(NPP instance, NPObject* scope, const NPString* script, NPVariant* result);
    void ReleaseVariantValue(NPVariant* value);
    void SetException(NPObject* object, const NPUTF8* message);
    void Status(NPP instance, const char* message);
    const char* UserAgent() const { return userAgent_.c_str(); }
    void InvalidateRect(NPP instance, const NPRect* rect);
    void Unsupported(const char* function);

    // Script and object calls belong on the page's thread; one from
    // another thread is reported and counted (and still carried out).
    void CheckThread(const char* function);
    // An identifier the table never gave out is reported and counted.
    bool CheckIdentifier(NPIdentifier id, const char* function);

private:
    void Violation(const std::string& text);
    void Navigate(int depth, const std::string& url);
    bool CheckInstance(NPP instance, const char* function);
    // The element whose instance this is; elementCount() when none is.
    size_t IndexOf(NPP instance) const;

    struct Element {
        ElementSetup setup;
        NPObject* object = nullptr;  // the session's reference
        NPP instance = nullptr;
        EventRecorder events;        // the events dispatched on this element
    };

    LineSink sink_;
    PageSetup page_;
    DWORD thread_ = ::GetCurrentThreadId();
    std::atomic<size_t> violations_{0};
    IdentifierTable identifiers_;
    ObjectRegistry objects_;
    ObjectCalls calls_;
    PageNames names_;
    NPObject* window_ = nullptr;  // the session's reference
    std::vector<Element> elements_;
    HWND browserWindow_ = nullptr;
    std::vector<Navigation> navigations_;
    std::vector<std::string> exceptions_;
    std::string userAgent_ = "Mozilla/5.0 (Windows NT 6.1) pagehost/1.0";
};

}  // namespace vexo::pagehost
