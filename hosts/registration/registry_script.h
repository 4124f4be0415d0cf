// Registry scripts: the text form of a registration footprint (keys with
// default values, named string values, the ForceRemove / NoRemove flags,
// braces for nesting) parsed into a tree, with %NAME% placeholders filled
// from the caller's values while the text is read.
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove '%CLSID%' = s 'VexoCtrl Class'
//           {
//               InprocServer32 = s '%MODULE%'
//               {
//                   val ThreadingModel = s 'Apartment'
//               }
//           }
//       }
//   }
//
// A placeholder's value becomes part of the one name or string it stands in
// and is never read as script text: a module path holding quotes, braces or
// percent signs cannot change the tree. Text in single quotes may hold any
// character; '' stands for one quote and %% for one percent sign.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vexo {

enum class KeyFlag {
    None,
    ForceRemove,  // deleted with its whole subtree and recreated at registration
    NoRemove,     // survives unregistration (its named children are still removed)
};

struct ScriptValue {
    std::wstring name;
    std::wstring text;  // always a string value
};

struct ScriptKey {
    std::wstring name;  // one key name, never a path
    KeyFlag flag = KeyFlag::None;
    std::optional<std::wstring> defaultValue;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> keys;
};

struct ScriptRoot {
    HKEY root;  // one of the predefined keys
    std::vector<ScriptKey> keys;
};

struct RegistryScript {
    std::vector<ScriptRoot> roots;
};

struct Placeholder {
    std::wstring name;  // without the percent signs, e.g. L"MODULE"
    std::wstring value;
};

struct ScriptParseResult {
    bool ok = false;
    RegistryScript script;
    std::wstring error;  // what was wrong and where, when !ok
};

// Reads the whole script before anything is written: a script with an error
// anywhere (an unknown placeholder or root, an unbalanced brace, a value type
// other than s) yields no tree at all.
ScriptParseResult ParseRegistryScript(const std::wstring& text, const std::vector<Placeholder>& placeholders);

}  // namespace vexo
