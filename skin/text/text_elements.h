// The text, link text, picture and combobox elements, made available to the
// skin factory under their tags.
#pragma once

namespace vexo {

constexpr wchar_t kTagText[] = L"text";
constexpr wchar_t kTagLinkText[] = L"linktext";
constexpr wchar_t kTagPic[] = L"pic";
constexpr wchar_t kTagCombox[] = L"combox";

// Registers "text", "linktext", "pic" and "combox"; before the first skin load.
void RegisterTextElements();

}  // namespace vexo
