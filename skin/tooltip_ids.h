// The string-table id of an element's tooltip, by element id (0 for an id
// without a tooltip). The owner turns the id into text (message 16423).
#pragma once

#include <string>

namespace vexo {

int TooltipStringIdOf(const std::wstring& id);

// The unmute buttons show this text followed directly by the mute text.
constexpr int kStringUnmuteTooltipPrefix = 10207;
constexpr int kStringMuteTooltip = 399;

}  // namespace vexo
