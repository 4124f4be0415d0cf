/*
 * Finds fonts for face names and measures and draws text with them through GDI+. A face name is
 * resolved once to a FamilyChoice, which is cached under a mutex; MakeSkinFont then builds a
 * family and a font from that choice on each call. Failures travel as empty handles or zero
 * extents, and the drawing functions do nothing when given a null font, so callers can pass
 * results on without checking them. Layout settings go separately, through MakeStringFormat.
 */
#include "skin/text/skin_font.h"

#include "platform/gdi/device_context.h"
#include "platform/handle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace vexo {

namespace {

// Where the family of a face name comes from, worked out once per name: the
// texts are painted on every render, and finding a family enumerates fonts.
enum class FamilySource { kNamed, kGenericSansSerif, kNone };

// Records how to reach a family, not the GDI+ object itself, so that each caller makes and owns
// its own. The default, kNone, is cached too, which spares a repeated search for a face that led
// nowhere.
struct FamilyChoice {
    FamilySource source = FamilySource::kNone;
    std::wstring name;  // for kNamed
};

struct FamilyCache {
    std::mutex lock;  // the user-interface thread and the animation threads paint
    std::map<std::wstring, FamilyChoice> choices;
};

FamilyCache& Cache() {
    // Built on first use; the language guarantees that this happens once even if two threads
    // arrive together.
    static FamilyCache cache;
    return cache;
}

GdipFontFamily FamilyNamed(const std::wstring& name) {
    Gdiplus::GpFontFamily* family = nullptr;
    if (name.empty() || gp::GdipCreateFontFamilyFromName(name.c_str(), nullptr, &family) != Ok) return GdipFontFamily();
    return GdipFontFamily(family);
}

GdipFontFamily GenericSansSerif() {
    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipGetGenericFontFamilySansSerif(&family) != Ok || !family) return GdipFontFamily();
    // The generic families belong to GDI+; ours is a clone we may delete.
    Gdiplus::GpFontFamily* clone = nullptr;
    if (gp::GdipCloneFontFamily(family, &clone) != Ok) return GdipFontFamily();
    return GdipFontFamily(clone);
}

// The system's substitute for a face name ("宋体" on a machine without that
// font); GDI applies these, GDI+ does not look at them.
std::wstring SubstituteOf(const std::wstring& face) {
    UniqueRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                        KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t value[LF_FACESIZE * 2] = {};
    // The size offered is one character short of the buffer, because a registry string may lack
    // its terminator and the zeroed last character then supplies it. LF_FACESIZE is 32, so 126 of
    // the 128 bytes are offered; a longer value fails the query.
    DWORD type = 0, bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegQueryValueExW(key.get(), face.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::wstring();
    std::wstring name(value);
    // "Face,charset" names a character set too.
    size_t comma = name.find(L',');
    // "Arial,204" becomes "Arial".
    if (comma != std::wstring::npos) name.erase(comma);
    return name;
}

// The face GDI draws the system's dialogs in.
std::wstring DialogFace() {
    MemoryDC dc(nullptr);
    if (!dc) return std::wstring();
    SelectedObject font(dc.get(), ::GetStockObject(DEFAULT_GUI_FONT));
    wchar_t face[LF_FACESIZE] = {};
    // Returns the name of the font GDI really selected.
    if (::GetTextFaceW(dc.get(), LF_FACESIZE, face) <= 0) return std::wstring();
    return face;
}

// Tries the face itself, then its registry substitute, then the generic sans serif, and last the
// dialog font, stopping at the first that GDI+ can open. The families made here serve only as
// tests and are dropped at once.
FamilyChoice ChooseFamily(const std::wstring& face) {
    FamilyChoice choice;
    if (FamilyNamed(face)) {
        choice.source = FamilySource::kNamed;
        choice.name = face;
        return choice;
    }
    std::wstring substitute = SubstituteOf(face);
    if (FamilyNamed(substitute)) {
        choice.source = FamilySource::kNamed;
        choice.name = substitute;
        return choice;
    }
    if (GenericSansSerif()) {
        choice.source = FamilySource::kGenericSansSerif;
        return choice;
    }
    std::wstring dialog = DialogFace();
    if (FamilyNamed(dialog)) {
        choice.source = FamilySource::kNamed;
        choice.name = dialog;
    }
    return choice;
}

// Returns a copy, since a reference into the map would be read outside the lock.
FamilyChoice CachedChoice(const std::wstring& face) {
    FamilyCache& cache = Cache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto it = cache.choices.find(face);
        if (it != cache.choices.end()) return it->second;
    }
    // The lock is not held during the slow search. Two threads may both resolve the same new face;
    // the later one simply stores its result over the other's.
    FamilyChoice choice = ChooseFamily(face);
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.choices[face] = choice;
    return choice;
}

GdipFontFamily FamilyOf(const FamilyChoice& choice) {
    switch (choice.source) {
    case FamilySource::kNamed: return FamilyNamed(choice.name);
    case FamilySource::kGenericSansSerif: return GenericSansSerif();
    default: return GdipFontFamily();
    }
}

GdipFont FontOf(Gdiplus::GpFontFamily* family, float points, int style) {
    Gdiplus::GpFont* font = nullptr;
    if (!family || gp::GdipCreateFont(family, points, style, Gdiplus::UnitPoint, &font) != Ok) return GdipFont();
    return GdipFont(font);
}

}  // namespace

GdipFont MakeSkinFont(const std::wstring& face, float points, int style) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(points > 0)) return GdipFont();
    FamilyChoice choice = CachedChoice(face);
    GdipFontFamily family = FamilyOf(choice);
    if (GdipFont font = FontOf(family.get(), points, style)) return font;
    // A family that cannot make this font (a style it lacks): the generic one.
    GdipFontFamily generic = GenericSansSerif();
    return FontOf(generic.get(), points, style);
}

// Gives the family actually used, which differs from face when a substitute or the generic family
// stood in.
std::wstring SkinFontFamilyName(const std::wstring& face) {
    GdipFontFamily family = FamilyOf(CachedChoice(face));
    wchar_t name[LF_FACESIZE] = {};
    if (!family || gp::GdipGetFamilyName(family.get(), name, LANG_NEUTRAL) != Ok) return std::wstring();
    return name;
}

TextExtent MeasureSkinText(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font) {
    TextExtent extent;
    if (!graphics || !font) return extent;
    // A layout rectangle of zero width and height means no limit to GDI+, so the text is measured
    // without wrapping to a box.
    Gdiplus::RectF unlimited(0, 0, 0, 0), box;
    if (gp::GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &unlimited, nullptr, &box,
                              nullptr, nullptr) != Ok)
        return extent;
    extent.width = box.Width;
    extent.height = box.Height;
    return extent;
}

TextExtent MeasureSkinText(HWND window, const std::wstring& text, const std::wstring& face, float points, int style) {
    GdipFont font = MakeSkinFont(face, points, style);
    if (!font) return TextExtent();
    // Without a window the desktop's device context supplies the resolution that turns points into
    // pixels.
    WindowDC dc(window ? window : ::GetDesktopWindow());
    if (!dc) return TextExtent();
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipCreateFromHDC(dc.get(), &raw) != Ok) return TextExtent();
    GdipGraphics graphics(raw);
    return MeasureSkinText(graphics.get(), text, font.get());
}

GdipStringFormat MakeStringFormat(const TextLayout& layout) {
    Gdiplus::GpStringFormat* format = nullptr;
    if (gp::GdipCreateStringFormat(layout.flags, LANG_NEUTRAL, &format) != Ok) return GdipStringFormat();
    gp::GdipSetStringFormatAlign(format, layout.align);
    gp::GdipSetStringFormatLineAlign(format, layout.lineAlign);
    gp::GdipSetStringFormatTrimming(format, layout.trimming);
    // With the prefix off, an ampersand is drawn like any other character; with it on, it
    // underlines the character that follows.
    gp::GdipSetStringFormatHotkeyPrefix(format, layout.showHotkeyPrefix ? Gdiplus::HotkeyPrefixShow
                                                                        : Gdiplus::HotkeyPrefixNone);
    return GdipStringFormat(format);
}

// Drops characters from the end until the rest fits together with the ellipsis. If nothing fits,
// the ellipsis is returned alone, even when it is wider than width. A failed measurement counts as
// width 0, so the text then comes back whole.
std::wstring FitWithEllipsis(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font,
                             float width) {
    static const std::wstring kEllipsis = L"\u2026";
    if (MeasureSkinText(graphics, text, font).width <= width) return text;
    std::wstring shown = text;
    while (!shown.empty()) {
        shown.pop_back();
        if (MeasureSkinText(graphics, shown + kEllipsis, font).width <= width) break;
    }
    return shown + kEllipsis;
}

void DrawTextUnderline(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font, ARGB colour,
                       const Gdiplus::RectF& box, Gdiplus::GpStringFormat* format) {
    if (!graphics || !font || text.empty()) return;
    Gdiplus::RectF bounds;
    // Measured with the same box and format as the text, so that the line follows its alignment.
    if (gp::GdipMeasureString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &box, format, &bounds,
                              nullptr, nullptr) != Ok)
        return;
    // The baseline lies the family's ascent below the top of the line.
    Gdiplus::GpFontFamily* rawFamily = nullptr;
    INT style = 0;
    if (gp::GdipGetFamily(font, &rawFamily) != Ok) return;
    GdipFontFamily family(rawFamily);
    gp::GdipGetFontStyle(font, &style);
    UINT16 ascent = 0, spacing = 0;
    float lineHeight = 0;
    if (gp::GdipGetCellAscent(family.get(), style, &ascent) != Ok ||
        gp::GdipGetLineSpacing(family.get(), style, &spacing) != Ok || spacing == 0 ||
        gp::GdipGetFontHeight(font, graphics, &lineHeight) != Ok)
        return;
    // Ascent and spacing are in the font's design units, so only their ratio is used. With a line
    // height of 16, ascent 1600 and spacing 2000, the baseline lies 12.8 below the top; if the top
    // is at 10, the line is drawn at y = 23.
    const float baseline = bounds.Y + lineHeight * static_cast<float>(ascent) / static_cast<float>(spacing);
    // One pixel up to a line height just under 32, then two, and so on.
    const float thickness = std::max(1.0f, std::floor(lineHeight / 16.0f));
    // The measured box holds some room on either side of the glyphs.
    const float inset = lineHeight / 8.0f;
    GdipBrush brush = MakeSolidBrush(colour);
    // Text narrower than the two insets would leave a line of no width or less.
    if (!brush || bounds.Width <= 2 * inset) return;
    gp::GdipFillRectangle(graphics, brush.get(), std::floor(bounds.X + inset), std::floor(baseline + 1),
                          std::floor(bounds.Width - 2 * inset), thickness);
}

void DrawSkinText(Gdiplus::GpGraphics* graphics, const std::wstring& text, Gdiplus::GpFont* font, ARGB colour,
                  const Gdiplus::RectF& box, Gdiplus::GpStringFormat* format) {
    if (!graphics || !font || text.empty()) return;
    GdipBrush brush = MakeSolidBrush(colour);
    if (!brush) return;
    // A null format is allowed here and means GDI+'s default layout.
    gp::GdipDrawString(graphics, text.c_str(), static_cast<INT>(text.size()), font, &box, format, brush.get());
}

}  // namespace vexo
