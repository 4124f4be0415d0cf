/*
 * Generates the slider images, registers the slider elements and drives a skin window with mouse
 * messages. SliderTest::SetUp writes the images before it sets the skin location, so the files
 * exist when a test parses elements that name them. SliderWindowTest adds a parent window and an
 * owner whose callback records notifications in events_. A window test calls Build first, then
 * sends input, then reads the record through EventsOf or CodesOf, or pixels through Rendered and
 * Probe.
 */
#include "tests/skin_sliders/slider_test_support.h"
#include "platform/gdi/image_codec.h"

#include "platform/text.h"
#include "skin/skin_arg.h"
#include "skin/skin_factory.h"
#include "skin/skin_store.h"
#include "skin/sliders/slider_elements.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace vexo::test {

namespace {

// Used both to acquire the class and to create the parent, so the two calls must agree on it.
constexpr wchar_t kParentClass[] = L"VexoSliderTestParent";

ARGB Solid(ARGB c) { return c; }

}  // namespace

bool WritePattern(const SkinFolder& folder, const std::wstring& name, int width, int height,
                  const std::function<ARGB(int, int)>& colour) {
    Gdiplus::GpBitmap* raw = nullptr;
    // A null buffer with stride 0 makes GDI+ allocate the pixels itself.
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &raw) != Ok) return false;
    GdipBitmap bitmap(raw);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) gp::GdipBitmapSetPixel(raw, x, y, colour(x, y));
    // The name is appended without a separator, so SkinDir() has to end in one.
    return SavePng(raw, folder.SkinDir() + name);
}

::testing::AssertionResult FractionsNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A length mismatch stops the loop before its first step, so expected is not read past its
    // end. A NaN fails the comparison, even against another NaN.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) same = std::fabs(actual[i] - expected[i]) < 1e-5f;
    if (same) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "got";
    for (float v : actual) failure << " " << v;
    failure << ", expected";
    for (float v : expected) failure << " " << v;
    return failure;
}

void SaveShot(Gdiplus::GpBitmap* bitmap, const std::wstring& name) {
    const wchar_t* folder = _wgetenv(L"VEXO_SKIN_SHOTS");
    // An unset or empty variable turns the shots off. The result of the save is ignored, so a bad
    // folder does not fail a test.
    if (!folder || !*folder) return;
    SavePng(bitmap, std::wstring(folder) + L"\\" + name + L".png");
}

// ---------------------------------------------------------------------------
// SliderTest

void SliderTest::SetUp() {
    SkinTest::SetUp();
    RegisterSliderElements();
    RegisterSkinElement(L"testbtn", &TestButton::Make);
    folder_ = std::make_unique<SkinFolder>();
    const SkinFolder& f = *folder_;
    // Shared by both thumb strips, whose frame index is x divided by the frame width. In the
    // 30-pixel volume strip, x 13 gives 13 / 6 = 2, the pressed frame.
    const ARGB frames[] = {kThumbNormal, kThumbHover, kThumbPressed, kThumbOther, kThumbOther};
    ASSERT_TRUE(WritePattern(f, L"thumb.png", 5 * kThumbFrameWidth, 16,
                             [&](int x, int) { return frames[x / kThumbFrameWidth]; }));
    ASSERT_TRUE(WritePattern(f, L"track.png", 20, 32, [](int, int y) { return y < 16 ? kTrackBig : kTrackMini; }));
    ASSERT_TRUE(WritePattern(f, L"down.png", 4, 16, [](int, int) { return Solid(kDownloaded); }));
    ASSERT_TRUE(WritePattern(f, L"pend.png", 6, 32, [](int, int) { return Solid(kPlayedEnd); }));
    ASSERT_TRUE(WritePattern(f, L"pbody.png", 4, 32, [](int, int) { return Solid(kPlayedBody); }));
    ASSERT_TRUE(WritePattern(f, L"skip.png", 4, 32, [](int, int) { return Solid(kSkipMarkColour); }));
    ASSERT_TRUE(WritePattern(f, L"vthumb.png", 5 * kVolumeThumbFrameWidth, 12,
                             [&](int x, int) { return frames[x / kVolumeThumbFrameWidth]; }));
    ASSERT_TRUE(WritePattern(f, L"vcap.png", 3, 4, [](int, int) { return Solid(kVolumeCap); }));
    ASSERT_TRUE(WritePattern(f, L"vbody.png", 4, 4, [](int, int) { return Solid(kVolumeBody); }));
    ASSERT_TRUE(WritePattern(f, L"vfill.png", 4, 4, [](int, int) { return Solid(kVolumeFill); }));
    // The file number equals the image slot in the volume skins, so slot n has colour
    // kSpeakerColours[n - 5]; slot 8, for example, has entry 3.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WritePattern(f, FormatW(L"spk%d.png", i + 5), 12, 12,
                                 [&](int, int) { return kSpeakerColours[i]; }));
    SetSkinLocation(f.installDir());
}

void SliderTest::TearDown() {
    RegisterSkinElement(L"testbtn", nullptr);
    SkinTest::TearDown();
    // The folder goes last, so it is still there while the base fixture tears down.
    folder_.reset();
}

ElementPtr SliderTest::Parsed(const std::wstring& xml, IVexoCallBack* owner) {
    CXmlNode node = ParseNode(xml);
    ElementPtr e(MakeSkinElement(node.GetTagName()));
    EXPECT_TRUE(e) << "no element for " << ToBytes(node.GetTagName(), CP_UTF8);
    // ASSERT_TRUE needs a void function, so a missing element is reported by the EXPECT above and
    // handed back as null.
    if (!e) return e;
    e->SetOwner(owner);
    EXPECT_EQ(e->Parse(node, owner), 1);
    return e;
}

// ---------------------------------------------------------------------------
// SliderWindowTest

void SliderWindowTest::SetUp() {
    SliderTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    WindowClassSpec classInfo;
    classInfo.name = kParentClass;
    classInfo.procedure = &WindowImpl::StaticProcedure;
    ASSERT_TRUE(parentClass_.Acquire(classInfo));
    // Left, top, right, bottom: 700 - 300 by 500 - 200 gives the 400 x 300 that Build lays the
    // window out to.
    RECT rc = {300, 200, 700, 500};
    ASSERT_TRUE(parent_.Create(kParentClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc));
    owner_.window = parent_.hwnd();
    // Positions are read when they arrive: the pointer a notification
    // carries points at the slider's live position.
    owner_.onEvent = [this](const RecordingOwner::Event& e) {
        const bool carriesPosition = e.wParam == 2 || e.wParam == 3 || e.wParam == 4;
        float position = std::nanf("");
        // lParam is treated as a pointer for these two ids only. A notification from another
        // element, say the volume bar, keeps NaN as its position whatever its code is.
        const bool slider = e.code == CommandNumberOf(L"mediaPos") || e.code == CommandNumberOf(L"2t3d_lider");
        if (slider && carriesPosition && e.lParam) position = *PointerFromArg<const float>(e.lParam);
        events_.push_back({e.code, SliderEvent{e.wParam, e.lParam, position}});
        if (hook_) hook_(e);
    };
    window_ = new CSkinWindow();
    ASSERT_TRUE(window_->CreateSkinWindow(parent_.hwnd(), kSkinWindowVisibleStyle));
    window_->SetOwner(&owner_);
}

void SliderWindowTest::TearDown() {
    // SetUp may have stopped before the window was made.
    if (window_) {
        // The skin window goes before its parent, because destroying a Win32 window also destroys
        // the windows that belong to it.
        window_->Unload();
        window_->Destroy();
        window_ = nullptr;
    }
    parent_.DestroyWindow();
    SliderTest::TearDown();
}

void SliderWindowTest::Build(const std::wstring& xml) {
    CXmlNode node = ParseNode(xml);
    window_->Parse(node, &owner_);
    window_->Layout(400, 300);
    // Drops what parsing and layout sent, so a test sees just the notifications its own input
    // causes.
    ClearEvents();
}

// Takes client coordinates. The real cursor is set to the matching screen point, so code that asks
// for the cursor position agrees with the message.
void SliderWindowTest::MoveTo(int x, int y, WPARAM keys) {
    POINT pt = {x, y};
    ::ClientToScreen(window_->hwnd(), &pt);
    ::SetCursorPos(pt.x, pt.y);
    ::SendMessageW(window_->hwnd(), WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
}

// Leaves the real cursor where it is, so call MoveTo first when its position matters.
void SliderWindowTest::Send(UINT message, int x, int y, WPARAM keys) {
    ::SendMessageW(window_->hwnd(), message, keys, MAKELPARAM(x, y));
}

std::vector<SliderEvent> SliderWindowTest::EventsOf(const wchar_t* id) {
    const int number = CommandNumberOf(id);
    std::vector<SliderEvent> found;
    for (const auto& e : events_)
        if (e.first == number) found.push_back(e.second);
    return found;
}

std::vector<int> SliderWindowTest::CodesOf(const wchar_t* id) {
    std::vector<int> codes;
    for (const SliderEvent& e : EventsOf(id)) codes.push_back(e.code);
    return codes;
}

void SliderWindowTest::ClearEvents() {
    events_.clear();
    owner_.Clear();
}

Gdiplus::GpBitmap* SliderWindowTest::Rendered() {
    window_->Render();
    return window_->BackBuffer();
}

// Does not render, so it reads whatever was painted last; call Rendered first to see a recent
// change.
ARGB SliderWindowTest::Probe(int x, int y) {
    CriticalSectionLock lock(window_->Lock());
    return PixelOf(window_->BackBuffer(), x, y);
}

}  // namespace vexo::test
