// The page host's command language, one command a line ("#" starts a
// comment):
//   get <name>                     read a property of the plug-in's object
//   set <name> <value>             write one
//   call <name> [<value>...]       call a method
//   expect <name> <value>          read a property; the run fails unless it matches
//   expect-fail get|set|call ...   the run fails unless that operation fails
//   wait-event <type> <state> [<timeout-ms>]   until the page receives that event
//   wait <ms>                      let the page run that long
//   screenshot <file.png>          the page window's client area
//   resize <width> <height>        give the element a new size
//   remove-window                  take the plug-in's window away
//   destroy                        take the window away and destroy the instance
//   cpu <ms>                       let the page run that long; print the CPU time the process used
//   memory                         print the process's private bytes
//   use <id>                       the element the commands after it address (default: the first)
//   unload                         destroy every instance, NP_Shutdown, free the library
//   load                           load and start the library again, the page's elements made anew
//   stalls                         print the longest stall of the page's thread since the last `stalls`
//   clock                          print the performance counter in milliseconds (other modules' time base)
//   repaint <n>                    time n full repaints of the element's window against n pictures drawn into it
// Values: undefined, null, true, false, 42, -1.5, "text" or 'text' with
// \" \' \\ \n \r \t \xHH \uXXXX escapes.
#pragma once

#include "tools/pagehost/script_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace vexo::pagehost {

// How long wait-event waits when the script names no time.
constexpr int kDefaultEventTimeoutMs = 10000;

enum class CommandKind { kGet, kSet, kCall, kExpect, kWaitEvent, kWait, kScreenshot, kResize, kRemoveWindow, kDestroy,
                         kCpu, kMemory, kUse, kUnload, kLoad, kStalls, kClock,
                         kRepaint };

struct Command {
    CommandKind kind = CommandKind::kGet;
    int line = 0;              // in the script file or the page, counted from 1
    bool mustFail = false;     // written as expect-fail (get, set and call only)
    std::string name;          // property, method or event type; the file of a screenshot; the element of use
    std::vector<ScriptValue> values;  // set: the value; call: the arguments; expect: the wanted value
    int state = 0;             // wait-event
    int milliseconds = 0;      // wait, cpu, and wait-event's time-out
    int count = 0;             // repaint
    int width = 0;             // resize
    int height = 0;
};

struct ScriptParse {
    std::vector<Command> commands;
    std::string error;  // empty when the whole text was understood
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

// `firstLine` is the number the text's first line gets (a script block
// starts somewhere inside its page).
ScriptParse ParseScript(std::string_view text, int firstLine = 1);

// The command as a script line would write it (for the page host's output).
std::string CommandText(const Command& command);

}  // namespace vexo::pagehost
