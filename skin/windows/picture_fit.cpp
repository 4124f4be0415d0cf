/*
 * Computes drawn sizes only; centring is left to the caller. The ratio modes compare the wanted
 * ratio with the area's, fix one side to the area and derive the other from the ratio, cutting off
 * fractions. FitLogo works the same way but never enlarges.
 */
#include "skin/windows/picture_fit.h"

#include <algorithm>

namespace vexo {

namespace {

// Ratios this close count as equal, so the picture fills the area without a thin border.
constexpr float kRatioSlack = 0.001f;

// A 4:3 ratio in 1920 x 1080 (1.333 against 1.778) keeps the height and gives 1440 x 1080.
PictureSize GeneralFit(float ratio, float areaRatio, int targetWidth, int targetHeight) {
    if (ratio + kRatioSlack < areaRatio) return {static_cast<int>(ratio * targetHeight), targetHeight};
    if (areaRatio < ratio - kRatioSlack) return {targetWidth, static_cast<int>(targetWidth / ratio)};
    return {targetWidth, targetHeight};
}

}  // namespace

// The divisions need vh and H above zero; CPlayWnd::ApplyAspect checks that before it calls.
PictureSize FitPicture(int mode, bool cinema, int W, int H, int vw, int vh) {
    const float vr = static_cast<float>(vw) / static_cast<float>(vh);
    const float rw = static_cast<float>(W) / static_cast<float>(H);
    switch (mode) {
    case kFrameKeepRatio:
        if (vr <= 0.01f) return {0, 0};
        if (!cinema) return GeneralFit(vr, rw, W, H);
        if (vw <= W && vh <= H) return {vw, vh};
        if (vr + kRatioSlack < rw) return {static_cast<int>(vr * H), H};
        return {W, static_cast<int>(W / vr)};
    case kFrameFill: {
        if (!cinema) return {W, H};
        const int dh = std::min(vh, H);
        return {static_cast<int>(dh * rw), dh};
    }
    case kFrame4x3:
    case kFrame16x9: {
        const bool wide = mode == kFrame16x9;
        const float r = wide ? 1.7777778f : 1.3333334f;
        int tw = W, th = H;
        // For 4:3 and vh 480, th is 480 and tw 640; if W is only 600, the pair becomes 600 x 450.
        if (cinema) {
            th = std::min(vh, H);
            tw = wide ? th * 16 / 9 : th * 4 / 3;
            if (tw > W) {
                tw = W;
                th = wide ? W * 9 / 16 : W * 3 / 4;
            }
        }
        return GeneralFit(r, rw, tw, th);
    }
    default: return {W, H};
    }
}

PictureSize FitLogo(int iw, int ih, int W, int H) {
    if (iw <= 0 || ih <= 0 || W <= 0 || H <= 0) return {0, 0};
    const float ri = static_cast<float>(iw) / static_cast<float>(ih);
    const float rw = static_cast<float>(W) / static_cast<float>(H);
    if (rw > ri) return ih < H ? PictureSize{iw, ih} : PictureSize{static_cast<int>(H * ri), H};
    return iw < W ? PictureSize{iw, ih} : PictureSize{W, static_cast<int>(W / ri)};
}

}  // namespace vexo
