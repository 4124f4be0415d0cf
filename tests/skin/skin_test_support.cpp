/*
 * Supplies the working parts of the skin tests: elements that log what is done to them, an owner
 * that records events and answers from plain fields, a skin folder on disk, and a fixture around
 * them. The fixture registers the element makers before each test, so parsing XML with those tags
 * creates the test classes, and withdraws them afterwards. Parsed documents are kept by the
 * fixture until the test ends, because tests go on using their nodes. The free functions at the
 * end read back pixels and keep the message queue moving while a test waits.
 */
#include "tests/skin/skin_test_support.h"
#include "platform/gdi/image_codec.h"

#include "platform/gdi/device_context.h"
#include "platform/text.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_factory.h"
#include "skin/skin_message.h"
#include "skin/skin_store.h"

#include <cwchar>
#include <memory>

namespace vexo::test {

std::atomic<int> TestBlock::liveCount{0};
std::atomic<int> BrokenElement::liveCount{0};

// ---------------------------------------------------------------------------
// TestBlock

void TestBlock::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    GdipBrush brush = MakeSolidBrush(fill ? fill.load() : bgColour_);
    gp::GdipFillRectangleI(graphics, brush.get(), left_, top_, cx_, cy_);
    // The base class paints after the fill, so whatever it draws lies on top of the background.
    CSkinCtrl::Paint(graphics);
}

bool TestBlock::Tick() {
    ++ticks;
    // Takes the request and resets it in one atomic step, so setting the flag once yields a single
    // true, even if it is set from another thread.
    return repaintOnTick.exchange(false);
}

// Every call is logged, with a null name stored as an empty one. For the tooltip command wParam
// carries the address of the caller's buffer and lParam its size in characters; every other
// command is answered with 0.
int TestBlock::DoCommand(const wchar_t* name, int wParam, int lParam) {
    commands.emplace_back(name ? name : L"", wParam);
    if (name && std::wcscmp(name, kCmdGetTip) == 0 && !tip.empty()) {
        wchar_t* buffer = PointerFromArg<wchar_t>(wParam);
        // The terminator needs room too: with lParam 10 a tip of 9 characters is copied, and one
        // of 10 is refused with the buffer untouched.
        if (static_cast<int>(tip.size()) >= lParam) return 0;
        std::wcscpy(buffer, tip.c_str());
        return 1;
    }
    return 0;
}

// The base class handles the event before the notification goes out, so an owner that looks at the
// element from its handler sees the new state. The base result is dropped, and only x is passed
// on.
bool TestBlock::OnMouseEnter(int x, int y) {
    CSkinCtrl::OnMouseEnter(x, y);
    Notify(kBlockEnter, x);
    return true;
}

bool TestBlock::OnMouseLeave() {
    CSkinCtrl::OnMouseLeave();
    Notify(kBlockLeave, 0);
    return true;
}

bool TestBlock::OnLButtonDown(int x, int y) {
    CSkinCtrl::OnLButtonDown(x, y);
    Notify(kBlockDown, x);
    return true;
}

bool TestBlock::OnLButtonUp(int x, int y) {
    CSkinCtrl::OnLButtonUp(x, y);
    Notify(kBlockUp, x);
    return true;
}

// ---------------------------------------------------------------------------
// RecordingOwner

int RecordingOwner::OnEngineEvent(int code, int wParam, int lParam) {
    // Recorded before it is answered, so codes without an answer are logged as well.
    events.push_back({code, wParam, lParam});
    int answer = 0;
    switch (code) {
    case kSkinMsgGetWindow: answer = ArgFromPointer(window); break;
    case kSkinMsgFindElement:
        // A registry, when set, takes over the look-up entirely; the elements map is then not
        // consulted even if the registry finds nothing.
        if (registry) {
            answer = registry->AnswerFindElement(wParam);
        } else {
            auto it = elements.find(PointerFromArg<const wchar_t>(wParam));
            answer = it == elements.end() ? 0 : ArgFromPointer(it->second);
        }
        break;
    case kSkinMsgGetTooltipControl: answer = ArgFromPointer(tooltip); break;
    // The text travels through the buffer in lParam. The answer stays 0 whether or not the number
    // is known, and an unknown one leaves the buffer as it was.
    case kSkinMsgLoadString: {
        auto it = strings.find(wParam);
        if (it != strings.end()) std::wcsncpy(PointerFromArg<wchar_t>(lParam), it->second.c_str(), kSkinTextBufferSize - 1);
        break;
    }
    default: break;
    }
    // The answer is already settled here, so the callback can react to an event but cannot change
    // the reply.
    if (onEvent) onEvent(events.back());
    return answer;
}

int RecordingOwner::Count(int code) const {
    int n = 0;
    for (const Event& e : events) n += e.code == code;
    return n;
}

std::vector<RecordingOwner::Event> RecordingOwner::Of(int code) const {
    std::vector<Event> found;
    for (const Event& e : events)
        if (e.code == code) found.push_back(e);
    return found;
}

// ---------------------------------------------------------------------------
// SkinFolder

SkinFolder::SkinFolder() {
    ::CreateDirectoryW((dir_.path() + L"\\Skins").c_str(), nullptr);
    ::CreateDirectoryW((dir_.path() + L"\\Skins\\Common").c_str(), nullptr);
}

bool SkinFolder::WriteSkin(const std::string& xml) const {
    return WriteFileBytes(SkinDir() + L"skin_insert.xml", xml);
}

namespace {
}  // namespace

bool SkinFolder::WriteImage(const std::wstring& name, int width, int height, ARGB colour) const {
    Gdiplus::GpBitmap* raw = nullptr;
    // Without a pixel buffer GDI+ allocates its own, and the wrapper on the next line takes over
    // the release on every later path.
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok) return false;
    GdipBitmap bitmap(raw);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) gp::GdipBitmapSetPixel(bitmap.get(), x, y, colour);
    return SavePng(bitmap.get(), SkinDir() + name);
}

// ---------------------------------------------------------------------------
// SkinTest

void SkinTest::SetUp() {
    // A fatal failure in SetUp keeps the test body from running, so no test works without GDI+.
    ASSERT_TRUE(gdiplus_.Start());
    RegisterSkinElement(L"block", &TestBlock::Make);
    RegisterSkinElement(L"pic", &TestPicture::Make);
    RegisterSkinElement(L"broken", &BrokenElement::Make);
    // The real cursor stays away from the test windows unless a test moves it.
    ::SetCursorPos(0, 0);
}

// A null maker withdraws a tag. The documents go before the skin store is released.
void SkinTest::TearDown() {
    RegisterSkinElement(L"block", nullptr);
    RegisterSkinElement(L"pic", nullptr);
    RegisterSkinElement(L"broken", nullptr);
    docs_.clear();
    ReleaseSkinStore();
}

// Each call adds a document of its own, so a test can hold nodes from several texts at once, as
// the test of the second parse does.
CXmlNode SkinTest::ParseNode(const std::wstring& xml) {
    docs_.emplace_back();
    CXmlDoc& doc = docs_.back();
    CXmlNode root;
    EXPECT_TRUE(doc.Create());
    EXPECT_TRUE(doc.LoadXml(xml)) << "not XML: " << ToBytes(xml, CP_UTF8);
    EXPECT_TRUE(doc.GetDocumentElement(root));
    return root;
}

// ---------------------------------------------------------------------------

ARGB PixelOf(Gdiplus::GpBitmap* bitmap, int x, int y) {
    // A result of 0 is ambiguous: it is also the colour of a fully transparent black pixel.
    ARGB colour = 0;
    if (!bitmap || gp::GdipBitmapGetPixel(bitmap, x, y, &colour) != Ok) return 0;
    return colour;
}

COLORREF ScreenPixel(HWND window, int x, int y) {
    WindowDC dc(window);
    return dc ? ::GetPixel(dc.get(), x, y) : CLR_INVALID;
}

void PumpMessages() {
    MSG msg;
    // With no window given, this takes messages for all windows of the thread, and it returns as
    // soon as the queue is empty.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    // The condition is checked before the first pump, so one that already holds returns at once
    // with no message handled.
    while (!condition()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 0x200, or 512 ms.
        if (::GetTickCount() - start > timeoutMs) return false;
        PumpMessages();
        ::Sleep(5);
    }
    return true;
}

}  // namespace vexo::test
