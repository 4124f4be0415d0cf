// The control host's command language: each kind of line, the DISPID forms,
// and the lines it refuses with the reason and the line number.
#include "tools/controlhost/control_commands.h"

#include <gtest/gtest.h>

using namespace vexo::controlhost;

namespace {

// One script line that must parse, with the command it must become. text differs from line
// wherever the parser drops a comment, changes the quoting or fills in a default.
struct LineCase {
    const char* line;
    ControlCommandKind kind;
    const char* text;  // the command as ControlCommandText writes it back
    // Tells a command given by number from one given by name. dispid alone cannot, since the cases
    // that use a name expect 0 there.
    bool byDispid;
    DISPID dispid;
    // Set by the expect-fail prefix, which leaves kind alone: "expect-fail get VexoTextAdUrl" is
    // still a kGet.
    bool mustFail;
};

// Each line goes through ParseControlScript and back through ControlCommandText, so the table
// fixes both directions. The text written back is normalised: a single-quoted argument comes back
// in double quotes with its inner quotes escaped, and "wait-event StateChanged 6" comes back with
// the default 10000 added. The "destroy\r" case covers a line cut from a CRLF script, whose
// carriage return must not become part of the word.
TEST(ControlCommands, ReadEachKindOfLine) {
    const LineCase cases[] = {
        {"get Volume", ControlCommandKind::kGet, "get Volume", false, 0, false},
        {"set URL \"vexo://a b|\"  # the link", ControlCommandKind::kPut, "set URL \"vexo://a b|\"", false, 0, false},
        {"call Play", ControlCommandKind::kCall, "call Play", false, 0, false},
        {"call CallFunction '<invoke name=\"x\"/>'", ControlCommandKind::kCall,
         "call CallFunction \"<invoke name=\\\"x\\\"/>\"", false, 0, false},
        {"expect PlayState 3", ControlCommandKind::kExpect, "expect PlayState 3", false, 0, false},
        {"expect-fail get VexoTextAdUrl", ControlCommandKind::kGet, "expect-fail get VexoTextAdUrl", false, 0, true},
        {"dispid 23 call", ControlCommandKind::kCall, "dispid 23 call", true, 23, false},
        {"dispid 28 call \"<invoke/>\"", ControlCommandKind::kCall, "dispid 28 call \"<invoke/>\"", true, 28, false},
        {"  dispid 6 put 50 # loud", ControlCommandKind::kPut, "dispid 6 put 50", true, 6, false},
        {"dispid -4 get", ControlCommandKind::kGet, "dispid -4 get", true, -4, false},
        {"expect-fail dispid 7 put 5", ControlCommandKind::kPut, "expect-fail dispid 7 put 5", true, 7, true},
        {"wait-event StateChanged 3 20000", ControlCommandKind::kWaitEvent, "wait-event StateChanged 3 20000", false,
         0, false},
        {"wait-event StateChanged 6", ControlCommandKind::kWaitEvent, "wait-event StateChanged 6 10000", false, 0,
         false},
        {"wait 250", ControlCommandKind::kWait, "wait 250", false, 0, false},
        {"screenshot \"C:\\\\a b\\\\s.png\"", ControlCommandKind::kScreenshot, "screenshot C:\\a b\\s.png", false, 0,
         false},
        {"destroy\r", ControlCommandKind::kDestroy, "destroy", false, 0, false},
    };
    for (const LineCase& c : cases) {
        ControlScriptParse parse = ParseControlScript(c.line, 7);
        ASSERT_TRUE(parse.ok()) << c.line << ": " << parse.error;
        // Stops the test before commands[0] is read from an empty list.
        ASSERT_EQ(parse.commands.size(), 1u) << c.line;
        const ControlCommand& command = parse.commands[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(ControlCommandText(command), c.text) << c.line;
        EXPECT_EQ(command.byDispid, c.byDispid) << c.line;
        EXPECT_EQ(command.dispid, c.dispid) << c.line;
        EXPECT_EQ(command.mustFail, c.mustFail) << c.line;
        EXPECT_EQ(command.line, 7) << c.line;
    }
}

// Unquoted words become typed values, not strings: 1 is an integer, -2.5 a double, and true, null
// and undefined each have a kind of their own. Only the quoted argument is a string.
TEST(ControlCommands, KeepValuesTheirKinds) {
    ControlScriptParse parse = ParseControlScript("dispid 30 call 1 -2.5 true null undefined \"\\u4E2D\"\n");
    ASSERT_TRUE(parse.ok()) << parse.error;
    // A reference into parse, which has to stay alive while the values are checked.
    const auto& values = parse.commands.at(0).values;
    ASSERT_EQ(values.size(), 6u);
    using vexo::pagehost::ScriptValue;
    EXPECT_EQ(values[0].kind, ScriptValue::kInt);
    EXPECT_EQ(values[0].integer, 1);
    EXPECT_EQ(values[1].kind, ScriptValue::kDouble);
    // Exact comparison works here because -2.5 has an exact binary form.
    EXPECT_EQ(values[1].number, -2.5);
    EXPECT_EQ(values[2].kind, ScriptValue::kBool);
    EXPECT_EQ(values[3].kind, ScriptValue::kNull);
    EXPECT_EQ(values[4].kind, ScriptValue::kVoid);
    EXPECT_EQ(values[5].kind, ScriptValue::kString);
    EXPECT_EQ(values[5].text, "\xE4\xB8\xAD");
}

TEST(ControlCommands, KeepTheOrderAndLineNumbersOfAScript) {
    ControlScriptParse parse =
        ParseControlScript("# a page script\r\n\r\nget URL\r\n   \r\ndispid 6 put 5\r\ncall Play # go\r\n", 10);
    ASSERT_TRUE(parse.ok()) << parse.error;
    ASSERT_EQ(parse.commands.size(), 3u);
    EXPECT_EQ(parse.commands[0].line, 12);
    EXPECT_EQ(parse.commands[1].line, 14);
    EXPECT_EQ(parse.commands[2].line, 15);
    EXPECT_EQ(ControlCommandText(parse.commands[1]), "dispid 6 put 5");
}

// A script that must be refused as a whole, with the line the error names. These scripts are
// parsed without a start line, so line counts from 1.
struct BadCase {
    const char* script;
    int line;
    const char* reason;  // a part of the error text
};

TEST(ControlCommands, RefuseWhatTheyCannotRun) {
    const BadCase cases[] = {
        {"get Volume\nfly away\n", 2, "unknown command"},
        {"dispid x get\n", 1, "whole number"},
        {"dispid 1.5 get\n", 1, "whole number"},
        {"dispid 6\n", 1, "get, put or call"},
        {"dispid 6 set 5\n", 1, "get, put or call"},
        {"dispid 6 get 5\n", 1, "takes 0 value(s)"},
        {"dispid 6 put\n", 1, "takes 1 value(s)"},
        {"dispid 6 put 1 2\n", 1, "takes 1 value(s)"},
        {"dispid 28 call \"open\n", 1, "unterminated"},
        {"dispid 28 call bare\n", 1, "not a value"},
        {"\n\nresize 320 240\n", 3, "not a control-host command: resize"},
        {"remove-window\n", 1, "not a control-host command: remove-window"},
        {"cpu 100\n", 1, "not a control-host command: cpu"},
        {"memory\n", 1, "not a control-host command: memory"},
        {"expect-fail wait 5\n", 1, "expect-fail"},
        {"wait-event StateChanged\n", 1, "argument"},
    };
    for (const BadCase& c : cases) {
        ControlScriptParse parse = ParseControlScript(c.script);
        EXPECT_FALSE(parse.ok()) << c.script;
        EXPECT_TRUE(parse.commands.empty()) << c.script;
        EXPECT_EQ(parse.errorLine, c.line) << c.script;
        // Looks for a part of the message only, so the wording around it may change without
        // breaking the case.
        EXPECT_NE(parse.error.find(c.reason), std::string::npos) << c.script << ": " << parse.error;
    }
}

}  // namespace
