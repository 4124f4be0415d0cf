/*
 * Holds the table of start-up parameters and turns a parameter's text into a typed value. A host
 * looks a name up, converts the text according to the row found, and passes the result to the
 * row's apply function, which forwards it to the controller. The conversion fills either the
 * number or the text, and each apply function reads the one that matches its row's type, so the
 * two must be changed together.
 */
#include "hosts/script/startup_parameters.h"

#include "controller/vexo_ctrl_base.h"
#include "hosts/script/script_text_decoder.h"
#include "hosts/script/value_conversions.h"

#include <cstring>
#include <windows.h>

namespace vexo::script {

namespace {

// These adapters give controller methods of different names the one signature that the table's
// function pointer needs.
void SetAutoplay(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetAutoplay(v.number); }
void SetNumLoop(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetNumLoop(v.number); }
void SetMute(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetStartupMute(v.number); }
void SetVolume(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetStartupVolume(v.number); }
void SetSkipBegin(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetSkipBegin(v.number); }
void SetSkipEnd(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetSkipEnd(v.number); }
void SetSoundTrack(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetStartupSoundTrack(v.number); }
void SetShowcontrol(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.SetStartupShowcontrol(v.number); }
void PutUrl(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.put_URL(v.text); }
void PutNextWebPage(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.put_NextWebPage(v.text); }
void PutVexoAdUrl(CVexoCtrlBase& ctrl, const ScriptData& v) { ctrl.put_VexoAdUrl(v.text); }

// Short names that keep the table rows below narrow.
constexpr Kind I = Kind::Integer;
constexpr Kind S = Kind::String;
constexpr ParameterHosts Both = ParameterHosts::Both;

}  // namespace

// Columns follow the field order of StartupParameter. The row count must equal
// kStartupParameterCount: an extra row does not compile, but a missing one leaves a zeroed entry
// with a null name that the lookup would still visit. Rows with a null apply function must be
// tested for before calling.
const StartupParameter kStartupParameters[kStartupParameterCount] = {
    {"URL", S, 0, Applied::Setter, Both, true, PutUrl},
    {"Autoplay", I, 1, Applied::Direct, Both, false, SetAutoplay},
    {"Mute", I, 0, Applied::Direct, Both, false, SetMute},
    {"Showcontrol", I, 1, Applied::Direct, Both, false, SetShowcontrol},
    {"Volume", I, 100, Applied::Direct, Both, false, SetVolume},
    {"NumLoop", I, 0, Applied::Direct, Both, false, SetNumLoop},
    {"SoundTrack", I, 0, Applied::Direct, Both, false, SetSoundTrack},
    {"SkipBegin", I, 0, Applied::Direct, Both, false, SetSkipBegin},
    {"SkipEnd", I, 0, Applied::Direct, Both, false, SetSkipEnd},
    {"EnableTextAd", I, 1, Applied::Direct, Both, false, nullptr},
    {"NextWebPage", S, 0, Applied::Setter, Both, false, PutNextWebPage},
    {"VexoAdUrl", S, 0, Applied::Setter, Both, false, PutVexoAdUrl},
    {"VexoTextAdUrl", S, 0, Applied::Setter, Both, false, nullptr},
    {"id", S, 0, Applied::ElementName, ParameterHosts::PluginOnly, false, nullptr},
    {"_cx", I, 5080, Applied::ControlExtent, ParameterHosts::ActiveXOnly, false, nullptr},
    {"_cy", I, 5080, Applied::ControlExtent, ParameterHosts::ActiveXOnly, false, nullptr},
};

// Returns a pointer into the static table, so it stays valid and is not freed; "autoplay" finds
// the "Autoplay" row.
const StartupParameter* FindStartupParameter(const char* name) {
    if (!name) return nullptr;
    for (const StartupParameter& parameter : kStartupParameters)
        if (::lstrcmpiA(parameter.name, name) == 0) return &parameter;
    return nullptr;
}

// Neither defaultNumber nor ignoreEmpty is consulted here, so they are left to the caller. Null
// text counts as empty and gives 0 or an empty string; "80abc" for Volume gives 80.
ScriptData StartupValue(const StartupParameter& parameter, const char* text) {
    ScriptData value;
    const std::size_t length = text ? std::strlen(text) : 0;
    if (parameter.type == Kind::Integer)
        value.number = ParseLeadingInteger(text, length);
    else
        value.text = DecodeScriptText(text, length);
    return value;
}

}  // namespace vexo::script
