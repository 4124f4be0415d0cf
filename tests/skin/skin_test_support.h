// Helpers of the skin tests: a fixture that starts COM and GDI+ and forgets
// the skin between tests, a skin folder written by the test, a recording
// owner, and a test element ("block") that paints its background colour and
// reports what the mouse does to it.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/com.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "services/xml/xml_doc.h"
#include "skin/skin_ctrl.h"
#include "skin/window_registry.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vexo::test {

// Codes a TestBlock notifies with (its command number is the message).
enum BlockEvent {
    kBlockEnter = 101,
    kBlockLeave,
    kBlockDown,
    kBlockUp,
    kBlockCaptureMove,
    kBlockMove,
    kBlockWheel,
    kBlockDblClk,
    kBlockRDown,
    kBlockRUp,
};

// Tag "block": fills its rectangle with its "bgcolor", hits inside its
// rectangle, notifies every mouse call, ticks as told.
class TestBlock : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new TestBlock(); }
    static std::atomic<int> liveCount;

    TestBlock() { ++liveCount; }

    void Paint(Gdiplus::GpGraphics* graphics) override;
    bool HitTest(int x, int y) override { return Rect().Contains(x, y); }
    bool Tick() override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int x, int) override { Notify(kBlockCaptureMove, x); return false; }
    bool OnMouseMove(int x, int) override { Notify(kBlockMove, x); return false; }
    bool OnMouseWheel(int steps) override { Notify(kBlockWheel, steps); return true; }
    bool OnLButtonDblClk(int x, int) override { Notify(kBlockDblClk, x); return false; }
    bool OnRButtonDown(int x, int) override { Notify(kBlockRDown, x); return true; }
    bool OnRButtonUp(int x, int) override { Notify(kBlockRUp, x); return true; }

    std::atomic<int> ticks{0};
    std::atomic<bool> repaintOnTick{false};
    std::atomic<ARGB> fill{0};  // painted instead of the background colour when not 0
    std::wstring tip;  // answered to "gettip" when not empty
    std::vector<std::pair<std::wstring, int>> commands;  // DoCommand calls (name, wParam)

protected:
    ~TestBlock() override { --liveCount; }
};

// Tag "pic" stands in for the picture class, which the parser treats apart.
class TestPicture : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new TestPicture(); }
    TestPicture() { kind_ = 2; }
};

// Tags whose Parse fails ("broken").
class BrokenElement : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new BrokenElement(); }
    static std::atomic<int> liveCount;
    BrokenElement() { ++liveCount; }
    int Parse(CXmlNode&, IVexoCallBack*) override { return 0; }

protected:
    ~BrokenElement() override { --liveCount; }
};

// An owner that records what reaches it and answers the toolkit's questions.
class RecordingOwner : public IVexoCallBack {
public:
    struct Event {
        int code;
        int wParam;
        int lParam;
    };

    int OnEngineEvent(int code, int wParam, int lParam) override;

    int Count(int code) const;
    // The events with this code, in order.
    std::vector<Event> Of(int code) const;
    void Clear() { events.clear(); }

    std::vector<Event> events;
    HWND window = nullptr;                 // answer to 4268
    CWindowRegistry* registry = nullptr;   // answers 4269 when set
    std::map<std::wstring, ISkin*> elements;  // answers 4269 otherwise
    HWND tooltip = nullptr;                // answer to 16426
    std::map<int, std::wstring> strings;   // answers 16423
    std::function<void(const Event&)> onEvent;  // runs after recording
};

// A skin installation in a temporary folder: <dir>\Skins\Common\...
class SkinFolder {
public:
    SkinFolder();
    const std::wstring& installDir() const { return dir_.path(); }
    std::wstring SkinDir() const { return dir_.path() + L"\\Skins\\Common\\"; }
    // Writes skin_insert.xml (UTF-8).
    bool WriteSkin(const std::string& xml) const;
    // Writes a PNG of one colour.
    bool WriteImage(const std::wstring& name, int width, int height, ARGB colour) const;

private:
    TempDir dir_;
};

// COM and GDI+ for the test, the skin forgotten afterwards, the test tags
// registered.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The element <root> of an XML text, for Parse.
    CXmlNode ParseNode(const std::wstring& xml);

    ComScope com_;
    GdiplusSession gdiplus_;
    std::vector<CXmlDoc> docs_;
};

// Element ownership in tests: Unload, then Destroy.
struct SkinDeleter {
    void operator()(ISkin* element) const {
        if (!element) return;
        element->Unload();
        element->Destroy();
    }
};

// The colour of one pixel of a GDI+ bitmap (0 when it cannot be read).
ARGB PixelOf(Gdiplus::GpBitmap* bitmap, int x, int y);
// The colour of one pixel of a window's device context, as 0xRRGGBB.
COLORREF ScreenPixel(HWND window, int x, int y);
inline unsigned RgbOf(ARGB argb) { return argb & 0xFFFFFF; }
// 0xRRGGBB of a COLORREF (which is 0xBBGGRR).
inline unsigned RgbOf(COLORREF c, int) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Processes the thread's pending messages.
void PumpMessages();
// Waits (pumping messages) until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000);

}  // namespace vexo::test
