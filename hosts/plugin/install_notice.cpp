/*
 * Clips the device context to the area, frames it, writes one centred line, then restores the text
 * alignment and removes the clip.
 */
#include "hosts/plugin/install_notice.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"

namespace vexo::plugin {

namespace {
constexpr int kNoticeFontHeight = 14;
constexpr wchar_t kNoticeFace[] = L"\u5B8B\u4F53";
constexpr wchar_t kNoticeText[] = L"VEXO\u63D2\u4EF6\u5DF2\u7ECF\u635F\u574F\uFF0C\u8BF7\u91CD\u65B0\u5B89\u88C5";
}  // namespace

void DrawInstallNotice(HDC dc, const RECT& area) {
    UniqueRegion clip(::CreateRectRgnIndirect(&area));
    // SelectClipRgn works on a copy of the region, so `clip` remains ours to delete.
    const bool clipped = clip && ::SelectClipRgn(dc, clip.get()) != ERROR;
    ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
    UniqueFont font(::CreateFontW(kNoticeFontHeight, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNoticeFace));
    {
        // The inner block ends `selected` before `font`, since GDI does not delete a font that is
        // still selected.
        SelectedObject selected(dc, font.get());
        const UINT alignment = ::SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        ::TextOutW(dc, (area.left + area.right) / 2, (area.top + area.bottom) / 2, kNoticeText,
                   static_cast<int>(sizeof kNoticeText / sizeof *kNoticeText - 1));
        ::SetTextAlign(dc, alignment);
    }
    if (clipped) ::SelectClipRgn(dc, nullptr);
}

}  // namespace vexo::plugin
