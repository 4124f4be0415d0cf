// The start-up parameters a page writes into its element: name, type,
// default, and how the value reaches the controller (stored directly into a
// field, or through the property's setter). Both hosts apply them between
// InitInstance and CreatePlayer.
#pragma once

#include "hosts/script/script_data.h"

#include <cstddef>
#include <string>

namespace vexo {
class CVexoCtrlBase;
}

namespace vexo::script {

enum class Applied {
    Direct,        // stored into the controller's field, no setter side effects
    Setter,        // through the property's write operation
    ElementName,   // kept by the plug-in host as the element's script name
    ControlExtent, // the ActiveX control's persisted size
};

enum class ParameterHosts { Both, PluginOnly, ActiveXOnly };

using ApplyOperation = void (*)(CVexoCtrlBase& ctrl, const ScriptData& value);

struct StartupParameter {
    const char* name;
    Kind type;
    int defaultNumber;          // for integers
    Applied applied;
    ParameterHosts hosts;
    bool ignoreEmpty;           // an empty text is not applied
    ApplyOperation apply;       // null: not applied by the controller (see not_yet_connected.h)
};

constexpr std::size_t kStartupParameterCount = 16;
extern const StartupParameter kStartupParameters[kStartupParameterCount];

// Case-insensitive lookup; null for a name that is not a start-up parameter.
const StartupParameter* FindStartupParameter(const char* name);

// The value of `text` as the parameter's type: integers by leading decimal
// parse, strings decoded (DecodeScriptText).
ScriptData StartupValue(const StartupParameter& parameter, const char* text);

}  // namespace vexo::script
