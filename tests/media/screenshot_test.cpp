// The picture in a real window: letterboxed with black bars, stretched, and
// repainted in part. Saves what the window shows as a PNG in the build folder.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"
#include "tests/media/window_capture.h"

#include "tools/avigen/frame_mark.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

bool Dark(uint32_t px) { return (px & 0xFF) < 24 && ((px >> 8) & 0xFF) < 24 && ((px >> 16) & 0xFF) < 24; }

// The frame number read from a rectangle of the captured window.
int MarkIn(const Pixels& p, const RECT& r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    const auto* top = reinterpret_cast<const uint8_t*>(&p.argb[static_cast<size_t>(r.top) * p.width + r.left]);
    return avigen::ReadFrameMark(top, static_cast<ptrdiff_t>(p.width) * 4, w, h, 4);
}

class MediaScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        ASSERT_NE(window.get(), nullptr);
        engine->SetEventSink(&events);
        engine->SetVideoWindow(window.get());
        ASSERT_TRUE(MakeClip(dir.File(L"clip.avi"), SmallClip(2.0, 320, 240), &clip));
        ASSERT_EQ(engine->Open(clip.path.c_str(), 0, 0), kEngineOk);
        engine->Pause();
        ASSERT_TRUE(events.WaitFor("S2"));
        ASSERT_EQ(engine->SetPosition(FrameTime25(23)), kEngineOk);
        window.Pump();
    }
    void TearDown() override { engine.Clear(); }

    TempDir dir;
    Clip clip;
    EventRecorder events;
    LoadedEngine engine;
    TestWindow window{640, 360};
};

TEST_F(MediaScreenshot, LetterboxedPictureWithBlackBars) {
    ASSERT_EQ(engine->RefreshAfterSeek(nullptr), kEngineOk);
    Pixels shot;
    ASSERT_TRUE(CaptureClient(window.get(), &shot));
    std::wstring png = WindowsPathOf(VEXO_MEDIA_TEST_OUTPUT) + L"\\media_letterbox.png";
    EXPECT_TRUE(SavePng(shot, png));

    // 4:3 in 640x360: a 480x360 picture between two 80-pixel bars.
    for (int y = 0; y < 360; y += 40) {
        EXPECT_TRUE(Dark(shot.At(10, y))) << y;
        EXPECT_TRUE(Dark(shot.At(629, y))) << y;
    }
    EXPECT_EQ(MarkIn(shot, RECT{80, 0, 560, 360}), 23);
    int mode = -1, scratch = 0;
    engine->GetViewFrame(&mode, &scratch);
    EXPECT_EQ(mode, 0);
}

TEST_F(MediaScreenshot, StretchFillsAndAspectModesReshape) {
    ASSERT_EQ(engine->SetAspect(kAspectDefault, 1), kEngineOk);
    Pixels stretched;
    ASSERT_TRUE(CaptureClient(window.get(), &stretched));
    EXPECT_TRUE(SavePng(stretched, WindowsPathOf(VEXO_MEDIA_TEST_OUTPUT) + L"\\media_stretch.png"));
    EXPECT_FALSE(Dark(stretched.At(10, 100)));
    EXPECT_EQ(MarkIn(stretched, RECT{0, 0, 640, 360}), 23);
    int mode = -1, scratch = 0;
    engine->GetViewFrame(&mode, &scratch);
    EXPECT_EQ(mode, 1);

    // 16:9 fills this 16:9 window.
    ASSERT_EQ(engine->SetAspect(kAspect16x9, 0), kEngineOk);
    Pixels wide;
    ASSERT_TRUE(CaptureClient(window.get(), &wide));
    EXPECT_FALSE(Dark(wide.At(10, 100)));
    engine->GetViewFrame(&mode, &scratch);
    EXPECT_EQ(mode, 3);
    EXPECT_NE(engine->SetAspect(3, 0), kEngineOk);
}

TEST_F(MediaScreenshot, RepaintOfAnAreaTouchesOnlyThatArea) {
    ASSERT_EQ(engine->RefreshAfterSeek(nullptr), kEngineOk);
    PaintClient(window.get(), RGB(255, 255, 255));
    RECT area{0, 0, 320, 360};  // the left half: a bar and part of the picture
    ASSERT_EQ(engine->RefreshAfterSeek(&area), kEngineOk);
    Pixels shot;
    ASSERT_TRUE(CaptureClient(window.get(), &shot));
    EXPECT_TRUE(Dark(shot.At(10, 180)));                // repainted bar
    EXPECT_EQ(shot.At(630, 180) & 0xFFFFFF, 0xFFFFFFu);  // untouched right bar
    EXPECT_EQ(shot.At(500, 20) & 0xFFFFFF, 0xFFFFFFu);
}

// A repaint copies what was composed, so what changed since must not be
// left out: the window's size, and the aspect asked for.
TEST_F(MediaScreenshot, RepaintsFollowTheWindowSizeAndTheAspect) {
    ASSERT_EQ(engine->SetAspect(kAspectDefault, 1), kEngineOk);
    // The same aspect again draws the composed picture over whatever covers it.
    PaintClient(window.get(), RGB(255, 255, 255));
    ASSERT_EQ(engine->SetAspect(kAspectDefault, 1), kEngineOk);
    Pixels same;
    ASSERT_TRUE(CaptureClient(window.get(), &same));
    EXPECT_EQ(MarkIn(same, RECT{0, 0, 640, 360}), 23);
    EXPECT_NE(same.At(10, 180) & 0xFFFFFF, 0xFFFFFFu);

    // Back to the picture's own shape: the bars come back.
    ASSERT_EQ(engine->SetAspect(kAspectDefault, 0), kEngineOk);
    Pixels boxed;
    ASSERT_TRUE(CaptureClient(window.get(), &boxed));
    EXPECT_TRUE(Dark(boxed.At(10, 180)));
    EXPECT_EQ(MarkIn(boxed, RECT{80, 0, 560, 360}), 23);

    // A narrower window: 4:3 in 320x360 is 320x240 between two 60-pixel bars.
    RECT outer{}, client{};
    ASSERT_TRUE(::GetWindowRect(window.get(), &outer));
    ASSERT_TRUE(::GetClientRect(window.get(), &client));
    const int frameWidth = (outer.right - outer.left) - client.right;
    ASSERT_TRUE(::SetWindowPos(window.get(), nullptr, 0, 0, 320 + frameWidth, outer.bottom - outer.top,
                               SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_TRUE(::GetClientRect(window.get(), &client));
    ASSERT_EQ(client.right, 320);
    ASSERT_EQ(client.bottom, 360);
    ASSERT_EQ(engine->RefreshAfterSeek(nullptr), kEngineOk);
    Pixels narrow;
    ASSERT_TRUE(CaptureClient(window.get(), &narrow));
    EXPECT_TRUE(Dark(narrow.At(160, 20)));
    EXPECT_TRUE(Dark(narrow.At(160, 339)));
    EXPECT_EQ(MarkIn(narrow, RECT{0, 60, 320, 300}), 23);
}

// A picture that arrives while the window is hidden is painted by the first
// repaint once the window is shown, not lost and not an older one.
TEST_F(MediaScreenshot, APictureShownWhileTheWindowIsHiddenIsPaintedOnceItIsShown) {
    ASSERT_EQ(engine->RefreshAfterSeek(nullptr), kEngineOk);
    ::ShowWindow(window.get(), SW_HIDE);
    ASSERT_EQ(engine->SetPosition(FrameTime25(40)), kEngineOk);
    window.Pump();
    ::ShowWindow(window.get(), SW_SHOW);
    PaintClient(window.get(), RGB(255, 255, 255));
    ASSERT_EQ(engine->RefreshAfterSeek(nullptr), kEngineOk);
    Pixels shot;
    ASSERT_TRUE(CaptureClient(window.get(), &shot));
    EXPECT_TRUE(Dark(shot.At(10, 180)));
    EXPECT_EQ(MarkIn(shot, RECT{80, 0, 560, 360}), 40);
}

}  // namespace
}  // namespace vexo::test
