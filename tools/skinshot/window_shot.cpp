/*
 * Builds the picture by stacking the back buffers of the skin windows in one bitmap. For each
 * visible window in turn it composes the content, takes the window's lock, works out which part
 * its parents leave uncovered, and draws the buffer clipped to that part. Later windows paint over
 * earlier ones, so the registry's order decides what ends up on top.
 */
#include "tools/skinshot/window_shot.h"
#include "platform/gdi/image_codec.h"

#include "skin/skin_image.h"
#include "skin/skin_window.h"
#include "skin/windows/play_wnd.h"

#include <vector>

namespace vexo::skinshot {

namespace {

// The play window paints the logo into its buffer only as it copies it to
// the screen; the others compose without copying.
void ComposeWindow(CSkinWindow& window) {
    if (auto* play = dynamic_cast<CPlayWnd*>(&window))
        play->Render();
    else
        window.Compose();
}

}  // namespace

GdipBitmap ShootWindows(HWND topLevel, CWindowRegistry& registry) {
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(topLevel, &client);
    GdipBitmap shot = NewArgbBitmap(client.right, client.bottom);
    if (!shot) return shot;
    Gdiplus::GpGraphics* raw = nullptr;
    if (gp::GdipGetImageGraphicsContext(shot.get(), &raw) != Ok) return GdipBitmap();
    GdipGraphics graphics(raw);
    // Opaque black, so places no window covers do not stay transparent in the PNG.
    gp::GdipGraphicsClear(graphics.get(), 0xFF000000);
    for (size_t i = 0; i < registry.size(); ++i) {
        CSkinWindow* window = registry.At(i);
        // IsWindowVisible is also false when a parent is hidden, so nested windows drop out along
        // with it.
        if (!window || !window->hwnd() || !::IsWindowVisible(window->hwnd())) continue;
        ComposeWindow(*window);
        // Taken after composing and held to the end of this pass, covering both the fetch of the
        // buffer and the drawing from it.
        CriticalSectionLock lock(window->Lock());
        Gdiplus::GpBitmap* buffer = window->BackBuffer();
        if (!buffer) continue;
        RECT rc;
        ::GetWindowRect(window->hwnd(), &rc);
        ::MapWindowPoints(nullptr, topLevel, reinterpret_cast<POINT*>(&rc), 2);
        // A nested window shows only inside its parent.
        RECT visible = rc;
        // Each parent on the way up trims the rectangle: a child spanning x 80 to 140 in a parent
        // spanning 0 to 100 keeps 80 to 100.
        for (HWND p = ::GetParent(window->hwnd()); p && p != topLevel; p = ::GetParent(p)) {
            RECT prc;
            ::GetWindowRect(p, &prc);
            ::MapWindowPoints(nullptr, topLevel, reinterpret_cast<POINT*>(&prc), 2);
            ::IntersectRect(&visible, &visible, &prc);
        }
        if (::IsRectEmpty(&visible)) continue;
        // Replaces the clip instead of intersecting it, or the previous window's area would limit
        // this one.
        gp::GdipSetClipRectI(graphics.get(), visible.left, visible.top, visible.right - visible.left,
                             visible.bottom - visible.top, Gdiplus::CombineModeReplace);
        ImageSize size = GetImageSize(buffer);
        // Placed at the window's full rectangle, not the trimmed one, and at the buffer's own
        // pixel size, so nothing shifts or scales and the clip does the cutting.
        gp::GdipDrawImageRectI(graphics.get(), buffer, rc.left, rc.top, static_cast<int>(size.width),
                               static_cast<int>(size.height));
    }
    return shot;
}

}  // namespace vexo::skinshot
