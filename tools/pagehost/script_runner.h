// Runs page-host commands against the plug-in's scriptable object, as a
// page script would: reads go through has-property then get, writes through
// has-property then set, calls through has-method then invoke, all by the
// browser's own call path. Every command prints one result line; the run
// stops at the first failed expectation, time-out or picture that could not
// be saved.
#pragma once

#include "tools/pagehost/browser_session.h"
#include "tools/pagehost/page_window.h"
#include "tools/pagehost/plugin_instance.h"
#include "tools/pagehost/script_commands.h"

#include <string>
#include <vector>

namespace vexo::pagehost {

class ScriptRunner {
public:
    ScriptRunner(BrowserSession& session, PluginInstance& instance, PageWindow& window, NPObject* scriptable,
                 LineSink sink)
        : session_(session), instance_(instance), window_(window), scriptable_(scriptable), sink_(std::move(sink)) {}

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
    void Say(const std::string& line) {
        if (sink_) sink_(line);
    }

    BrowserSession& session_;
    PluginInstance& instance_;
    PageWindow& window_;
    NPObject* scriptable_;
    LineSink sink_;
    int failedLine_ = 0;
};

}  // namespace vexo::pagehost
