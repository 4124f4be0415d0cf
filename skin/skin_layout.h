// The layout rule: where an element lies in its parent, from the position,
// size and alignment its skin element gives.
#pragma once

#include "skin/skin_rect.h"

#include <cstdint>
#include <string>

namespace vexo {

// Alignment bits ("horizontal" and "vertical" attributes).
constexpr uint32_t kAlignRight = 0x1;
constexpr uint32_t kAlignBottom = 0x2;
constexpr uint32_t kAlignHCenter = 0x4;
constexpr uint32_t kAlignVCenter = 0x8;
constexpr uint32_t kAlignHStretch = 0x10;
constexpr uint32_t kAlignVStretch = 0x20;
constexpr uint32_t kAlignHTiled = 0x40;
constexpr uint32_t kAlignVTiled = 0x80;
constexpr uint32_t kAlignHCenterStretch = kAlignHCenter | kAlignHStretch;

// The bits of a "horizontal" / "vertical" word (case does not matter);
// 0 (left, top) for anything else.
uint32_t HorizontalAlignmentOf(const std::wstring& word);
uint32_t VerticalAlignmentOf(const std::wstring& word);

// What the skin says about an element's place. Positions and sizes strictly
// between -1 and 1 are fractions of the parent (a size of exactly 1 too),
// others are pixels; negative pixel sizes are margins.
struct SkinLayoutSpec {
    uint32_t alignment = 0;
    float x = 0;
    float y = 0;
    float width = 1.0f;
    float height = 1.0f;
};

SkinRect ComputeLayout(const SkinLayoutSpec& layoutRule, int parentWidth, int parentHeight);

}  // namespace vexo
