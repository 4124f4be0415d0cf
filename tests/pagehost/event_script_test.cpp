// The page-event script: the one text the page host accepts from the
// plug-in as a page event, and the near misses it refuses.
#include "tools/pagehost/event_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace vexo::pagehost;

namespace {

// The script exactly as the plug-in formats it.
std::string EventText(const char* type, const char* state, const char* name) {
    // The state comes in as text and not as a number, so that the refusal test can also write
    // states such as "03", "+3" or "1+2".
    char text[512];
    std::snprintf(text, sizeof text,
                  "var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('%s', true, true);"
                  "\t\t\t\t\t evt.state = %s;%s.dispatchEvent(evt);",
                  type, state, name);
    return text;
}

TEST(EventScript, ReadsTheExactFormat) {
    // The states include both ends of the int range. The lowest is written as -2147483647 - 1
    // because 2147483648 does not fit an int before the minus is applied.
    struct Case {
        const char* type;
        const char* state;
        const char* name;
        int expected;
    } cases[] = {
        {"statechanged", "3", "player", 3},
        {"statechanged", "0", "p", 0},
        {"statechanged", "-1", "_p$1", -1},
        {"statechanged", "2147483647", "Player", 2147483647},
        {"statechanged", "-2147483648", "x", -2147483647 - 1},
    };
    // Each script goes through both functions: ParseEventScript takes it apart, and
    // RecogniseStateChange also checks the type and the element's name before it gives the state.
    for (const auto& c : cases) {
        EventScript event;
        ASSERT_TRUE(ParseEventScript(EventText(c.type, c.state, c.name), &event)) << c.state << " " << c.name;
        EXPECT_EQ(event.type, c.type);
        EXPECT_EQ(event.state, c.expected);
        EXPECT_EQ(event.target, c.name);
        int state = 99;
        EXPECT_TRUE(RecogniseStateChange(EventText(c.type, c.state, c.name), c.name, &state));
        EXPECT_EQ(state, c.expected);
    }
    // Another type is still an event script, just not a play-state one.
    EventScript other;
    // The difference between the two functions: this script parses, while the same type is refused
    // by RecogniseStateChange in the test below.
    ASSERT_TRUE(ParseEventScript(EventText("resized", "1", "player"), &other));
    EXPECT_EQ(other.type, "resized");
}

struct Refused {
    const char* what;
    std::string script;
    const char* element;  // the element's name the page host has
};

TEST(EventScript, RefusesEverythingElse) {
    const std::string good = EventText("statechanged", "3", "player");
    std::string spaces = good;
    // Swaps the first run of five tabs for five spaces. The length stays the same, so only the
    // kind of white space can cause the refusal.
    spaces.replace(spaces.find('\t'), 5, "     ");
    // Many cases change one thing in the good script, so a failure points at a single rule. For
    // the empty name, "a.b" and "1p" the element has the same name, which leaves the form of the
    // name as the reason. "03", "+3" and "-0" show that a number has one accepted spelling, and
    // 2147483648 is one above the highest int.
    const Refused cases[] = {
        {"another type", EventText("resized", "3", "player"), "player"},
        {"type in another case", EventText("StateChanged", "3", "player"), "player"},
        {"another element", EventText("statechanged", "3", "other"), "player"},
        {"element in another case", EventText("statechanged", "3", "Player"), "player"},
        {"a page element without a name", EventText("statechanged", "3", ""), ""},
        {"no name", EventText("statechanged", "3", ""), "player"},
        {"name of the right start", EventText("statechanged", "3", "player2"), "player"},
        {"code appended", good + "alert(1);", "player"},
        {"a space appended", good + " ", "player"},
        {"code in front", "x=1;" + good, "player"},
        {"the dispatch cut off", good.substr(0, good.size() - 1), "player"},
        {"no state", EventText("statechanged", "", "player"), "player"},
        {"state with a plus", EventText("statechanged", "+3", "player"), "player"},
        {"state with a leading zero", EventText("statechanged", "03", "player"), "player"},
        {"minus zero", EventText("statechanged", "-0", "player"), "player"},
        {"state out of range", EventText("statechanged", "2147483648", "player"), "player"},
        {"state that is no number", EventText("statechanged", "x", "player"), "player"},
        {"state as an expression", EventText("statechanged", "1+2", "player"), "player"},
        {"no type", EventText("", "3", "player"), "player"},
        {"type with an escape", EventText("state\\'changed", "3", "player"), "player"},
        {"name that is an expression", EventText("statechanged", "3", "a.b"), "a.b"},
        {"name that starts with a digit", EventText("statechanged", "3", "1p"), "1p"},
        {"spaces for tabs", spaces, "player"},
        {"empty", "", "player"},
        {"another script", "alert('statechanged');", "player"},
    };
    for (const Refused& c : cases) {
        int state = 99;
        EXPECT_FALSE(RecogniseStateChange(c.script, c.element, &state)) << c.what;
        // A refusal must leave the caller's state alone, so the 99 set before the call has to be
        // still there.
        EXPECT_EQ(state, 99) << c.what;
    }
}

}  // namespace
