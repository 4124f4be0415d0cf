/*
 * Draws the images the tests load, builds elements from XML, paints them into a bitmap and
 * measures the pixels, and runs a real skin window for the mouse. WidgetTest sets the skin
 * location and registers the tags before a test runs, so that Make can hand the XML's tag to the
 * factory, then parse and lay out the element. Canvas paints it on a fresh background, and its
 * counts and bounds compare pixels through Near. The harness creates the parent, then the skin
 * window in it; Build comes next and gives the window its content.
 */
#include "tests/skin_text/widget_test_support.h"
#include "platform/gdi/image_codec.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text.h"
#include "skin/skin_factory.h"
#include "skin/skin_store.h"

#include <cstdlib>
#include <cwchar>

namespace vexo::test {

namespace {

constexpr wchar_t kParentClass[] = L"VexoWidgetTestParent";

int Channel(ARGB c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

// Each of the four bytes, alpha included, is compared by itself. With a tolerance of 8, 0xFFFF0000
// and 0xFFF80808 are near: the differences are 0, 7, 8 and 8.
bool Near(ARGB a, ARGB b, int tolerance) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

GdipBitmap NewArgbBitmapFilled(int width, int height, ARGB colour) {
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok) return GdipBitmap();
    GdipBitmap bitmap(raw);
    Gdiplus::GpGraphics* g = nullptr;
    if (gp::GdipGetImageGraphicsContext(raw, &g) == Ok) {
        GdipGraphics graphics(g);
        gp::GdipGraphicsClear(g, colour);
    }
    return bitmap;
}

bool WritePng(const std::wstring& path, int width, int height, const std::function<ARGB(int, int)>& pixel) {
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok) return false;
    GdipBitmap bitmap(raw);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) gp::GdipBitmapSetPixel(bitmap.get(), x, y, pixel(x, y));
    return SavePng(bitmap.get(), path);
}

// x / frameWidth picks the colour: with frames of 10, x = 25 falls in the third. The image is as
// wide as all the frames together, so the index cannot run past the list.
bool WriteStrip(const std::wstring& path, int frameWidth, int height, const std::vector<ARGB>& colours) {
    return WritePng(path, frameWidth * static_cast<int>(colours.size()), height,
                    [&](int x, int) { return colours[static_cast<size_t>(x / frameWidth)]; });
}

void SaveShot(Gdiplus::GpBitmap* bitmap, const std::wstring& name) {
    wchar_t folder[MAX_PATH] = {};
    if (!bitmap || !::GetEnvironmentVariableW(L"VEXO_SHOT_DIR", folder, MAX_PATH) || !folder[0]) return;
    ::CreateDirectoryW(folder, nullptr);
    // Three times as large, every pixel a square, so that one can see them.
    constexpr int kScale = 3;
    ImageSize size = GetImageSize(bitmap);
    const int w = static_cast<int>(size.width) * kScale, h = static_cast<int>(size.height) * kScale;
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok) return;
    GdipBitmap large(raw);
    Gdiplus::GpGraphics* g = nullptr;
    if (gp::GdipGetImageGraphicsContext(large.get(), &g) != Ok) return;
    {
        GdipGraphics graphics(g);
        gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeNearestNeighbor);
        // With the default offset the samples sit half a pixel off, and the first row and column
        // would come out narrower than the others.
        gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeHalf);
        gp::GdipDrawImageRectI(g, bitmap, 0, 0, w, h);
    }
    SavePng(large.get(), std::wstring(folder) + L"\\" + name + L".png");
}

void SaveWindowShot(HWND window, const std::wstring& name) {
    RECT rc;
    if (!::GetClientRect(window, &rc)) return;
    WindowDC screen(window);
    if (!screen) return;
    MemoryDC memory(screen.get());
    // Made from the window's context because a new memory context holds a monochrome bitmap, and a
    // copy compatible with that would lose the colours.
    UniqueBitmap copy(::CreateCompatibleBitmap(screen.get(), rc.right, rc.bottom));
    if (!memory || !copy) return;
    {
        // GDI+ must not be given a bitmap that is still selected into a device context, so the
        // selection is confined to this block.
        SelectedObject selected(memory.get(), copy.get());
        ::BitBlt(memory.get(), 0, 0, rc.right, rc.bottom, screen.get(), 0, 0, SRCCOPY);
    }
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromHBITMAP(copy.get(), nullptr, &raw) != Ok) return;
    GdipBitmap bitmap(raw);
    SaveShot(bitmap.get(), name);
}

// ---------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int width, int height, ARGB background) : width_(width), height_(height), background_(background) {
    Gdiplus::GpBitmap* raw = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) == Ok) bitmap_.reset(raw);
    Gdiplus::GpGraphics* g = nullptr;
    if (bitmap_ && gp::GdipGetImageGraphicsContext(bitmap_.get(), &g) == Ok) graphics_.reset(g);
    Clear();
}

void Canvas::Clear() {
    if (graphics_) gp::GdipGraphicsClear(graphics_.get(), background_);
}

void Canvas::Paint(ISkin* element) {
    Clear();
    if (element && graphics_) element->Paint(graphics_.get());
}

// Coordinates outside the canvas are skipped, so an area may reach past it. On white, a grey of
// 231 in each channel is 24 away and still background, while 230 is ink.
int Canvas::InkCount(const SkinRect& area) const {
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (x >= 0 && y >= 0 && x < width_ && y < height_ && !Near(At(x, y), background_, 24)) ++count;
    return count;
}

SkinRect Canvas::BoundsWhere(const SkinRect& area, const std::function<bool(ARGB)>& match) const {
    // The bounds start inside out, so the first match sets all four. Matches at (10, 10) and (14,
    // 14) give left 10, right 14 and a width of 14 - 10 + 1 = 5. With no match right stays below
    // left.
    int left = area.left + area.width, top = area.top + area.height, right = area.left - 1, bottom = area.top - 1;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_ || !match(At(x, y))) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (right < left) return SkinRect{};
    return SkinRect{left, top, right - left + 1, bottom - top + 1};
}

SkinRect Canvas::InkBounds(const SkinRect& area) const {
    return BoundsWhere(area, [this](ARGB c) { return !Near(c, background_, 24); });
}

SkinRect Canvas::BoundsNear(const SkinRect& area, ARGB colour, int tolerance) const {
    return BoundsWhere(area, [&](ARGB c) { return Near(c, colour, tolerance); });
}

int Canvas::CountNear(const SkinRect& area, ARGB colour, int tolerance) const {
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (x >= 0 && y >= 0 && x < width_ && y < height_ && Near(At(x, y), colour, tolerance)) ++count;
    return count;
}

void Canvas::Save(const std::wstring& name) const { SaveShot(bitmap_.get(), name); }

// ---------------------------------------------------------------------------
// WidgetTest

void WidgetTest::SetUp() {
    SkinTest::SetUp();
    SetSkinLocation(folder_.installDir());
    RegisterTags();
}

void WidgetTest::TearDown() { SkinTest::TearDown(); }

void WidgetTest::UseTemplate(const std::wstring& styles) {
    KeepSkinTemplate(ParseNode(L"<template>" + styles + L"</template>"));
}

// Returns null, after a recorded failure, when the factory has no element for the tag. The checks
// are EXPECT because ASSERT returns without a value and cannot stand in a function that has one.
ElementPtr WidgetTest::Make(const std::wstring& xml, IVexoCallBack* owner, int parentWidth, int parentHeight) {
    CXmlNode node = ParseNode(xml);
    ElementPtr element(MakeSkinElement(node.GetTagName()));
    EXPECT_TRUE(element) << "no element for " << ToBytes(node.GetTagName(), CP_UTF8);
    if (!element) return element;
    element->SetOwner(owner);
    EXPECT_EQ(element->Parse(node, owner), 1);
    element->Layout(parentWidth, parentHeight);
    return element;
}

// ---------------------------------------------------------------------------
// SkinWindowHarness

SkinWindowHarness::SkinWindowHarness(RecordingOwner& owner) : owner_(owner) {
    WindowClassSpec classInfo;
    classInfo.name = kParentClass;
    classInfo.procedure = &WindowImpl::StaticProcedure;
    if (!parentClass_.Acquire(classInfo)) return;
    RECT rc = {kParentLeft, kParentTop, kParentLeft + kParentWidth, kParentTop + kParentHeight};
    if (!parent_.Create(kParentClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc)) return;
    owner_.window = parent_.hwnd();
    window_ = new CSkinWindow();
    if (!window_->CreateSkinWindow(parent_.hwnd(), kSkinWindowVisibleStyle)) {
        window_->Destroy();
        window_ = nullptr;
        return;
    }
    window_->SetOwner(&owner_);
}

// The skin window goes before its parent, as destroying a parent window also destroys its
// children. The class registration, declared before parent_, is released after it.
SkinWindowHarness::~SkinWindowHarness() {
    if (window_) {
        window_->Unload();
        window_->Destroy();
    }
    parent_.DestroyWindow();
}

void SkinWindowHarness::Build(const std::wstring& xml) {
    CXmlDoc doc;
    CXmlNode node;
    if (!doc.Create() || !doc.LoadXml(xml) || !doc.GetDocumentElement(node)) {
        ADD_FAILURE() << "not XML: " << ToBytes(xml, CP_UTF8);
        return;
    }
    window_->Parse(node, &owner_);
    window_->Layout(kParentWidth, kParentHeight);
}

void SkinWindowHarness::MoveTo(int x, int y, WPARAM keys) {
    // The cursor is placed in screen coordinates and the message carries client ones, so code that
    // reads either finds the same point.
    POINT pt = {x, y};
    ::ClientToScreen(hwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    Send(WM_MOUSEMOVE, x, y, keys);
}

// SendMessageW returns only after the window has handled the message, so a test can check the
// effects right after the call.
void SkinWindowHarness::Send(UINT message, int x, int y, WPARAM keys) {
    ::SendMessageW(hwnd(), message, keys, MAKELPARAM(x, y));
}

ARGB SkinWindowHarness::BackPixel(int x, int y) {
    // Rendering first brings the back buffer up to date; the lock then keeps a painter that takes
    // it from changing the buffer while the pixel is read.
    window_->Render();
    CriticalSectionLock lock(window_->Lock());
    return PixelOf(window_->BackBuffer(), x, y);
}

}  // namespace vexo::test
