#include "platform/gdi/font_family.h"

#include <vector>

namespace vexo {

namespace {
// A fresh Wine prefix shows GDI+ none of the Windows faces, only what
// fontconfig offers, so host fonts follow the Windows ones.
const wchar_t* const kFaces[] = {L"Tahoma", L"Arial", L"DejaVu Sans", L"Liberation Sans",
                                 L"WenQuanYi Micro Hei"};
}  // namespace

GdipFontFamily FindSansFontFamily() {
    for (const wchar_t* face : kFaces) {
        Gdiplus::GpFontFamily* family = nullptr;
        if (gp::GdipCreateFontFamilyFromName(face, nullptr, &family) == Gdiplus::Ok) return GdipFontFamily(family);
    }
    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipGetGenericFontFamilySansSerif(&family) == Gdiplus::Ok) return GdipFontFamily(family);
    // Last resort: the first installed family (owned by the collection, so cloned).
    Gdiplus::GpFontCollection* installed = nullptr;
    INT count = 0, got = 0;
    if (gp::GdipNewInstalledFontCollection(&installed) != Gdiplus::Ok ||
        gp::GdipGetFontCollectionFamilyCount(installed, &count) != Gdiplus::Ok || count <= 0)
        return GdipFontFamily();
    std::vector<Gdiplus::GpFontFamily*> families(static_cast<size_t>(count));
    if (gp::GdipGetFontCollectionFamilyList(installed, count, families.data(), &got) != Gdiplus::Ok ||
        got <= 0)
        return GdipFontFamily();
    Gdiplus::GpFontFamily* clone = nullptr;
    gp::GdipCloneFontFamily(families[0], &clone);
    return GdipFontFamily(clone);
}

}  // namespace vexo
