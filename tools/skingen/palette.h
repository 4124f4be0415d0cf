// The colours of the default skin: a near-black bar, light grey icons and one
// calm blue accent for hover, pressed and "on" states. ARGB values.
#pragma once

#include "platform/gdi/gdiplus_api.h"

namespace vexo::skingen {

// Icons.
constexpr ARGB kInk = 0xFFE3E7EC;          // normal glyph
constexpr ARGB kInkHover = 0xFF5AB0FF;     // hovered glyph
constexpr ARGB kInkPressed = 0xFF3A8FE0;   // pressed glyph
constexpr ARGB kInkDisabled = 0x4DE3E7EC;  // 30 % of the normal glyph
constexpr ARGB kInkActive = 0xFF4DA6FF;    // glyph of a switch that is on
constexpr ARGB kInkActiveHover = 0xFF8CC8FF;
constexpr ARGB kBackdropHover = 0x1AFFFFFF;    // soft plate behind a hovered icon
constexpr ARGB kBackdropPressed = 0x2BFFFFFF;
constexpr ARGB kHitMask = 0xFF6B7280;          // the never-shown hit frame

// Accent.
constexpr ARGB kAccent = 0xFF3D9DF6;
constexpr ARGB kAccentLight = 0xFF6CB6FF;
constexpr ARGB kAccentDark = 0xFF2B7BCC;
constexpr ARGB kAmber = 0xFFF4B13E;  // credits marks on the seek bar

// Surfaces, from darkest.
constexpr ARGB kBarBottom = 0xFF0B0C0F;
constexpr ARGB kBarTop = 0xFF1E2127;
constexpr ARGB kBarHighlight = 0xFF30343C;
constexpr ARGB kPanel = 0xFF15181D;
constexpr ARGB kPanelRaised = 0xFF1D2127;
constexpr ARGB kPanelBorder = 0xFF2E333B;
constexpr ARGB kField = 0xFF0F1115;

// Tracks.
constexpr ARGB kTrack = 0x3DFFFFFF;
constexpr ARGB kTrackDownloaded = 0x5CFFFFFF;
constexpr ARGB kThumb = 0xFFF7F9FB;
constexpr ARGB kThumbRim = 0x59000000;

// Texts (for the skin file's styles and the mock-ups).
constexpr ARGB kText = 0xFFE3E7EC;
constexpr ARGB kTextMuted = 0xFF9AA3AE;
constexpr ARGB kTextFaint = 0xFF6E7681;

}  // namespace vexo::skingen
