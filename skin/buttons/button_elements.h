// The button elements, made available to the skin factory under their tags.
#pragma once

namespace vexo {

constexpr wchar_t kTagButton[] = L"btn";
constexpr wchar_t kTagTextButton[] = L"text_btn";
constexpr wchar_t kTagTextExButton[] = L"textex_btn";
constexpr wchar_t kTagStepButton[] = L"step_btn";
constexpr wchar_t kTagCheckButton[] = L"check_btn";

// Registers "btn", "text_btn", "textex_btn", "step_btn" and "check_btn";
// before the first skin load.
void RegisterButtonElements();

}  // namespace vexo
