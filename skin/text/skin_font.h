// Fonts, measurement and drawing of the skin's texts: a GDI+ font from a
// family name, a size in points and a style, with a family this machine has
// in place of one it lacks; text measured in a window's device context.
#pragma once

#include "platform/gdi/gdiplus_object.h"

#include <windows.h>

#include <string>

namespace vexo {

// The font of a skin text. The family is the named one, else the family the
// system's font substitutes give for that name, else the generic sans-serif
// family, else the one the system draws its dialogs in. Empty when no font
// can be made (a size of 0 or less, for one).
GdipFont MakeSkinFont(const std::wstring& face, float points, int style);

// The family MakeSkinFont uses for a face name ("" when there is none).
std::wstring SkinFontFamilyName(const std::wstring& face);

struct TextExtent {
    float width = 0;
    float height = 0;
};

// A text as GDI+ measures it, with no limit on its length, in the device
// context of a window (the desktop's when window is null). 0, 0 without a font.
TextExtent MeasureSkinText(HWND window, const std::wstring& text, const std::wstring& face, float points, int style);
TextExtent MeasureSkinText(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font);

// How a text is laid into its box.
struct TextLayout {
    int flags = 0;  // StringFormatFlags...
    Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
    Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
    Gdiplus::StringTrimming trimming = Gdiplus::StringTrimmingNone;
    bool showHotkeyPrefix = false;  // "&x" underlines x; otherwise "&" is drawn as it is
};

GdipStringFormat MakeStringFormat(const TextLayout& layout);

// The text as it fits on one line of `width` pixels in this font: the whole
// text, or the longest beginning of it followed by an ellipsis ("…" alone
// when not even one character fits). Cut here rather than left to GDI+,
// which not every GDI+ draws.
std::wstring FitWithEllipsis(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font,
                             float width);

// Underlines a text drawn with DrawSkinText in the same box and format: a line
// under the baseline along the text. Drawn by us, as not every GDI+ draws
// underlined fonts; the text itself is drawn in a font without underline.
void DrawTextUnderline(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font, ARGB colour,
                       const Gdiplus::RectF& box, Gdiplus::GpStringFormat* format);

// Draws a text in one colour into a box; a box of width 0 has no limit.
void DrawSkinText(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font, ARGB colour,
                  const Gdiplus::RectF& box, Gdiplus::GpStringFormat* format);

}  // namespace vexo
