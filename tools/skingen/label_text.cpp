/*
 * Draws single lines of text through the flat GDI+ calls. DrawLine asks FamilyFor for a font
 * family, builds a font and a string format from it, and draws into the given box. When one of
 * these cannot be created it returns without drawing, and the caller is not told.
 */
#include "tools/skingen/label_text.h"

namespace vexo::skingen {

namespace {

// Tries the named face, then the generic sans-serif one, and returns an empty handle when both
// fail, which DrawLine tests for.
GdipFontFamily FamilyFor(Face face) {
    const wchar_t* name = face == Face::Chinese ? L"WenQuanYi Micro Hei" : L"DejaVu Sans";
    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipCreateFontFamilyFromName(name, nullptr, &family) == Ok) return GdipFontFamily(family);
    // Whatever sans-serif face there is: a label in a wrong face beats none.
    if (gp::GdipGetGenericFontFamilySansSerif(&family) == Ok) return GdipFontFamily(family);
    return GdipFontFamily();
}

}  // namespace

void DrawLine(Gdiplus::GpGraphics* g, const std::wstring& text, float x, float y, float w, float h, ARGB colour,
              float size, Face face, Align align, bool bold) {
    GdipFontFamily family = FamilyFor(face);
    if (!family) return;
    Gdiplus::GpFont* rawFont = nullptr;
    if (gp::GdipCreateFont(family.get(), size, bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel, &rawFont) != Ok)
        return;
    // Each raw handle is wrapped as soon as it exists, so the early returns below release it.
    GdipFont font(rawFont);
    Gdiplus::GpStringFormat* rawFormat = nullptr;
    if (gp::GdipCreateStringFormat(Gdiplus::StringFormatFlagsNoWrap, LANG_NEUTRAL, &rawFormat) != Ok) return;
    GdipStringFormat format(rawFormat);
    // Indexed by the value of Align, so the order here must stay Left, Centre, Right as in the
    // enum.
    static const Gdiplus::StringAlignment kAlign[] = {Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentCenter,
                                                      Gdiplus::StringAlignmentFar};
    gp::GdipSetStringFormatAlign(format.get(), kAlign[static_cast<int>(align)]);
    gp::GdipSetStringFormatLineAlign(format.get(), Gdiplus::StringAlignmentCenter);
    gp::GdipSetStringFormatTrimming(format.get(), Gdiplus::StringTrimmingEllipsisCharacter);
    GdipBrush brush = MakeSolidBrush(colour);
    gp::GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAliasGridFit);
    Gdiplus::RectF box(x, y, w, h);
    // A length of -1 makes GDI+ read up to the terminating null.
    gp::GdipDrawString(g, text.c_str(), -1, font.get(), &box, format.get(), brush.get());
}

}  // namespace vexo::skingen
