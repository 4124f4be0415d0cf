// Runs page-host commands against a plug-in element's scriptable object
// (the first element's, or the one `use` chose), as a page script would: reads go through has-property then get, writes through
// has-property then set, calls through has-method then invoke, all by the
// browser's own call path. Every command prints one result line; the run
// stops at the first failed expectation, time-out or picture that could not
// be saved.
#pragma once

#include "tools/pagehost/browser_session.h"
#include "tools/pagehost/host_clock.h"
#include "tools/pagehost/page_window.h"
#include "tools/pagehost/plugin_instance.h"
#include "tools/pagehost/plugin_page.h"
#include "tools/pagehost/script_commands.h"
#include "tools/pagehost/stall_probe.h"

#include <string>
#include <vector>

namespace vexo::pagehost {

class ScriptRunner {
public:
    // One instance in its window; use, unload and load have nothing to work on.
    ScriptRunner(BrowserSession& session, PluginInstance& instance, PageWindow& window, NPObject* scriptable,
                 LineSink sink)
        : session_(session), instance_(&instance), window_(window), scriptable_(scriptable), sink_(std::move(sink)) {}
    // Every element of `page`; `probe` (may be null) answers `stalls`,
    // whose moments count on `clock`.
    ScriptRunner(BrowserSession& session, PluginPage& page, LineSink sink, HostClock clock = HostClock(),
                 StallProbe* probe = nullptr)
        : session_(session), page_(&page), window_(page.window()), sink_(std::move(sink)), clock_(clock),
          probe_(probe) {}

    // True when every command ran and every expectation held; otherwise
    // failedLine() says where the run stopped.
    bool Run(const std::vector<Command>& commands);
    int failedLine() const { return failedLine_; }

private:
    enum class Outcome { kDone, kMissing, kFailed };

    bool Step(const Command& command);
    Outcome Get(const std::string& name, ScriptValue* value);
    Outcome Set(const std::string& name, const ScriptValue& value);
    Outcome Call(const std::string& name, const std::vector<ScriptValue>& args, ScriptValue* value);
    bool Access(const Command& command);  // get, set and call, with or without expect-fail
    bool Expect(const Command& command);
    bool WaitEvent(const Command& command);
    bool Screenshot(const Command& command);
    void Resize(const Command& command);
    void RemoveWindow();
    void Destroy();
    void Cpu(const Command& command);
    void Memory();
    bool Use(const Command& command);
    bool Unload();
    bool Load();
    bool Stalls();
    void Clock();
    bool Repaint(const Command& command);
    // The element the commands address now: its instance (null while there
    // is none), its scriptable object, and a line about it.
    PluginInstance* Instance() const { return page_ ? page_->instance(selected_) : instance_; }
    NPObject* Scriptable() const { return page_ ? page_->scriptable(selected_) : scriptable_; }
    std::string About(const std::string& line) const { return page_ ? page_->About(selected_, line) : line; }
    void Say(const std::string& line) {
        if (sink_) sink_(line);
    }

    BrowserSession& session_;
    PluginPage* page_ = nullptr;
    PluginInstance* instance_ = nullptr;  // without a page
    PageWindow& window_;
    NPObject* scriptable_ = nullptr;      // without a page
    LineSink sink_;
    HostClock clock_;
    StallProbe* probe_ = nullptr;
    size_t selected_ = 0;
    int failedLine_ = 0;
};

}  // namespace vexo::pagehost
