/*
 * Turns alignment words into bits, and a layout rule plus the parent's size into a pixel
 * rectangle. ComputeLayout scales fractions to pixels first, then finds both sizes and only then
 * the position, since centred, right and bottom alignment need the finished size. Each axis is
 * worked out on its own, and results are cut to whole pixels towards zero.
 */
#include "skin/skin_layout.h"

#include <cmath>
#include <cwchar>

namespace vexo {

namespace {

bool IsFractionPosition(float v) { return v > -1 && v < 1; }
bool IsFractionSize(float v) { return v > -1 && v <= 1; }

// The size along one axis.
float Extent(bool stretched, float size, float position, float sizePixels, float parent) {
    // Stretched, a fraction sets the far edge and a pixel size is the margin behind it: at
    // position 10 in a parent of 800, size 0.5 gives 400 - 10 = 390 and size 100 gives 800 - 100 -
    // 10 = 690.
    if (stretched) return IsFractionSize(size) ? sizePixels - position : parent - sizePixels - position;
    // A negative size leaves that much free at the far edge: position 10 and size -20 in 800 give
    // 770, ending at 780.
    return size >= 0 ? sizePixels : (parent - position) + sizePixels;
}

}  // namespace

uint32_t HorizontalAlignmentOf(const std::wstring& word) {
    const wchar_t* w = word.c_str();
    if (_wcsicmp(w, L"center") == 0) return kAlignHCenter;
    if (_wcsicmp(w, L"center-stretch") == 0) return kAlignHCenterStretch;
    if (_wcsicmp(w, L"right") == 0) return kAlignRight;
    if (_wcsicmp(w, L"stretch") == 0) return kAlignHStretch;
    if (_wcsicmp(w, L"tiled") == 0) return kAlignHTiled;
    return 0;
}

uint32_t VerticalAlignmentOf(const std::wstring& word) {
    const wchar_t* w = word.c_str();
    if (_wcsicmp(w, L"center") == 0) return kAlignVCenter;
    if (_wcsicmp(w, L"bottom") == 0) return kAlignBottom;
    if (_wcsicmp(w, L"stretch") == 0) return kAlignVStretch;
    if (_wcsicmp(w, L"tiled") == 0) return kAlignVTiled;
    return 0;
}

SkinRect ComputeLayout(const SkinLayoutSpec& layoutRule, int parentWidth, int parentHeight) {
    const float W = static_cast<float>(parentWidth);
    const float H = static_cast<float>(parentHeight);
    const uint32_t a = layoutRule.alignment;

    const float px = IsFractionPosition(layoutRule.x) ? layoutRule.x * W : layoutRule.x;
    const float py = IsFractionPosition(layoutRule.y) ? layoutRule.y * H : layoutRule.y;
    const float wp = IsFractionSize(layoutRule.width) ? layoutRule.width * W : layoutRule.width;
    const float hp = IsFractionSize(layoutRule.height) ? layoutRule.height * H : layoutRule.height;

    const bool centreStretch = (a & kAlignHCenterStretch) == kAlignHCenterStretch;
    // The centre bit is excluded because a centre-stretched block has its own width formula below.
    const bool hStretch = (a & (kAlignHStretch | kAlignHTiled)) && !(a & kAlignHCenter);
    const bool vStretch = (a & (kAlignVStretch | kAlignVTiled)) != 0;

    SkinRect r;
    // A centre-stretched block runs from the centre outward to a margin of
    // w' from the outer edge.
    r.width = centreStretch ? static_cast<int>(W * 0.5f - std::fabs(px) - wp)
                            : static_cast<int>(Extent(hStretch, layoutRule.width, px, wp, W));
    r.height = static_cast<int>(Extent(vStretch, layoutRule.height, py, hp, H));

    // Offset 10 and size 20 in 800 give left 410 and width 370; offset -10 gives left 20 and the
    // same width, ending 10 before the centre.
    if (centreStretch)
        r.left = static_cast<int>(px >= 0 ? W * 0.5f + px : wp);
    else if (a & kAlignHCenter)
        r.left = static_cast<int>((parentWidth - r.width) / 2 + px);
    else if (a & kAlignRight)
        r.left = static_cast<int>(W - r.width - px);
    else
        r.left = static_cast<int>(px);

    if (a & kAlignVCenter)
        r.top = static_cast<int>((parentHeight - r.height) / 2 + py);
    else if (a & kAlignBottom)
        r.top = static_cast<int>(H - r.height - py);
    else
        r.top = static_cast<int>(py);
    return r;
}

}  // namespace vexo
