// Helpers of the widget tests (texts, pictures, the combobox, the buttons):
// skin images drawn by the test, a template of text styles, one element
// parsed from XML and painted into a bitmap whose pixels the test reads, and
// a real skin window on a real parent for driving the mouse.
#pragma once

#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"
#include "skin/skin_window.h"
#include "tests/skin/skin_test_support.h"

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace vexo {
// Rectangles in test messages.
inline void PrintTo(const SkinRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}
}  // namespace vexo

namespace vexo::test {

using ElementPtr = std::unique_ptr<CSkinCtrl, SkinDeleter>;

// Colours of test images, one per frame or cell, far apart from each other.
constexpr ARGB kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
               kMagenta = 0xFFFF00FF, kCyan = 0xFF00FFFF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000,
               kGrey = 0xFF808080;

// True when two colours differ by no more than `tolerance` in each channel.
bool Near(ARGB a, ARGB b, int tolerance = 8);

// A bitmap of one colour, as a sender of "SetImage" would have.
GdipBitmap NewArgbBitmapFilled(int width, int height, ARGB colour);

// Writes a PNG whose pixels a function gives.
bool WritePng(const std::wstring& path, int width, int height, const std::function<ARGB(int x, int y)>& pixel);
// A strip of solid frames side by side, one colour each.
bool WriteStrip(const std::wstring& path, int frameWidth, int height, const std::vector<ARGB>& colours);

// A bitmap to paint elements into.
class Canvas {
public:
    Canvas(int width, int height, ARGB background = kWhite);

    Gdiplus::GpGraphics* graphics() const { return graphics_.get(); }
    Gdiplus::GpBitmap* bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    ARGB background() const { return background_; }

    // Clears to the background, then paints the element.
    void Paint(ISkin* element);
    void Clear();
    ARGB At(int x, int y) const { return PixelOf(bitmap_.get(), x, y); }

    // Pixels of an area that differ from the background ("ink").
    int InkCount(const SkinRect& area) const;
    int InkCount() const { return InkCount(SkinRect{0, 0, width_, height_}); }
    // The smallest rectangle holding every ink pixel of the area; empty
    // (width 0) when there is none.
    SkinRect InkBounds(const SkinRect& area) const;
    SkinRect InkBounds() const { return InkBounds(SkinRect{0, 0, width_, height_}); }
    // Pixels of an area close to a colour, and the rectangle holding them.
    int CountNear(const SkinRect& area, ARGB colour, int tolerance = 40) const;
    int CountNear(ARGB colour, int tolerance = 40) const { return CountNear(All(), colour, tolerance); }
    SkinRect BoundsNear(const SkinRect& area, ARGB colour, int tolerance = 40) const;
    SkinRect BoundsNear(ARGB colour, int tolerance = 40) const { return BoundsNear(All(), colour, tolerance); }
    SkinRect All() const { return SkinRect{0, 0, width_, height_}; }

    // Saves the canvas as <name>.png into the folder VEXO_SHOT_DIR names,
    // when it names one; for looking at what a test painted.
    void Save(const std::wstring& name) const;

private:
    SkinRect BoundsWhere(const SkinRect& area, const std::function<bool(ARGB)>& match) const;

    int width_, height_;
    ARGB background_;
    GdipBitmap bitmap_;
    GdipGraphics graphics_;
};

// Saves a bitmap as a PNG when VEXO_SHOT_DIR names a folder.
void SaveShot(Gdiplus::GpBitmap* bitmap, const std::wstring& name);
// Saves what a window's device context holds.
void SaveWindowShot(HWND window, const std::wstring& name);

// The widget test fixture: a skin folder whose images the test writes, the
// skin's location set to it, a template of text styles, and the widget tags
// registered (the fixture's own registration hook).
class WidgetTest : public SkinTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers the tags under test; called after the toolkit's test tags.
    virtual void RegisterTags() = 0;

    // Keeps <template>...</template> (the styles given) as the skin's template.
    void UseTemplate(const std::wstring& styles);
    // An element made by the factory for the XML's tag, owned by owner,
    // parsed and laid out in a parent of the given size.
    ElementPtr Make(const std::wstring& xml, IVexoCallBack* owner, int parentWidth = 200, int parentHeight = 100);
    ElementPtr Make(const std::wstring& xml, int parentWidth = 200, int parentHeight = 100) {
        return Make(xml, &owner_, parentWidth, parentHeight);
    }
    // A file of the skin folder.
    std::wstring SkinFile(const std::wstring& name) const { return folder_.SkinDir() + name; }

    SkinFolder folder_;
    RecordingOwner owner_;
};

// The browser's window of the window tests: a visible top-level pop-up.
class TestParentWindow : public WindowImpl {
public:
    ~TestParentWindow() override {
        if (hwnd()) DestroyWindow();
    }

protected:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};

// A real skin window (a CSkinWindow) inside a real parent at a known place on
// the screen, owned by a recording owner; the mouse is driven for real (the
// cursor is moved there) and through the window's messages.
class SkinWindowHarness {
public:
    static constexpr int kParentLeft = 300, kParentTop = 200, kParentWidth = 400, kParentHeight = 300;

    explicit SkinWindowHarness(RecordingOwner& owner);
    ~SkinWindowHarness();
    bool ok() const { return window_ != nullptr; }

    // Parses the window from a "subview" element and lays it out in the parent.
    void Build(const std::wstring& xml);
    CSkinWindow* window() const { return window_; }
    HWND hwnd() const { return window_ ? window_->hwnd() : nullptr; }
    template <typename T>
    T* Find(const wchar_t* id) const {
        return static_cast<T*>(AsSkinCtrl(window_->FindChild(id)));
    }

    void MoveTo(int x, int y, WPARAM keys = 0);
    void Press(int x, int y) { Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
    void Release(int x, int y) { Send(WM_LBUTTONUP, x, y); }
    void Click(int x, int y) {
        MoveTo(x, y);
        Press(x, y);
        Release(x, y);
    }
    void Send(UINT message, int x, int y, WPARAM keys = 0);
    // Renders under the window's lock (as its thread would) and reads the
    // back buffer.
    ARGB BackPixel(int x, int y);

private:
    RecordingOwner& owner_;
    WindowClassUse parentClass_;
    TestParentWindow parent_;
    CSkinWindow* window_ = nullptr;
};

}  // namespace vexo::test
