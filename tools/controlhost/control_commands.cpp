/*
 * Turns control-host script text into a list of commands, and commands back into text. Each line
 * is routed by its keyword: "dispid" lines are parsed here, with only their values handed to the
 * page host's parser, and other lines go to that parser whole and are then translated. The first
 * bad line discards the commands gathered so far and leaves its error text and line number in the
 * result.
 */
#include "tools/controlhost/control_commands.h"

#include "tools/pagehost/script_lines.h"

#include "tools/pagehost/script_commands.h"

namespace vexo::controlhost {

namespace {

using pagehost::CommandKind;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The bare word at line[*pos] (after blanks); *pos moves past it. Empty at
// the end of the line or at a comment.
std::string_view NextWord(std::string_view line, size_t* pos) {
    size_t i = *pos;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // A '#' starts a comment only at the beginning of a word; inside one, as in a#b, it is kept.
    // Moving to the end of the line makes later calls return empty too.
    if (i >= line.size() || line[i] == '#') {
        *pos = line.size();
        return {};
    }
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    *pos = i;
    return line.substr(start, i - start);
}

bool ParseDispid(std::string_view word, DISPID* id) {
    pagehost::ScriptValue v;
    // The literal must be of integer kind, so a value of another kind cannot pass for a DISPID.
    if (!pagehost::ParseBareLiteral(word, &v) || v.kind != pagehost::ScriptValue::kInt) return false;
    *id = v.integer;
    return true;
}

// "dispid <n> get|put|call <values>" (after an optional expect-fail): the
// values are read by the page host's own parser as a call's arguments, so
// both languages write values alike.
bool ParseDispidLine(std::string_view line, size_t pos, ControlCommand* command, std::string* error) {
    std::string_view number = NextWord(line, &pos);
    if (!ParseDispid(number, &command->dispid)) {
        *error = "dispid needs a whole number: " + std::string(number);
        return false;
    }
    std::string_view verb = NextWord(line, &pos);
    // The number of values a get or put must carry: none for get, one for put. A call is not
    // checked against it and may have any number.
    size_t wanted = 0;
    if (verb == "get") {
        command->kind = ControlCommandKind::kGet;
    } else if (verb == "put") {
        command->kind = ControlCommandKind::kPut;
        wanted = 1;
    } else if (verb == "call") {
        command->kind = ControlCommandKind::kCall;
    } else {
        *error = "dispid <n> goes with get, put or call";
        return false;
    }
    command->byDispid = true;
    // The word "dispid" only fills the place of a method name so that the text parses as a call;
    // the name is dropped and the values are kept. For "dispid 5 put 7" the parser sees a call
    // with the single argument 7.
    pagehost::ScriptParse values = pagehost::ParseScript("call dispid " + std::string(line.substr(pos)));
    if (!values.ok()) {
        *error = values.error;
        return false;
    }
    command->values = values.commands.front().values;
    if (command->kind != ControlCommandKind::kCall && command->values.size() != wanted) {
        *error = "dispid <n> " + std::string(verb) + " takes " + std::to_string(wanted) + " value(s)";
        return false;
    }
    return true;
}

// A line in the page host's own words; the commands that only make sense
// for a plug-in window (resize, remove-window, cpu, memory) are refused.
bool ParsePageHostLine(std::string_view line, int lineNumber, ControlCommand* command, std::string* error) {
    // The whole line goes in, including any expect-fail prefix, so mustFail comes from the page
    // host's parser here and not from the caller.
    pagehost::ScriptParse parse = pagehost::ParseScript(line, lineNumber);
    if (!parse.ok()) {
        *error = parse.error;
        return false;
    }
    const pagehost::Command& c = parse.commands.front();
    // The fields are copied before the kind is known to be accepted. That is harmless on refusal,
    // since ParseControlScript drops the command when this returns false.
    command->mustFail = c.mustFail;
    command->name = c.name;
    command->values = c.values;
    command->state = c.state;
    command->milliseconds = c.milliseconds;
    switch (c.kind) {
    case CommandKind::kGet: command->kind = ControlCommandKind::kGet; return true;
    // Setting by name and putting by dispid share one kind; byDispid tells them apart.
    case CommandKind::kSet: command->kind = ControlCommandKind::kPut; return true;
    case CommandKind::kCall: command->kind = ControlCommandKind::kCall; return true;
    case CommandKind::kExpect: command->kind = ControlCommandKind::kExpect; return true;
    case CommandKind::kWaitEvent: command->kind = ControlCommandKind::kWaitEvent; return true;
    case CommandKind::kWait: command->kind = ControlCommandKind::kWait; return true;
    case CommandKind::kScreenshot: command->kind = ControlCommandKind::kScreenshot; return true;
    case CommandKind::kDestroy: command->kind = ControlCommandKind::kDestroy; return true;
    default: break;
    }
    std::string text = pagehost::CommandText(c);
    *error = "not a control-host command: " + text.substr(0, text.find(' '));
    return false;
}

}  // namespace

ControlScriptParse ParseControlScript(std::string_view text, int firstLine) {
    ControlScriptParse parse;
    pagehost::ForEachScriptLine(text, firstLine, [&](std::string_view line, int number) {
        size_t at = 0;
        std::string_view first = NextWord(line, &at);
        // Blank and comment-only lines add no command and are not errors.
        if (first.empty()) return true;
        ControlCommand command;
        command.line = number;
        std::string error;
        // Two positions are kept because the keyword may be the first or the second word. In
        // "expect-fail dispid 5 get", at stops after expect-fail and afterFail after dispid, so
        // the dispid parser starts at the 5 either way.
        size_t afterFail = at;
        bool mustFail = first == "expect-fail";
        std::string_view keyword = mustFail ? NextWord(line, &afterFail) : first;
        // A lone expect-fail has an empty keyword and so goes to the page host's parser.
        bool ok = keyword == "dispid" ? ParseDispidLine(line, mustFail ? afterFail : at, &command, &error)
                                      : ParsePageHostLine(line, number, &command, &error);
        if (!ok) {
            // Clearing the list means a caller never sees the first part of a broken script as if
            // it were complete.
            parse.commands.clear();
            parse.error = error;
            parse.errorLine = number;
            return false;
        }
        // ParseDispidLine does not see the prefix, so its flag is set here. For other lines the
        // flag is already filled in and must not be overwritten.
        if (keyword == "dispid") command.mustFail = mustFail;
        parse.commands.push_back(std::move(command));
        return true;
    });
    return parse;
}

// Writes a command in the syntax ParseControlScript reads, without the original spacing or
// comments. The prefix comes first, as the parser expects it.
std::string ControlCommandText(const ControlCommand& command) {
    std::string out = command.mustFail ? "expect-fail " : "";
    if (command.byDispid) {
        out += "dispid " + std::to_string(command.dispid);
        const ControlCommandKind kind = command.kind;
        // The same kind is spelled "put" here but "set" in the named form below, matching the word
        // each parser takes. Any kind other than get or put prints as call, which holds because
        // ParseDispidLine sets just those three.
        out += kind == ControlCommandKind::kGet ? " get" : kind == ControlCommandKind::kPut ? " put" : " call";
        for (const pagehost::ScriptValue& v : command.values) out += " " + pagehost::FormatValue(v);
        return out;
    }
    // Cases that break go on to have their values appended below; cases that return have a fixed
    // form with no value list.
    switch (command.kind) {
    case ControlCommandKind::kGet: out += "get " + command.name; break;
    case ControlCommandKind::kPut: out += "set " + command.name; break;
    case ControlCommandKind::kCall: out += "call " + command.name; break;
    case ControlCommandKind::kExpect: out += "expect " + command.name; break;
    case ControlCommandKind::kWaitEvent:
        return out + "wait-event " + command.name + " " + std::to_string(command.state) + " " +
               std::to_string(command.milliseconds);
    case ControlCommandKind::kWait: return out + "wait " + std::to_string(command.milliseconds);
    case ControlCommandKind::kScreenshot: return out + "screenshot " + command.name;
    case ControlCommandKind::kDestroy: return out + "destroy";
    }
    for (const pagehost::ScriptValue& v : command.values) out += " " + pagehost::FormatValue(v);
    return out;
}

}  // namespace vexo::controlhost
