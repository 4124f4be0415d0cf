// The page host's command language: what each line means, and where and
// why a script is refused.
#include "tools/pagehost/script_commands.h"

#include <gtest/gtest.h>

using namespace vexo::pagehost;

namespace {

// `text` is the normal form, which may differ from the line as typed. `milliseconds` is 0 for
// commands that take no time.
struct LineCase {
    const char* line;
    CommandKind kind;
    const char* text;  // the command as CommandText writes it back
    int milliseconds;
};

TEST(ScriptCommands, ReadEachKindOfLine) {
    const LineCase cases[] = {
        {"get volume", CommandKind::kGet, "get volume", 0},
        {"  set url \"vexo://a b\"   # the link", CommandKind::kSet, "set url \"vexo://a b\"", 0},
        {"set volume 70", CommandKind::kSet, "set volume 70", 0},
        {"set rate -1.5", CommandKind::kSet, "set rate -1.5", 0},
        {"set flag true", CommandKind::kSet, "set flag true", 0},
        {"set nothing null", CommandKind::kSet, "set nothing null", 0},
        {"set big 3000000000", CommandKind::kSet, "set big 3000000000.0", 0},
        {"call play", CommandKind::kCall, "call play", 0},
        {"call add 1 2.0 'x' false undefined", CommandKind::kCall, "call add 1 2.0 \"x\" false undefined", 0},
        {"call s \"\\u4E2D\\t\\\"q\\\"\\x41\"", CommandKind::kCall, "call s \"\xE4\xB8\xAD\\t\\\"q\\\"A\"", 0},
        {"expect playstate 3", CommandKind::kExpect, "expect playstate 3", 0},
        {"expect-fail get vexotextadurl", CommandKind::kGet, "expect-fail get vexotextadurl", 0},
        {"expect-fail set url 42", CommandKind::kSet, "expect-fail set url 42", 0},
        {"expect-fail call enabletextad 1.0", CommandKind::kCall, "expect-fail call enabletextad 1.0", 0},
        {"wait-event statechanged 3", CommandKind::kWaitEvent, "wait-event statechanged 3", kDefaultEventTimeoutMs},
        {"wait-event statechanged -1 250", CommandKind::kWaitEvent, "wait-event statechanged -1", 250},
        {"wait 100", CommandKind::kWait, "wait 100", 100},
        {"screenshot out\\shot.png", CommandKind::kScreenshot, "screenshot out\\shot.png", 0},
        {"screenshot \"C:\\\\a b\\\\s.png\"", CommandKind::kScreenshot, "screenshot C:\\a b\\s.png", 0},
        {"resize 320 240", CommandKind::kResize, "resize 320 240", 0},
        {"remove-window", CommandKind::kRemoveWindow, "remove-window", 0},
        {"destroy\r", CommandKind::kDestroy, "destroy", 0},
        {"cpu 250", CommandKind::kCpu, "cpu 250", 250},
        {"memory", CommandKind::kMemory, "memory", 0},
        {"use player-2", CommandKind::kUse, "use player-2", 0},
        {"unload", CommandKind::kUnload, "unload", 0},
        {"load", CommandKind::kLoad, "load", 0},
        {"stalls", CommandKind::kStalls, "stalls", 0},
        {"clock", CommandKind::kClock, "clock", 0},
        {"repaint 50", CommandKind::kRepaint, "repaint 50", 0},
    };
    for (const LineCase& c : cases) {
        ScriptParse parse = ParseScript(c.line);
        // Stops here on a refused line, because the command is read from the list below.
        ASSERT_TRUE(parse.ok()) << c.line << ": " << parse.error;
        ASSERT_EQ(parse.commands.size(), 1u) << c.line;
        const Command& command = parse.commands[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(CommandText(command), c.text) << c.line;
        EXPECT_EQ(command.milliseconds, c.milliseconds) << c.line;
        EXPECT_EQ(command.line, 1) << c.line;
    }
}

TEST(ScriptCommands, KeepTheOrderAndLineNumbersOfAScript) {
    ScriptParse parse = ParseScript("# a page script\r\n\r\nget url\r\n   \r\nset volume 5\r\ncall play # go\r\n");
    ASSERT_TRUE(parse.ok()) << parse.error;
    ASSERT_EQ(parse.commands.size(), 3u);
    EXPECT_EQ(parse.commands[0].line, 3);
    EXPECT_EQ(parse.commands[1].line, 5);
    // The property name is not among the values, so the number is the first of them.
    EXPECT_EQ(parse.commands[1].values.at(0).integer, 5);
    EXPECT_EQ(parse.commands[2].line, 6);
    EXPECT_EQ(CommandText(parse.commands[2]), "call play");
    EXPECT_TRUE(ParseScript("").ok());
    // A block inside a page counts the page's lines.
    ScriptParse block = ParseScript("\nget a\nbogus", 10);
    EXPECT_EQ(block.errorLine, 12);
    EXPECT_EQ(ParseScript("get a", 7).commands.at(0).line, 7);
    EXPECT_TRUE(ParseScript("# nothing\n\n").commands.empty());
}

// `line` counts from 1 within the script.
struct ErrorCase {
    const char* script;
    int line;
    const char* error;  // a part of the message
};

TEST(ScriptCommands, RefuseWhatTheyDoNotUnderstand) {
    const ErrorCase cases[] = {
        {"frobnicate", 1, "unknown command: frobnicate"},
        {"get", 1, "takes 1 argument"},
        {"get a b", 1, "takes 1 argument"},
        {"get \"quoted\"", 1, "without quotes"},
        {"set url vexo://a", 1, "not a value: vexo://a"},
        {"set url \"open", 1, "unterminated string"},
        {"set x \"\\q\"", 1, "unknown escape \\q"},
        {"set x \"\\u12\"", 1, "\\u needs four"},
        {"set x \"\\xZ1\"", 1, "\\x needs two"},
        {"set x", 1, "takes 2 argument"},
        {"call", 1, "needs a method name"},
        {"wait -5", 1, "the time must be"},
        {"wait 1.5", 1, "the time must be"},
        {"wait \"5\"", 1, "the time must be"},
        {"resize 0 10", 1, "the width must be"},
        {"resize 10 5000", 1, "the height must be"},
        {"wait-event statechanged", 1, "takes 2 to 3"},
        {"wait-event statechanged x", 1, "the state must be"},
        {"wait-event statechanged 3 -1", 1, "the time-out must be"},
        {"expect-fail", 1, "needs get, set or call"},
        {"expect-fail wait 10", 1, "expect-fail goes with"},
        {"destroy now", 1, "takes 0 argument"},
        {"screenshot", 1, "takes 1 argument"},
        {"cpu", 1, "takes 1 argument"},
        {"cpu -1", 1, "the time must be"},
        {"memory 5", 1, "takes 0 argument"},
        {"use", 1, "takes 1 argument"},
        {"use a b", 1, "takes 1 argument"},
        {"use \"\"", 1, "use needs an element's id"},
        {"unload now", 1, "takes 0 argument"},
        {"load x", 1, "takes 0 argument"},
        {"stalls 1", 1, "takes 0 argument"},
        {"repaint", 1, "takes 1 argument"},
        {"repaint 0", 1, "the count must be"},
        {"get a\n\nset b 1\nbogus\nget c", 4, "unknown command: bogus"},
    };
    for (const ErrorCase& c : cases) {
        ScriptParse parse = ParseScript(c.script);
        EXPECT_FALSE(parse.ok()) << c.script;
        // A refused script yields no commands at all, not even the good ones before the error, so
        // a caller cannot run half of it by mistake.
        EXPECT_TRUE(parse.commands.empty()) << c.script;
        EXPECT_EQ(parse.errorLine, c.line) << c.script;
        // Only a part of the message is compared, so its other wording can change without breaking
        // the test.
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << c.script << " -> " << parse.error;
    }
}

}  // namespace
