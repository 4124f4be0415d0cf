// Sliders and threads: commands and handlers hold the lock of the window
// whose tree they change, and a window keeps painting (on its animation
// thread) while another thread streams positions and download maps into its
// seek bar and volume, with the mouse and resizes going on, without a crash
// or a deadlock.
#include "platform/thread.h"
#include "skin/skin_arg.h"
#include "skin/skin_factory.h"
#include "skin/skin_message.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/sliders/skin_volume.h"
#include "skin/sliders/skin_volume_ctrls.h"
#include "skin/sliders/slider_notify.h"
#include "tests/skin_sliders/slider_test_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

using namespace vexo;
using namespace vexo::test;

namespace {

constexpr DWORD kNoHangMs = 120000;  // only keeps a deadlock from hanging the run

// Whether another thread finds the lock taken.
bool HeldElsewhere(CriticalSection& lock) {
    bool got = false;
    Thread other;
    other.Start([&] {
        got = lock.TryEnter();
        if (got) lock.Leave();
        return DWORD{0};
    });
    other.Join();
    return !got;
}

// An owner that may be called from any thread: it counts, and remembers
// whether the painting reports came from a thread other than the test's.
class CountingOwner : public IVexoCallBack {
public:
    int OnEngineEvent(int code, int wParam, int lParam) override {
        if (code == kSkinMsgGetWindow) return ArgFromPointer(window);
        if (code == kMsgSeekBarPaint) {
            ++paints;
            if (::GetCurrentThreadId() != testThread) ++paintsElsewhere;
        } else {
            ++others;
        }
        if (onEvent) onEvent(code, wParam, lParam);
        return 0;
    }
    HWND window = nullptr;
    DWORD testThread = ::GetCurrentThreadId();
    std::atomic<int> paints{0}, paintsElsewhere{0}, others{0};
    std::function<void(int, int, int)> onEvent;  // set while no other thread calls
};

// Tag "lockprobe": a button stand-in that, when commanded, asks whether its
// window's lock is held (by the thread that commands it).
class LockProbe : public TestButton {
public:
    static CSkinCtrl* Make() { return new LockProbe(); }
    int DoCommand(const wchar_t* name, int wParam, int lParam) override {
        if (lock) heldWhenCommanded.push_back(HeldElsewhere(*lock));
        return TestButton::DoCommand(name, wParam, lParam);
    }
    CriticalSection* lock = nullptr;
    std::vector<bool> heldWhenCommanded;
};

// The window of SliderWindowTest, owned by an owner that may be called from
// any thread.
class SliderThreads : public SliderWindowTest {
protected:
    void SetUp() override {
        SliderWindowTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterSkinElement(L"lockprobe", &LockProbe::Make);
        counting_.window = parent_.hwnd();
        window_->SetOwner(&counting_);
    }
    void TearDown() override {
        SliderWindowTest::TearDown();
        RegisterSkinElement(L"lockprobe", nullptr);
    }
    CountingOwner counting_;
};

const wchar_t kVolumeImages[] =
    L" imagenum='10' image0='vthumb.png' image1='vcap.png' image2='vbody.png' image3='vcap.png'"
    L" image4='vfill.png' image5='spk5.png' image6='spk6.png' image7='spk7.png' image8='spk8.png'"
    L" image9='spk9.png'";

std::wstring PlayerSkin() {
    return std::wstring(L"<subview width='1' height='100' bgcolor='FF000080'>"
                        L"  <playslider id='mediaPos' x='20' y='30' width='-80' height='16' image0='thumb.png'"
                        L"   image1='track.png' image2='pend.png' image3='down.png' image4='pbody.png'"
                        L"   image5='skip.png'/>"
                        L"  <volumectrls id='volctrls' x='20' y='60' width='200' height='20'>"
                        L"    <lockprobe id='mute' x='20' y='64' width='12' height='12'/>"
                        L"    <lockprobe id='unmute' x='20' y='64' width='12' height='12'/>"
                        L"    <volumebtn id='volume' x='40' y='64' width='123' height='12'") +
           kVolumeImages + L"><lockprobe id='spk' width='12' height='12'/></volumebtn>"
                           L"  </volumectrls>"
                           L"</subview>";
}

TEST_F(SliderThreads, CommandsAndHandlersChangeTheTreeUnderTheWindowsLock) {
    Build(PlayerSkin());
    auto* group = dynamic_cast<CSkinVolumeCtrls*>(window_->FindChild(L"volctrls"));
    auto* mute = dynamic_cast<LockProbe*>(window_->FindChild(L"mute"));
    auto* speaker = dynamic_cast<LockProbe*>(window_->FindChild(L"spk"));
    auto* bar = dynamic_cast<CSkinPlaySlider*>(window_->FindChild(L"mediaPos"));
    ASSERT_TRUE(group && mute && speaker && bar);
    mute->lock = speaker->lock = &window_->Lock();

    group->DoCommand(L"SetImg", 0, 0);            // the group passes "SetImage" to the mute button
    group->DoCommand(L"SetPos", 0, 70);           // the bar gives its speaker a new icon
    EXPECT_EQ(mute->heldWhenCommanded, (std::vector<bool>{true}));
    EXPECT_EQ(speaker->heldWhenCommanded, (std::vector<bool>{true}));

    // A press (which the window does not lock) notifies under the lock.
    std::vector<bool> held;
    counting_.onEvent = [&](int code, int, int) {
        if (code == CommandNumberOf(L"mediaPos")) held.push_back(HeldElsewhere(window_->Lock()));
    };
    bar->OnLButtonDown(100, 38);
    bar->OnLButtonUp(100, 38);
    counting_.onEvent = nullptr;
    EXPECT_EQ(held, (std::vector<bool>{true, true}));
}

TEST_F(SliderThreads, PaintingGoesOnWhileAnotherThreadStreamsCommands) {
    Build(PlayerSkin());
    auto* bar = dynamic_cast<CSkinPlaySlider*>(window_->FindChild(L"mediaPos"));
    ISkin* group = window_->FindChild(L"volctrls");
    ASSERT_TRUE(bar && group);
    ASSERT_TRUE(window_->AnimationRunning());
    bar->SetPositionReporting(true);  // every paint of the bar reaches the owner

    std::atomic<bool> done{false};
    std::atomic<int> rounds{0};
    Thread worker;
    ASSERT_TRUE(worker.Start([&] {
        uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        std::vector<uint8_t> bits(200);
        const int counts[] = {10, 0, 37, 200, 1000, -3, 1};
        for (int i = 0; i < 3000; ++i) {
            float p = static_cast<float>(next() % 1400) / 1000.0f - 0.2f;  // -0.2 .. 1.2
            if (i % 17 == 0) p = std::nanf("");
            bar->DoCommand(L"SetPos", 0, ArgFromPointer(&p));
            for (uint8_t& b : bits) b = static_cast<uint8_t>(next());
            const int count = counts[i % 7];
            const int bytes = i % 5 == 0 ? 3 : std::min(200, std::max(0, (count + 7) / 8));
            bar->SetDownloadMap(bits.data(), count, bytes, static_cast<uint32_t>(i), 0);
            if (i % 37 == 0) bar->DoCommand(L"ClearLoadInfo", 0, 0);
            if (i % 11 == 0) {
                float s = static_cast<float>(next() % 1200) / 1000.0f, e = static_cast<float>(next() % 1000) / 1000.0f;
                bar->DoCommand(L"ShowSkip", 1, 0);
                bar->DoCommand(L"SetSkip", ArgFromPointer(&s), ArgFromPointer(&e));
            }
            if (i % 13 == 0) bar->DoCommand(L"SetBig", i & 1, 0);
            group->DoCommand(L"SetPos", 0, static_cast<int>(next() % 120) - 10);
            if (i % 29 == 0) group->DoCommand(L"SetMute", i & 1, 0);
            ++rounds;
        }
        done = true;
        return DWORD{0};
    }));

    // Meanwhile the user drags the seek bar and the volume, and the window
    // is resized now and then.
    const DWORD start = ::GetTickCount();
    int step = 0;
    while (!done && ::GetTickCount() - start < kNoHangMs) {
        const int x = 20 + (step * 7) % 320;
        switch (step % 6) {
        case 0: Send(WM_MOUSEMOVE, x, 38); break;
        case 1: Send(WM_LBUTTONDOWN, x, 38, MK_LBUTTON); break;
        case 2: Send(WM_MOUSEMOVE, x + 15, 38, MK_LBUTTON); break;
        case 3: Send(WM_LBUTTONUP, x + 15, 38); break;
        case 4: Send(WM_MOUSEMOVE, 60 + step % 120, 70); break;
        case 5: Send(WM_LBUTTONDOWN, 60 + step % 120, 68, MK_LBUTTON);
                Send(WM_MOUSEMOVE, 70 + step % 120, 68, MK_LBUTTON);
                Send(WM_LBUTTONUP, 70 + step % 120, 68);
                break;
        }
        if (step % 50 == 0) window_->Layout(step % 100 ? 250 : 400, 300);
        if (step % 20 == 0) window_->Render();
        PumpMessages();
        ++step;
    }
    ASSERT_TRUE(done) << "no deadlock: only " << rounds << " rounds in the time";
    worker.Join();

    // The animation thread painted the bar as well (at the latest now).
    EXPECT_TRUE(WaitUntil([&] {
        const float p = 0.5f;
        bar->DoCommand(L"SetPos", 0, ArgFromPointer(&p));
        const float q = 0.25f;
        bar->DoCommand(L"SetPos", 0, ArgFromPointer(&q));
        return counting_.paintsElsewhere > 0;
    }, 10000));
    EXPECT_GE(bar->Position(), 0.0f);
    EXPECT_LE(bar->Position(), 1.0f);
    Gdiplus::GpBitmap* back = nullptr;
    window_->Render();
    {
        CriticalSectionLock hold(window_->Lock());
        back = window_->BackBuffer();
        SaveShot(back, L"after_stress");
        EXPECT_NE(back, nullptr);
    }
}

}  // namespace
