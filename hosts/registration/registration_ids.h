// The fixed identity values of the control's registration that the type
// library does not carry (the class and library ids come from vexo_typelib).
#pragma once

#include <cstddef>

namespace vexo {

// The control's COM application id; written by the application id script.
inline constexpr wchar_t kAppId[] = L"{667d138a-e4b2-440b-8181-da73751cb5f3}";

// The identifier browsers list the plug-in under: "@<vendor domain>/VexoInsert".
inline constexpr wchar_t kPluginId[] = L"@vexo.com/VexoInsert";
inline constexpr wchar_t kPluginMimeType[] = L"application/vexo-plugin";

inline constexpr int kVersionMajor = 5;
inline constexpr int kVersionMinor = 9;
inline constexpr int kVersionBuild = 133;

// Recompose on resize, can't link inside, inside-out, activate when
// visible, set client site first.
inline constexpr wchar_t kOleMiscStatus[] = L"131473";

// The longest module path the registration writes.
inline constexpr std::size_t kMaxModulePath = 520;

}  // namespace vexo
