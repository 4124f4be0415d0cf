/*
 * Carries out the parsed commands in order against one control and logs a line for what happened.
 * Run stops at the first command whose Step returns false and keeps its line number. Property and
 * method access goes through Member, which finds the DISPID, then DispatchCalls, and Outcome words
 * the result. A plain get, set or call that fails is just logged; expect, expect-fail, wait-event
 * and screenshot can stop the run.
 */
#include "tools/controlhost/control_runner.h"

#include "platform/text.h"
#include "tools/controlhost/dispatch_calls.h"
#include "tools/pagehost/message_wait.h"
#include "tools/pagehost/page_picture.h"

namespace vexo::controlhost {

namespace {

using pagehost::FormatValue;

// The member the command names, resolved; false (with the line's ending in
// *failure) when there is no control or no such name.
bool Member(const ControlInstance& control, const ControlCommand& command, DISPID* id, std::string* failure) {
    // Checked per command, because an earlier destroy may have taken the control away.
    if (!control.alive() || !control.dispatch()) {
        *failure = " failed: no control";
        return false;
    }
    if (command.byDispid) {
        *id = command.dispid;
        return true;
    }
    HRESULT hr = DispatchCalls(control.dispatch()).Resolve(command.name, id);
    if (SUCCEEDED(hr)) return true;
    *failure = " failed: GetIDsOfNames " + HrText(hr);
    return false;
}

// "get Volume", "dispid 6 put 50", "call GetClipSize": the command's own words.
std::string Target(const ControlCommand& command) {
    // Works on a copy without mustFail, since Access puts "expect-fail" in front of the line
    // itself.
    ControlCommand plain = command;
    plain.mustFail = false;
    return ControlCommandText(plain);
}

// Words the end of a log line: a put that worked gives " ok (hr 0x00000000)", a refused one "
// failed: hr 0x80020003", followed by the exception text in parentheses if there is one.
std::string Outcome(const DispatchResult& result, bool hasValue) {
    if (FAILED(result.hr))
        return " failed: " + HrText(result.hr) + (result.exception.empty() ? "" : " (" + result.exception + ")");
    std::string out;
    if (hasValue)
        out = " = " + (result.unprintable != VT_EMPTY ? "[variant type " + std::to_string(result.unprintable) + "]"
                                                      : FormatValue(result.value));
    else
        out = " ok";
    // Out values follow the result, for a call without a printable value too.
    for (const OutValue& o : result.outs) out += ", " + o.name + " = " + std::to_string(o.value);
    return out + " (" + HrText(result.hr) + ")";
}

}  // namespace

bool ControlRunner::Run(const std::vector<ControlCommand>& commands) {
    // Cleared first, so it stays 0 after a run that went through.
    failedLine_ = 0;
    for (const ControlCommand& command : commands) {
        if (!Step(command)) {
            failedLine_ = command.line;
            return false;
        }
    }
    return true;
}

bool ControlRunner::Step(const ControlCommand& command) {
    switch (command.kind) {
    case ControlCommandKind::kGet:
    case ControlCommandKind::kPut:
    case ControlCommandKind::kCall: return Access(command);
    case ControlCommandKind::kExpect: return Expect(command);
    case ControlCommandKind::kWaitEvent: return WaitEvent(command);
    case ControlCommandKind::kWait:
        pagehost::PumpFor(static_cast<DWORD>(command.milliseconds));
        Say("wait " + std::to_string(command.milliseconds));
        return true;
    case ControlCommandKind::kScreenshot: return Screenshot(command);
    case ControlCommandKind::kDestroy:
        // Destroying twice is not an error, and the script goes on.
        if (!control_.alive()) {
            Say("destroy: no control");
            return true;
        }
        Say("destroy");
        // The control instance remembers its last count, so the host's own Destroy at the end of
        // the run can still report it.
        control_.Destroy();
        pagehost::PumpPending();
        return true;
    }
    // Reached just for a kind outside the enumeration, which stops the run.
    return false;
}

bool ControlRunner::Access(const ControlCommand& command) {
    std::string line = Target(command);
    DISPID id = DISPID_UNKNOWN;
    std::string failure;
    bool done = false;
    // A missing control or an unknown name leaves done false, so it satisfies expect-fail just as
    // a failed Invoke does.
    if (Member(control_, command, &id, &failure)) {
        DispatchCalls calls(control_.dispatch());
        DispatchResult result;
        switch (command.kind) {
        case ControlCommandKind::kGet: result = calls.Get(id); break;
        // A put must carry a value, as front() on an empty list is undefined.
        case ControlCommandKind::kPut: result = calls.Put(id, command.values.front()); break;
        default: result = calls.Call(id, command.values); break;
        }
        done = SUCCEEDED(result.hr);
        line += Outcome(result, command.kind != ControlCommandKind::kPut);
    } else {
        line += failure;
    }
    // Without expect-fail the outcome is logged and the run goes on, even when the access failed.
    if (!command.mustFail) {
        Say(line);
        return true;
    }
    if (!done) {
        Say("expect-fail " + line + " (as expected)");
        return true;
    }
    Say("expect-fail " + line + ": expectation failed, it succeeded");
    return false;
}

bool ControlRunner::Expect(const ControlCommand& command) {
    const pagehost::ScriptValue& wanted = command.values.front();
    const std::string head = "expect " + command.name;
    DISPID id = DISPID_UNKNOWN;
    std::string failure;
    // Unlike in Access, a member that cannot be reached stops the run here, because there is
    // nothing to compare.
    if (!Member(control_, command, &id, &failure)) {
        Say(head + failure + ", wanted " + FormatValue(wanted));
        return false;
    }
    DispatchResult result = DispatchCalls(control_.dispatch()).Get(id);
    if (FAILED(result.hr)) {
        Say(head + Outcome(result, true) + ", wanted " + FormatValue(wanted));
        return false;
    }
    // Tested before the comparison, so a type that has no script form cannot pass as a match.
    if (result.unprintable != VT_EMPTY) {
        Say(head + " failed: got [variant type " + std::to_string(result.unprintable) + "], wanted " +
            FormatValue(wanted));
        return false;
    }
    if (!pagehost::SameValue(result.value, wanted)) {
        Say(head + " failed: got " + FormatValue(result.value) + ", wanted " + FormatValue(wanted));
        return false;
    }
    Say(head + " " + FormatValue(wanted) + " ok");
    return true;
}

bool ControlRunner::WaitEvent(const ControlCommand& command) {
    // Pumps messages instead of sleeping, so the control's window and timers keep working while
    // the event is awaited. A time-out returns false and stops the run.
    bool arrived = pagehost::PumpUntil([&] { return events_.Take(command.name, command.state); },
                                       static_cast<DWORD>(command.milliseconds));
    std::string line = "wait-event " + command.name + " " + std::to_string(command.state);
    Say(arrived ? line + " ok" : line + " timed out after " + std::to_string(command.milliseconds) + " ms");
    return arrived;
}

bool ControlRunner::Screenshot(const ControlCommand& command) {
    // Handles waiting messages first, paints among them, so the picture shows the effect of the
    // commands before it.
    pagehost::PumpPending();
    // The script's file name is UTF-8 and is widened for the file call. A picture that cannot be
    // saved stops the run.
    bool saved = pagehost::SavePagePicture(frame_, ToWide(command.name, CP_UTF8));
    Say("screenshot " + command.name + (saved ? " ok" : " failed"));
    return saved;
}

}  // namespace vexo::controlhost
