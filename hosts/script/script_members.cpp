/*
 * Maps the names and ids a page can use to operations of the controller. The table holds one row
 * per member, with its access, its argument and result kinds, and up to three function pointers in
 * the order get, put, call. Small adapters give the controller's differently typed methods the few
 * uniform signatures these pointers need, passing values through ScriptData. A binding finds a row
 * by id or by lower-case name and can then call through it without knowing the controller method
 * behind it.
 */
#include "hosts/script/script_members.h"

#include "controller/vexo_ctrl_base.h"

#include <windows.h>

namespace vexo::script {

namespace {

// Adapters from the controller's typed operations to the table's shapes.
template <int (CVexoCtrlBase::*Getter)(int*)>
int GetInt(CVexoCtrlBase& ctrl, ScriptData* out) { return (ctrl.*Getter)(&out->number); }
// The controller method is a template argument, so each use in the table yields its own plain
// function, and no method pointer has to be stored in the row. This one passes on the number
// alone; a text in the same ScriptData is ignored.
template <int (CVexoCtrlBase::*Setter)(int)>
int PutInt(CVexoCtrlBase& ctrl, const ScriptData& value) { return (ctrl.*Setter)(value.number); }
// The text counterpart of GetInt: the controller writes straight into the caller's ScriptData and
// its result code is handed back unchanged. The number field is left as it was.
template <int (CVexoCtrlBase::*Getter)(std::wstring*)>
int GetText(CVexoCtrlBase& ctrl, ScriptData* out) { return (ctrl.*Getter)(&out->text); }
// The text is passed by reference to the caller's ScriptData, so that object has to last until the
// setter returns.
template <int (CVexoCtrlBase::*Setter)(const std::wstring&)>
int PutText(CVexoCtrlBase& ctrl, const ScriptData& value) { return (ctrl.*Setter)(value.text); }
// Takes the same kind of controller method as GetInt but has the signature of a call, for getters
// the page invokes as methods. The get_Rate row, for example, has no getter and puts this adapter
// in the call column, with Integer as its result kind.
template <int (CVexoCtrlBase::*Getter)(int*)>
int CallForInt(CVexoCtrlBase& ctrl, const ScriptData&, ScriptData* result) { return (ctrl.*Getter)(&result->number); }
// For methods with a number to pass and nothing to give back, such as set_AudioStream. The result
// parameter is unnamed because it is not written; the return code still comes from the controller.
template <int (CVexoCtrlBase::*Operation)(int)>
int CallWithInt(CVexoCtrlBase& ctrl, const ScriptData& argument, ScriptData*) { return (ctrl.*Operation)(argument.number); }
// The same for a text argument, used by StartNextDown. A method that also returns a text needs its
// own adapter, as CallFunction has below.
template <int (CVexoCtrlBase::*Operation)(const std::wstring&)>
int CallWithText(CVexoCtrlBase& ctrl, const ScriptData& argument, ScriptData*) { return (ctrl.*Operation)(argument.text); }

// Reports success whatever Play did, since no result is taken from it.
int CallPlay(CVexoCtrlBase& ctrl, const ScriptData&, ScriptData*) { ctrl.Play(); return kOk; }
// Reports success in the same way as CallPlay.
int CallPause(CVexoCtrlBase& ctrl, const ScriptData&, ScriptData*) { ctrl.Pause(); return kOk; }
// Unlike Play and Pause, Stop has a result of its own, and a failure there reaches the caller.
int CallStop(CVexoCtrlBase& ctrl, const ScriptData&, ScriptData*) { return ctrl.Stop(); }
// The controller method returns its text directly instead of a result code, so the text is stored
// in the result and kOk is returned. The result pointer is written without a test and must not be
// null.
int CallFunction(CVexoCtrlBase& ctrl, const ScriptData& argument, ScriptData* result) {
    result->text = ctrl.CallFunction(argument.text);
    return kOk;
}
// The page may ask for a picture adjustment or the clip size; the plug-in
// accepts both (the argument has been converted) and changes nothing.
int CallAccepted(CVexoCtrlBase&, const ScriptData&, ScriptData*) { return kOk; }

// Short names that keep the table rows readable. A row uses them twice: first for the kind of the
// property, later for the kind a call returns. CallFunction has N in the first place and S in the
// second, because it is no property but gives back a text.
constexpr Kind I = Kind::Integer;
constexpr Kind S = Kind::String;
constexpr Kind N = Kind::None;

}  // namespace

// Rows with a null operation where their access asks for one are the
// members listed in not_yet_connected.cpp.
const ScriptMember kScriptMembers[kScriptMemberCount] = {
    {1, "URL", "url", S, true, true, false, Argument::None, N,
     GetText<&CVexoCtrlBase::get_URL>, PutText<&CVexoCtrlBase::put_URL>, nullptr},
    {2, "Autoplay", "autoplay", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Autoplay>, PutInt<&CVexoCtrlBase::put_Autoplay>, nullptr},
    {3, "Mute", "mute", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Mute>, PutInt<&CVexoCtrlBase::put_Mute>, nullptr},
    {4, "Showcontrol", "showcontrol", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Showcontrol>, PutInt<&CVexoCtrlBase::put_Showcontrol>, nullptr},
    {5, "Full", "full", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Full>, PutInt<&CVexoCtrlBase::put_Full>, nullptr},
    {6, "Volume", "volume", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Volume>, PutInt<&CVexoCtrlBase::put_Volume>, nullptr},
    {7, "Duration", "duration", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Duration>, nullptr, nullptr},
    {8, "Downrate", "downrate", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Downrate>, nullptr, nullptr},
    {9, "Canseek", "canseek", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Canseek>, nullptr, nullptr},
    {10, "Currentpos", "currentpos", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_Currentpos>, PutInt<&CVexoCtrlBase::put_Currentpos>, nullptr},
    {11, "NumLoop", "numloop", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_NumLoop>, PutInt<&CVexoCtrlBase::put_NumLoop>, nullptr},
    {12, "Play", "play", N, false, false, true, Argument::None, N, nullptr, nullptr, CallPlay},
    {13, "Pause", "pause", N, false, false, true, Argument::None, N, nullptr, nullptr, CallPause},
    {14, "Stop", "stop", N, false, false, true, Argument::None, N, nullptr, nullptr, CallStop},
    {15, "Version", "version", S, true, false, false, Argument::None, N,
     GetText<&CVexoCtrlBase::get_Version>, nullptr, nullptr},
    {16, "PlayState", "playstate", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_PlayState>, nullptr, nullptr},
    {17, "hWnd", "hwnd", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_hWnd>, nullptr, nullptr},
    {18, "MainInfo", "maininfo", S, true, false, false, Argument::None, N,
     GetText<&CVexoCtrlBase::get_MainInfo>, nullptr, nullptr},
    {19, "ViewFrame", "viewframe", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_ViewFrame>, PutInt<&CVexoCtrlBase::put_ViewFrame>, nullptr},
    {20, "get_Rate", "get_rate", N, false, false, true, Argument::None, I,
     nullptr, nullptr, CallForInt<&CVexoCtrlBase::get_Rate>},
    {21, "SoundTrack", "soundtrack", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_SoundTrack>, PutInt<&CVexoCtrlBase::put_SoundTrack>, nullptr},
    {22, "AdjustVideo", "adjustvideo", N, false, false, true, Argument::Integer, N, nullptr, nullptr, CallAccepted},
    {23, "GetClipSize", "getclipsize", N, false, false, true, Argument::None, N, nullptr, nullptr, CallAccepted},
    {24, "DownPercent", "downpercent", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_DownPercent>, nullptr, nullptr},
    {25, "BufferPercent", "bufferpercent", I, true, false, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_BufferPercent>, nullptr, nullptr},
    {26, "get_CurTaskProcess", "get_curtaskprocess", N, false, false, true, Argument::None, I,
     nullptr, nullptr, CallForInt<&CVexoCtrlBase::get_CurTaskProcess>},
    {27, "ParentWnd", "parentwnd", I, true, true, false, Argument::None, N,
     GetInt<&CVexoCtrlBase::get_ParentWnd>, PutInt<&CVexoCtrlBase::put_ParentWnd>, nullptr},
    {28, "CallFunction", "callfunction", N, false, false, true, Argument::String, S, nullptr, nullptr, CallFunction},
    {29, "NextWebPage", "nextwebpage", S, true, true, false, Argument::None, N,
     GetText<&CVexoCtrlBase::get_NextWebPage>, PutText<&CVexoCtrlBase::put_NextWebPage>, nullptr},
    {30, "StartNextDown", "startnextdown", N, false, false, true, Argument::String, N,
     nullptr, nullptr, CallWithText<&CVexoCtrlBase::StartNextDown>},
    {31, "VexoAdUrl", "vexoadurl", S, true, true, false, Argument::None, N,
     GetText<&CVexoCtrlBase::get_VexoAdUrl>, PutText<&CVexoCtrlBase::put_VexoAdUrl>, nullptr},
    {32, "VexoTextAdUrl", "vexotextadurl", S, false, true, true, Argument::String, N, nullptr, nullptr, nullptr},
    {33, "EnableTextAd", "enabletextad", I, false, true, true, Argument::StrictInteger, N, nullptr, nullptr, nullptr},
    {34, "get_AudioStreamNum", "get_audiostreamnum", N, false, false, true, Argument::None, I,
     nullptr, nullptr, CallForInt<&CVexoCtrlBase::get_AudioStreamNum>},
    {35, "set_AudioStream", "set_audiostream", N, false, false, true, Argument::Integer, N,
     nullptr, nullptr, CallWithInt<&CVexoCtrlBase::set_AudioStream>},
    {36, "set_VxmPlus_TagID", "set_vxmplus_tagid", N, false, false, true, Argument::Integer, N, nullptr, nullptr, nullptr},
    {37, "VxmReadMovieList", "vxmreadmovielist", N, false, false, true, Argument::None, S, nullptr, nullptr, nullptr},
    {38, "VxmReadTag", "vxmreadtag", N, false, false, true, Argument::String, S, nullptr, nullptr, nullptr},
};

// Expects a name already in lower case, as LowerAnsi makes it, because the comparison is exact:
// play finds row 12, while Play finds nothing. The pointer leads into the static table, so it
// stays valid and is not to be freed. An unknown name gives null.
const ScriptMember* FindPluginMember(const std::string& lowerName) {
    for (const ScriptMember& member : kScriptMembers)
        if (lowerName == member.pluginName) return &member;
    // A row that has no operation is still found above, so null here means that the name is not in
    // the table at all.
    return nullptr;
}

// Searches by the id stored in the row, not by position, so rows may be reordered without changing
// which member an id selects. The result is null for an id that is not in the table, and otherwise
// points into the static table, as in FindPluginMember.
const ScriptMember* FindMemberById(int dispid) {
    for (const ScriptMember& member : kScriptMembers)
        if (member.dispid == dispid) return &member;
    return nullptr;
}

// Prepares a name for FindPluginMember. The parameter is taken by value, so the conversion works
// in place on a copy and the caller's string is unchanged: VexoAdUrl becomes vexoadurl.
std::string LowerAnsi(std::string name) {
    // The length is passed explicitly, so the whole string is converted even if it holds a null
    // character. An empty name skips the call, as there is nothing to convert.
    if (!name.empty()) ::CharLowerBuffA(&name[0], static_cast<DWORD>(name.size()));
    return name;
}

}  // namespace vexo::script
