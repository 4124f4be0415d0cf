// The one script a page-event notification may be: the plug-in asks the
// browser to evaluate exactly this text (each \t is one tab), with the event
// type, the state and the element's script name filled in:
//   var evt = document.createEvent('Events');\t\t\t\t\t evt.initEvent('<type>', true, true);
//   \t\t\t\t\t evt.state = <state>;<name>.dispatchEvent(evt);
// (one line). The page host runs no script engine: it reads this text
// strictly and refuses everything else.
#pragma once

#include <string>
#include <string_view>

namespace vexo::pagehost {

struct EventScript {
    std::string type;    // e.g. "statechanged"
    int state = 0;
    std::string target;  // the global name the event is dispatched on
};

// True only for the exact text above: the type in single quotes without
// quotes or backslashes in it, the state as a decimal number as %d writes
// it, the target a script identifier, and nothing before or after.
bool ParseEventScript(std::string_view script, EventScript* out);

// The event type of a play-state change.
constexpr std::string_view kStateChangedEvent = "statechanged";

// The state of a play-state event dispatched on `elementName`; false for
// any other script, another type, or another (or an empty) name.
bool RecogniseStateChange(std::string_view script, std::string_view elementName, int* state);

}  // namespace vexo::pagehost
