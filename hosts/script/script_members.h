// The members of the page's script interface, in the type library's order:
// one row per identifier with the dispatch name, the plug-in's lower-case
// name, property access and kind, method argument and result, and the
// controller operations the row forwards to. Both bindings read this table,
// so a member is added here and nowhere else.
#pragma once

#include "hosts/script/script_data.h"

#include <cstddef>
#include <string>

namespace vexo {
class CVexoCtrlBase;
}

namespace vexo::script {

// How a method's first argument converts.
enum class Argument {
    None,           // no argument is read
    Integer,        // integer conversion (missing: 0)
    StrictInteger,  // only a 32-bit integer value is accepted
    String,         // must be a string value
};

using GetOperation = int (*)(CVexoCtrlBase& ctrl, ScriptData* out);
using PutOperation = int (*)(CVexoCtrlBase& ctrl, const ScriptData& value);
using CallOperation = int (*)(CVexoCtrlBase& ctrl, const ScriptData& argument, ScriptData* result);

struct ScriptMember {
    int dispid;
    const char* comName;     // as the type library spells it
    const char* pluginName;  // lower case, as the plug-in answers it
    Kind property;           // None: the plug-in has no property of this name
    bool readable;
    bool writable;
    bool method;             // the plug-in has a method of this name
    Argument argument;
    Kind result;             // the method's result
    GetOperation get;        // null: not readable, or not connected yet
    PutOperation put;
    CallOperation call;
};

constexpr std::size_t kScriptMemberCount = 38;
extern const ScriptMember kScriptMembers[kScriptMemberCount];

// The row whose plug-in name is `lowerName` (already lower-cased), or null.
const ScriptMember* FindPluginMember(const std::string& lowerName);
// The row of a dispatch identifier, or null.
const ScriptMember* FindMemberById(int dispid);

// Lower-cases in place as the plug-in compares names (ANSI lower-casing).
std::string LowerAnsi(std::string name);

}  // namespace vexo::script
