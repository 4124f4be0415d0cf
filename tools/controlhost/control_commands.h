// The control host's command language, in the page host's style (one
// command a line, "#" starts a comment, the same values and escapes):
//   get <name>                       read a property (DISPATCH_PROPERTYGET)
//   set <name> <value>               write one (DISPATCH_PROPERTYPUT)
//   call <name> [<value>...]         call a method (DISPATCH_METHOD)
//   dispid <n> get|put|call [...]    the same by DISPID, without a name lookup
//   expect <name> <value>            read a property; the run fails unless it matches
//   expect-fail get|set|call|dispid ...   the run fails unless that access fails
//   wait-event StateChanged <n> [<ms>]    until the control fires that state
//   wait <ms>                        let the page run that long
//   screenshot <file.png>            the page window's client area
//   destroy                          close and release the control
#pragma once

#include "tools/pagehost/script_value.h"

#include <oaidl.h>

#include <string>
#include <string_view>
#include <vector>

namespace vexo::controlhost {

enum class ControlCommandKind { kGet, kPut, kCall, kExpect, kWaitEvent, kWait, kScreenshot, kDestroy };

struct ControlCommand {
    ControlCommandKind kind = ControlCommandKind::kGet;
    int line = 0;           // in the script file or the page, counted from 1
    bool mustFail = false;  // written as expect-fail (get, put and call only)
    bool byDispid = false;  // written as "dispid <n> ...": `dispid` names the member
    DISPID dispid = 0;
    std::string name;       // member or event name; the file of a screenshot
    std::vector<pagehost::ScriptValue> values;  // put: the value; call: the arguments; expect: the wanted value
    int state = 0;          // wait-event
    int milliseconds = 0;   // wait, and wait-event's time-out
};

struct ControlScriptParse {
    std::vector<ControlCommand> commands;
    std::string error;  // empty when the whole text was understood
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// `firstLine` is the number the text's first line gets (a script block
// starts somewhere inside its page).
ControlScriptParse ParseControlScript(std::string_view text, int firstLine = 1);

// The command as a script line writes it (names as written; a put by
// name is "set").
std::string ControlCommandText(const ControlCommand& command);

}  // namespace vexo::controlhost
