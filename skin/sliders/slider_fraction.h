// The number rules of slider positions: fractions from 0 to 1 made from
// commands and pixels, with the thresholds that keep a position from
// flickering around its ends.
#pragma once

#include <cmath>

namespace vexo {

// round(v) of the slider formulas: the integer part of v + 0.5.
inline int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

// A fraction of a pixel length; 0 when there is no length to divide by (a
// slider narrower than its thumb, or one not laid out yet).
inline double PixelFraction(double pixels, double length) { return length > 0 ? pixels / length : 0.0; }

// A position given by a command: 0 below 0.000001, 1 above 1. False for NaN,
// which leaves the position as it was.
inline bool CommandPosition(double v, float& out) {
    if (std::isnan(v)) return false;
    out = v < 0.000001 ? 0.0f : v > 1.0 ? 1.0f : static_cast<float>(v);
    return true;
}

// A position picked by a press: 0 below 0.000001, never above 1.
inline float PressPosition(double p) {
    if (std::isnan(p) || p < 0.000001) return 0.0f;
    return p > 1.0 ? 1.0f : static_cast<float>(p);
}

// A position reached by a drag: 0 below 0.00001, never above 1 (so that a
// drag to either end reports exactly 0 or 1).
inline float DragPosition(double p) {
    if (std::isnan(p) || p < 0.00001) return 0.0f;
    return p > 1.0 ? 1.0f : static_cast<float>(p);
}

// A fraction kept in [0, 1] for callers that read the hover position (the
// tiny value a hover at the very start is stored as reads as 0).
inline float ReadFraction(float v) {
    if (std::isnan(v) || v <= 0.00001f) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

}  // namespace vexo
