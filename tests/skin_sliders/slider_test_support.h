// Helpers of the slider tests: the test images (each part of a slider in a
// colour of its own, so a pixel tells which part was drawn there), a button
// stand-in, a fixture that registers the slider tags over a skin folder, and
// one that drives a real skin window with the mouse.
#pragma once

#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"
#include "skin/command_numbers.h"
#include "skin/skin_window.h"
#include "tests/skin/skin_test_support.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo::test {

// Colours of the test images.
constexpr ARGB kWindowBg = 0xFF000080;
constexpr ARGB kThumbNormal = 0xFFFF0000;   // frame 0
constexpr ARGB kThumbHover = 0xFF00FF00;    // frame 1
constexpr ARGB kThumbPressed = 0xFF0000FF;  // frame 2
constexpr ARGB kThumbOther = 0xFF808080;    // frames 3, 4
constexpr ARGB kTrackBig = 0xFF404040;      // seek bar rows 0..15, slider track
constexpr ARGB kTrackMini = 0xFF606060;     // seek bar rows 16..31 (the mini look, "miniH" 16)
constexpr ARGB kDownloaded = 0xFF00FFFF;
constexpr ARGB kPlayedEnd = 0xFFFFFF00;
constexpr ARGB kPlayedBody = 0xFFFF00FF;
constexpr ARGB kSkipMarkColour = 0xFFFF8000;
constexpr ARGB kVolumeCap = 0xFF804000;
constexpr ARGB kVolumeBody = 0xFF008000;
constexpr ARGB kVolumeFill = 0xFFE0E0E0;

// The test images, written into every SliderTest's skin folder:
//   thumb.png   50 x 16, five 10-pixel frames (normal, hover, pressed, other, other)
//   track.png   20 x 32, rows 0..15 kTrackBig, rows 16..31 kTrackMini
//   down.png     4 x 16 kDownloaded
//   pend.png     6 x 32 kPlayedEnd
//   pbody.png    4 x 32 kPlayedBody
//   skip.png     4 x 32 kSkipMarkColour
//   vthumb.png  30 x 12, five 6-pixel frames (normal, hover, pressed, other, other)
//   vcap.png     3 x 4 kVolumeCap; vbody.png 4 x 4 kVolumeBody; vfill.png 4 x 4 kVolumeFill
//   spk5.png .. spk9.png  speaker icons 12 x 12, one colour each (kSpeakerColours)
constexpr ARGB kSpeakerColours[5] = {0xFF101010, 0xFF303030, 0xFF505050, 0xFF707070, 0xFF900000};
constexpr int kThumbFrameWidth = 10;
constexpr int kVolumeThumbFrameWidth = 6;

// A PNG whose pixels come from a function of (x, y).
bool WritePattern(const SkinFolder& folder, const std::wstring& name, int width, int height,
                  const std::function<ARGB(int, int)>& colour);

// Saves a bitmap as a PNG into the folder named by VEXO_SKIN_SHOTS, when it is
// set, so a person can look at what the widgets draw.
void SaveShot(Gdiplus::GpBitmap* bitmap, const std::wstring& name);

// Tag "testbtn": a block of kind 3 (what the volume bar takes for its speaker
// button and the volume group for its mute buttons), recording its commands.
class TestButton : public TestBlock {
public:
    static CSkinCtrl* Make() { return new TestButton(); }
    TestButton() { kind_ = 3; }
};

// Fractions compared to within 1e-5, all of them and in order.
::testing::AssertionResult FractionsNear(const std::vector<float>& actual, const std::vector<float>& expected);

// Ownership of a parsed element in tests.
using ElementPtr = std::unique_ptr<CSkinCtrl, SkinDeleter>;

class SliderTest : public SkinTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The element the root tag of xml makes, parsed (and owned by owner).
    ElementPtr Parsed(const std::wstring& xml, IVexoCallBack* owner = nullptr);

    std::unique_ptr<SkinFolder> folder_;
};

// One notification of an element as it arrived: the code (wparam), and the
// position the pointer in lparam pointed at then, for the codes that carry one.
struct SliderEvent {
    int code;
    int value;       // lparam
    float position;  // *lparam for the press, drag and release codes; NaN otherwise
};

// A real skin window on a real parent, laid out at 400 x 300 inside it.
class SliderWindowTest : public SliderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses the window from a "subview" element.
    void Build(const std::wstring& xml);
    template <typename T>
    T* Find(const wchar_t* id) {
        return dynamic_cast<T*>(window_->FindChild(id));
    }

    // The pointer really goes there, and the window hears of it.
    void MoveTo(int x, int y, WPARAM keys = 0);
    void Send(UINT message, int x, int y, WPARAM keys = 0);
    void Press(int x, int y) { Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON); }
    void DragTo(int x, int y) { MoveTo(x, y, MK_LBUTTON); }
    void Release(int x, int y) { Send(WM_LBUTTONUP, x, y); }

    // The notifications of the element with this id, in order.
    std::vector<SliderEvent> EventsOf(const wchar_t* id);
    std::vector<int> CodesOf(const wchar_t* id);
    void ClearEvents();

    // Renders the window and returns its back buffer.
    Gdiplus::GpBitmap* Rendered();
    // A pixel of the back buffer, read under the window's lock (the
    // animation thread may be painting it).
    ARGB Probe(int x, int y);

    WindowClassUse parentClass_;
    class Parent : public WindowImpl {
    public:
        ~Parent() override {
            if (hwnd()) DestroyWindow();
        }

    protected:
        bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    } parent_;
    RecordingOwner owner_;
    // Runs after each message reached the owner (and was recorded).
    std::function<void(const RecordingOwner::Event&)> hook_;
    CSkinWindow* window_ = nullptr;

private:
    std::vector<std::pair<int, SliderEvent>> events_;  // (message, event)
};

}  // namespace vexo::test
