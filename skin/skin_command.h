// Names of the string commands of ISkin::DoCommand (compared exactly). What
// each one does belongs to the element classes that accept it.
#pragma once

namespace vexo {

// Buttons
constexpr wchar_t kCmdSetChoose[] = L"SetChoose";
// Each source file that includes this header gets its own copy of these arrays, so a command must
// be matched by its characters and not by its address.
constexpr wchar_t kCmdSetImage[] = L"SetImage";
constexpr wchar_t kCmdSetBkColor[] = L"SetBkColor";
// All lower case, unlike its neighbours here: L"Text" would not match.
constexpr wchar_t kCmdText[] = L"text";
constexpr wchar_t kCmdGetTxtWidth[] = L"GetTxtWidth";
constexpr wchar_t kCmdSetFontColor[] = L"SetFontColor";
constexpr wchar_t kCmdSetLocalUnderLine[] = L"SetLocalUnderLine";
constexpr wchar_t kCmdSendMsg[] = L"SendMsg";
constexpr wchar_t kCmdReNormal[] = L"ReNormal";
// Also the first five letters of "checkNumber", so a compare of the beginning alone would take one
// command for the other.
constexpr wchar_t kCmdCheck[] = L"check";
constexpr wchar_t kCmdGetCheck[] = L"getcheck";
constexpr wchar_t kCmdHalfCheck[] = L"halfcheck";
constexpr wchar_t kCmdDisable[] = L"disable";
constexpr wchar_t kCmdChildNumber[] = L"childnumber";
// Capital N here, none in "childnumber".
constexpr wchar_t kCmdCheckNumber[] = L"checkNumber";

// Texts
constexpr wchar_t kCmdSetState[] = L"SetState";
constexpr wchar_t kCmdSetBigFont[] = L"SetBigFont";
constexpr wchar_t kCmdSetColor[] = L"SetColor";
constexpr wchar_t kCmdSetTitleAndURL[] = L"SetTitleAndURL";

// Sliders and the seek bar
constexpr wchar_t kCmdClearPos[] = L"ClearPos";
constexpr wchar_t kCmdSetPos[] = L"SetPos";
constexpr wchar_t kCmdGetPos[] = L"GetPos";
constexpr wchar_t kCmdCanSeek[] = L"CanSeek";
constexpr wchar_t kCmdShowSkip[] = L"ShowSkip";
constexpr wchar_t kCmdSetSkip[] = L"SetSkip";
constexpr wchar_t kCmdClearLoadInfo[] = L"ClearLoadInfo";
// The string ends in _S where the constant says Start, and the next one in _E for End, so a search
// for one spelling misses the other.
constexpr wchar_t kCmdSetSectionPointStart[] = L"SetSectionPoint_S";
constexpr wchar_t kCmdSetSectionPointEnd[] = L"SetSectionPoint_E";
constexpr wchar_t kCmdSectionPlayStop[] = L"SectionPlay_Stop";
constexpr wchar_t kCmdSetBig[] = L"SetBig";
constexpr wchar_t kCmdGetSkipBlockWidth[] = L"GetSkipBlockWidth";

// Volume and the volume group
constexpr wchar_t kCmdGetImg[] = L"GetImg";
constexpr wchar_t kCmdSetMute[] = L"SetMute";
constexpr wchar_t kCmdSetAlpha[] = L"SetAlpha";
// Not the same command as "SetImage" of the buttons.
constexpr wchar_t kCmdSetImg[] = L"SetImg";
// From here to the end of the group the strings are lower case.
constexpr wchar_t kCmdDirty[] = L"dirty";
constexpr wchar_t kCmdNormal[] = L"normal";
constexpr wchar_t kCmdGetTip[] = L"gettip";

}  // namespace vexo
