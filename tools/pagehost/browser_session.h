// The browser's side of one page with one plug-in instance: identifiers,
// objects with their counts, the page's windows (the top one and any frames
// down to the one the element is in), the element, the page's event
// listener, and what each browser function does. The browser function
// table (browser_functions.h) calls the current session: one at a time per
// process, as a process holds one browser.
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

struct PageSetup {
    std::string topUrl;       // the top window's address
    int frames = 0;           // frames from the top window down to the one the element is in
    std::string elementTag = "embed";
    std::string elementName;  // the element's script name; empty when it has none
    std::string elementType;  // its type attribute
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

    // The page's instance; NPN calls naming another instance are refused.
    void AttachInstance(NPP instance) { instance_ = instance; }
    // The browser window (what NPNVnetscapeWindow answers).
    void SetBrowserWindow(HWND window) { browserWindow_ = window; }
    // Lets go of the page's windows and element, as a browser does when the page goes.
    void ReleasePage();

    IdentifierTable& identifiers() { return identifiers_; }
    ObjectRegistry& objects() { return objects_; }
    ObjectCalls& calls() { return calls_; }
    EventRecorder& events() { return events_; }
    NPObject* window() const { return window_; }  // the window the element is in
    NPObject* element() const { return element_; }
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

    LineSink sink_;
    PageSetup page_;
    DWORD thread_ = ::GetCurrentThreadId();
    std::atomic<size_t> violations_{0};
    IdentifierTable identifiers_;
    ObjectRegistry objects_;
    ObjectCalls calls_;
    EventRecorder events_;
    PageNames names_;
    NPObject* window_ = nullptr;   // the session's reference
    NPObject* element_ = nullptr;  // the session's reference
    NPP instance_ = nullptr;
    HWND browserWindow_ = nullptr;
    std::vector<Navigation> navigations_;
    std::vector<std::string> exceptions_;
    std::string userAgent_ = "Mozilla/5.0 (Windows NT 6.1) pagehost/1.0";
};

}  // namespace vexo::pagehost
