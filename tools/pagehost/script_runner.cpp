/*
 * Executes parsed commands in order: Run hands each one to Step, Step picks the handler, and the
 * handler's bool decides whether the run goes on. Get, Set and Call reach the plug-in's object
 * through the session's call path and answer an Outcome, which Access and Expect turn into a
 * printed line and a verdict. The handlers share selected_, the index of the element being
 * addressed; Use changes it, and it picks the instance, scriptable object, event recorder and
 * window. Timed commands pump messages instead of sleeping, so the page keeps running meanwhile.
 */
#include "tools/pagehost/script_runner.h"

#include "hosts/npapi/np_variant.h"
#include "platform/text.h"
#include "tools/pagehost/browser_memory.h"
#include "tools/pagehost/message_wait.h"
#include "tools/pagehost/page_picture.h"
#include "tools/pagehost/repaint_timing.h"

#include <psapi.h>

#include <cstdio>

namespace vexo::pagehost {

namespace {
// How a read, write or call that did not happen is reported.
std::string Failure(bool missing, const char* missingText) {
    // A missing member reads "get foo failed: no such property"; one that exists but whose hook
    // refused reads only "get foo failed".
    return missing ? std::string(" failed: ") + missingText : std::string(" failed");
}

// User plus kernel time of this process so far, in 100 ns units.
unsigned long long ProcessCpuTime() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    auto units = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return units(kernel) + units(user);
}

// Only the difference of two readings means anything. The product is taken in double, so it cannot
// overflow a 64-bit integer: 25,000,000 counts at 10,000,000 a second give 2500 ms.
double CounterMs() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
}  // namespace

// Clears failedLine_ but keeps selected_, so a second Run on the same runner goes on with the
// element that the last `use` chose.
bool ScriptRunner::Run(const std::vector<Command>& commands) {
    failedLine_ = 0;
    for (const Command& command : commands) {
        if (!Step(command)) {
            failedLine_ = command.line;
            return false;
        }
    }
    return true;
}

// Handlers without a result count as successful whatever they print: a resize without a page
// window, a destroy without an instance or a failed memory query is reported, and the run
// continues.
bool ScriptRunner::Step(const Command& command) {
    switch (command.kind) {
    case CommandKind::kGet:
    case CommandKind::kSet:
    case CommandKind::kCall: return Access(command);
    case CommandKind::kExpect: return Expect(command);
    case CommandKind::kWaitEvent: return WaitEvent(command);
    case CommandKind::kWait:
        PumpFor(static_cast<DWORD>(command.milliseconds));
        Say("wait " + std::to_string(command.milliseconds));
        return true;
    case CommandKind::kScreenshot: return Screenshot(command);
    case CommandKind::kResize: Resize(command); return true;
    case CommandKind::kRemoveWindow: RemoveWindow(); return true;
    case CommandKind::kDestroy: Destroy(); return true;
    case CommandKind::kCpu: Cpu(command); return true;
    case CommandKind::kMemory: Memory(); return true;
    case CommandKind::kUse: return Use(command);
    case CommandKind::kUnload: return Unload();
    case CommandKind::kLoad: return Load();
    case CommandKind::kStalls: return Stalls();
    case CommandKind::kClock: Clock(); return true;
    case CommandKind::kRepaint: return Repaint(command);
    }
    // Each CommandKind has its case above and there is no default, so a compiler can warn about a
    // new kind without one; such a command would end the run here.
    return false;
}

// Writes *value only for kDone. kMissing covers both an element without a scriptable object and an
// object that denies having the property; kFailed means the property exists but the read was
// refused.
ScriptRunner::Outcome ScriptRunner::Get(const std::string& name, ScriptValue* value) {
    NPObject* scriptable = Scriptable();
    if (!scriptable) return Outcome::kMissing;
    NPIdentifier id = session_.identifiers().FromString(name);
    if (!session_.calls().HasProperty(scriptable, id)) return Outcome::kMissing;
    NPVariant result;
    // Starts as undefined, so the variant is valid even if the hook reports success without
    // filling it in.
    VOID_TO_NPVARIANT(result);
    if (!session_.calls().GetProperty(scriptable, id, &result)) return Outcome::kFailed;
    *value = FromVariant(result);
    // Has to follow FromVariant, which copies the text out of the variant; released earlier, the
    // copy would read freed memory.
    ReleaseValue(session_.objects(), &result);  // only a hook that succeeded hands a value over
    return Outcome::kDone;
}

ScriptRunner::Outcome ScriptRunner::Set(const std::string& name, const ScriptValue& value) {
    NPObject* scriptable = Scriptable();
    if (!scriptable) return Outcome::kMissing;
    NPIdentifier id = session_.identifiers().FromString(name);
    if (!session_.calls().HasProperty(scriptable, id)) return Outcome::kMissing;
    // The variant borrows the text of `value` and owns nothing, so there is nothing to release
    // after the call.
    NPVariant argument = ToVariant(value);
    return session_.calls().SetProperty(scriptable, id, &argument) ? Outcome::kDone : Outcome::kFailed;
}

ScriptRunner::Outcome ScriptRunner::Call(const std::string& name, const std::vector<ScriptValue>& args,
                                         ScriptValue* value) {
    NPObject* scriptable = Scriptable();
    if (!scriptable) return Outcome::kMissing;
    NPIdentifier id = session_.identifiers().FromString(name);
    if (!session_.calls().HasMethod(scriptable, id)) return Outcome::kMissing;
    std::vector<NPVariant> arguments;
    // The loop variable must stay a reference: ToVariant points into the string it is given, and a
    // copy made for each turn would be gone before Invoke reads the arguments.
    for (const ScriptValue& a : args) arguments.push_back(ToVariant(a));
    NPVariant result;
    VOID_TO_NPVARIANT(result);
    // Without arguments the callee gets a null pointer and a count of 0, since data() of an empty
    // vector is unspecified.
    if (!session_.calls().Invoke(scriptable, id, arguments.empty() ? nullptr : arguments.data(),
                                 static_cast<uint32_t>(arguments.size()), &result))
        return Outcome::kFailed;
    *value = FromVariant(result);
    // As in Get, the result is released only after its copy was made, and only when Invoke
    // succeeded.
    ReleaseValue(session_.objects(), &result);
    return Outcome::kDone;
}

// A plain get, set or call that fails is printed but does not stop the run. Only expect-fail gives
// a verdict, and for it a missing member and a refused operation both count as the wanted failure.
bool ScriptRunner::Access(const Command& command) {
    ScriptValue value;
    Outcome outcome = Outcome::kFailed;
    std::string line;
    switch (command.kind) {
    case CommandKind::kGet:
        outcome = Get(command.name, &value);
        line = "get " + command.name;
        line += outcome == Outcome::kDone ? " = " + FormatValue(value)
                                          : Failure(outcome == Outcome::kMissing, "no such property");
        break;
    case CommandKind::kSet:
        // A set command must carry at least one value; front() on an empty vector is undefined.
        outcome = Set(command.name, command.values.front());
        line = "set " + command.name + " " + FormatValue(command.values.front());
        line += outcome == Outcome::kDone ? " ok" : Failure(outcome == Outcome::kMissing, "no such property");
        break;
    // Stands for kCall, the only other kind that Step sends here.
    default:
        outcome = Call(command.name, command.values, &value);
        line = "call " + command.name;
        for (const ScriptValue& a : command.values) line += " " + FormatValue(a);
        line += outcome == Outcome::kDone ? " = " + FormatValue(value)
                                          : Failure(outcome == Outcome::kMissing, "no such method");
        break;
    }
    if (!command.mustFail) {
        Say(line);
        return true;
    }
    if (outcome != Outcome::kDone) {
        Say("expect-fail " + line + " (as expected)");
        return true;
    }
    Say("expect-fail " + line + ": expectation failed, it succeeded");
    return false;
}

// Unlike a plain get, any read that does not succeed ends the run. The command must carry the
// wanted value in values.
bool ScriptRunner::Expect(const Command& command) {
    const ScriptValue& wanted = command.values.front();
    ScriptValue got;
    Outcome outcome = Get(command.name, &got);
    if (outcome != Outcome::kDone) {
        const char* why = outcome == Outcome::kMissing ? "no such property" : "the read failed";
        Say("expect " + command.name + " failed: " + why + ", wanted " + FormatValue(wanted));
        return false;
    }
    if (!SameValue(got, wanted)) {
        Say("expect " + command.name + " failed: got " + FormatValue(got) + ", wanted " + FormatValue(wanted));
        return false;
    }
    Say("expect " + command.name + " " + FormatValue(wanted) + " ok");
    return true;
}

// Watches the recorder of the element selected when the command starts. The time-out is the
// command's own, and running into it stops the run.
bool ScriptRunner::WaitEvent(const Command& command) {
    EventRecorder& events = session_.events(selected_);
    bool arrived = PumpUntil([&] { return events.Take(command.name, command.state); },
                             static_cast<DWORD>(command.milliseconds));
    std::string line = "wait-event " + command.name + " " + std::to_string(command.state);
    Say(arrived ? line + " ok" : line + " timed out after " + std::to_string(command.milliseconds) + " ms");
    return arrived;
}

bool ScriptRunner::Screenshot(const Command& command) {
    // Lets messages already queued, such as paints, be handled first, so the picture shows the
    // effect of the commands before it.
    PumpPending();
    bool saved = SavePagePicture(window_.frame(), ToWide(command.name, CP_UTF8));
    Say("screenshot " + command.name + (saved ? " ok" : " failed"));
    return saved;
}

void ScriptRunner::Resize(const Command& command) {
    std::string line = About("resize " + std::to_string(command.width) + " " + std::to_string(command.height));
    const size_t count = window_.count();
    // The placements have to be taken before window_.Resize, as they are what the loop below
    // compares with to find the elements that moved.
    std::vector<RECT> before;
    for (size_t i = 0; i < count; ++i) before.push_back(window_.placement(i));
    if (!window_.Resize(selected_, command.width, command.height)) {
        Say(line + " failed: no page window");
        return;
    }
    // The resized element's own instance is told first, provided it still has a window; after
    // remove-window only the page's element changes size.
    PluginInstance* instance = Instance();
    if (instance && instance->created() && instance->hasWindow())
        line += ": NPP_SetWindow " +
                std::to_string(instance->SetWindow(window_.pluginWindow(selected_), window_.placement(selected_)));
    // The elements after it in the flow may have moved; their instances hear of their new places.
    std::vector<std::string> moved;
    // Without a page there is a single instance and no neighbour to tell. With elements 0, 1 and 2
    // and element 1 resized, 0 is skipped if its rectangle stayed equal, 1 because it was told
    // above, and 2 gets NPP_SetWindow if its rectangle changed.
    for (size_t i = 0; page_ && i < count; ++i) {
        RECT now = window_.placement(i);
        PluginInstance* other = page_->instance(i);
        if (i == selected_ || ::EqualRect(&now, &before[i]) || !other || !other->created() ||
            !other->hasWindow())
            continue;
        moved.push_back(page_->About(i, "moved: NPP_SetWindow " +
                                            std::to_string(other->SetWindow(window_.pluginWindow(i), now))));
    }
    // Messages caused by the new sizes are handled before the result is printed, so the next
    // command meets a page that has reacted to them.
    PumpPending();
    Say(line);
    // The lines were held back in `moved` so that they follow the resize line they result from.
    for (const std::string& m : moved) Say(m);
}

// Asking again after the window is gone is harmless to the run: it prints a line and makes no
// plug-in call.
void ScriptRunner::RemoveWindow() {
    PluginInstance* instance = Instance();
    if (!instance || !instance->created() || !instance->hasWindow()) {
        Say(About("remove-window: the instance has no window"));
        return;
    }
    Say(About("remove-window: NPP_SetWindow(null) " + std::to_string(instance->RemoveWindow())));
}

void ScriptRunner::Destroy() {
    PluginInstance* instance = Instance();
    if (!instance || !instance->created()) {
        Say(About("destroy: no instance"));
        return;
    }
    std::string line = "destroy:";
    // The window is taken away before NPP_Destroy, and this step is left out when remove-window
    // already did it. A full line reads "destroy: NPP_SetWindow(null) 0, NPP_Destroy 0".
    if (instance->hasWindow()) line += " NPP_SetWindow(null) " + std::to_string(instance->RemoveWindow()) + ",";
    line += " NPP_Destroy " + std::to_string(instance->Destroy());
    Say(About(line));
}

// An index at or past count() means that the id was not found. selected_ changes only on success,
// and a runner without a page fails every `use`.
bool ScriptRunner::Use(const Command& command) {
    size_t found = page_ ? page_->Find(command.name) : 0;
    if (!page_ || found >= page_->count()) {
        Say("use " + command.name + " failed: no element has that id");
        return false;
    }
    selected_ = found;
    Say("use " + command.name);
    return true;
}

// selected_ is left alone, so after a later `load` the commands address the element at the same
// index.
bool ScriptRunner::Unload() {
    if (!page_ || !page_->loaded()) {
        Say("unload failed: the plug-in is not loaded");
        return false;
    }
    page_->Unload();
    Say("unload: the library is freed");
    return true;
}

bool ScriptRunner::Load() {
    if (!page_ || page_->loaded()) {
        Say("load failed: the plug-in is loaded already");
        return false;
    }
    // Start is tried only once the library has loaded; a failure of either one stops the run.
    bool started = page_->Load() && page_->Start();
    Say(started ? "load: the page's elements are made anew" : "load failed");
    return started;
}

bool ScriptRunner::Stalls() {
    if (!probe_ || !probe_->running()) {
        Say("stalls failed: no stall probe (--stall-probe)");
        return false;
    }
    // A zero `started` marks that there is no stall to report, which is still a success; only a
    // probe that is absent or not running stops the run.
    Stall longest = probe_->TakeLongest();
    char line[120];
    if (longest.started)
        std::snprintf(line, sizeof line, "stalls: longest %.3f ms at @%.3f", longest.ms, clock_.At(longest.started));
    else
        std::snprintf(line, sizeof line, "stalls: none answered yet");
    Say(line);
    return true;
}

void ScriptRunner::Clock() {
    char line[64];
    // Converts the raw counter through HostClock's static functions and not through clock_, whose
    // At gives the moments that `stalls` prints.
    std::snprintf(line, sizeof line, "clock %.3f", HostClock::ToMs(HostClock::Counter()));
    Say(line);
}

// The page runs as under `wait`; the line says how much processor time the
// whole process (the plug-in's threads included) took meanwhile.
void ScriptRunner::Cpu(const Command& command) {
    unsigned long long cpuBefore = ProcessCpuTime();
    double wallBefore = CounterMs();
    PumpFor(static_cast<DWORD>(command.milliseconds));
    // 10,000 units of 100 ns make one millisecond, so 500,000 units are 50 ms.
    double usedMs = static_cast<double>(ProcessCpuTime() - cpuBefore) / 10000.0;
    double wallMs = CounterMs() - wallBefore;
    char line[160];
    // 50 ms used in 1000 ms is 5% of one core. Threads on several cores add up, so the figure can
    // pass 100%. The test of wallMs avoids a division by zero.
    std::snprintf(line, sizeof line, "cpu %d: %.3f ms used in %.1f ms, %.3f%% of one core", command.milliseconds,
                  usedMs, wallMs, wallMs > 0 ? usedMs * 100.0 / wallMs : 0.0);
    Say(line);
}

void ScriptRunner::Memory() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The size tells Windows that the longer structure with PrivateUsage was passed; the cast
    // below is needed because the function is declared with the shorter one.
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters)) {
        Say("memory failed");
        return;
    }
    // Windows counts the same commit charge in PrivateUsage and PagefileUsage;
    // Wine 8 fills only the second, so both are printed.
    Say("memory: private " + std::to_string(counters.PrivateUsage) + " bytes, commit " +
        std::to_string(counters.PagefileUsage) + " bytes, working set " + std::to_string(counters.WorkingSetSize) +
        " bytes");
}

bool ScriptRunner::Repaint(const Command& command) {
    // Work already queued is done first, so that it does not fall into the measured time.
    PumpPending();
    RepaintTiming timing;
    std::string line = About("repaint " + std::to_string(command.count));
    // A timing that could not be taken stops the run; the figures themselves are only printed and
    // never judged.
    if (!TimeRepaint(window_.pluginWindow(selected_), command.count, &timing)) {
        Say(line + " failed");
        return false;
    }
    char figures[120];
    std::snprintf(figures, sizeof figures, ": window %.3f ms, picture %.3f ms (medians)", timing.windowMs,
                  timing.pictureMs);
    Say(line + figures);
    return true;
}

}  // namespace vexo::pagehost
