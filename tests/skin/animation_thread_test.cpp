// The animation thread rests until it is woken: no pass runs while nothing
// is dirty or moving, a wake-up brings one pass, a pass that asks for more
// keeps it going, a thread left idle ends and the next wake-up brings a new
// one, and stopping ends it from rest, from a pass and from a window whose
// element never stops animating.
#include "skin/animation_thread.h"
#include "skin/skin_factory.h"
#include "skin/skin_state.h"
#include "skin/skin_window.h"
#include "tests/skin/skin_test_support.h"

#include <atomic>

using namespace vexo;
using namespace vexo::test;

namespace {

// How long a quiet stretch lasts: long enough for a periodic thread to have
// run many passes, which is what these tests must rule out.
constexpr DWORD kQuietMs = 300;

// Lets the quiet time pass while still handling this thread's window messages, because another
// thread that sends a message to one of its windows is held up until the message is handled.
void Quiet() {
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000010
    // it gives 0x20, that is 32 ms.
    while (::GetTickCount() - start < kQuietMs) {
        PumpMessages();
        ::Sleep(10);
    }
}

TEST(AnimationThread, RunsOnePassWhenStartedThenRestsUntilWoken) {
    // Atomic because the callback runs on the animation thread while the test reads the count
    // here.
    std::atomic<int> calls{0};
    AnimationThread thread;
    ASSERT_TRUE(thread.Start([&] {
        ++calls;
        return false;
    }));
    // Waiting for both the count and the rest means the quiet stretch begins with the first pass
    // fully over, so a later change of the count can only be an extra pass.
    ASSERT_TRUE(WaitUntil([&] { return thread.Resting() && thread.Passes() == 1; }));
    Quiet();
    EXPECT_EQ(thread.Passes(), 1u) << "passes ran while nothing asked for one";

    thread.Wake();
    ASSERT_TRUE(WaitUntil([&] { return thread.Passes() == 2 && thread.Resting(); }));
    Quiet();
    EXPECT_EQ(thread.Passes(), 2u);
    EXPECT_EQ(calls, 2);
    thread.Stop();
    EXPECT_FALSE(thread.Running());
}

TEST(AnimationThread, AnIdleThreadEndsAndTheNextWakeUpStartsAnother) {
    AnimationThread thread;
    ASSERT_TRUE(thread.Start([] { return false; }));
    EXPECT_TRUE(thread.ThreadAlive());
    // The wait names its own limit of 10000, since the thread ends only after it has been left
    // idle.
    ASSERT_TRUE(WaitUntil([&] { return !thread.ThreadAlive(); }, 10000)) << "the idle thread never ended";
    // Running speaks of the animation and ThreadAlive of the thread behind it. An idle end changes
    // only the second, which is why a later Wake still works.
    EXPECT_TRUE(thread.Running()) << "the animation itself goes on";
    EXPECT_TRUE(thread.Resting());
    EXPECT_EQ(thread.Passes(), 1u);

    thread.Wake();
    // Checked with no wait in between, so Wake must have the new thread in place before it
    // returns. The pass count goes on from the old thread: 1 before, 2 after.
    EXPECT_TRUE(thread.ThreadAlive());
    ASSERT_TRUE(WaitUntil([&] { return thread.Passes() == 2 && thread.Resting(); }));

    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_FALSE(thread.ThreadAlive());
    thread.Wake();
    // After Stop a wake-up must not bring the thread back, and the count stays at 2.
    EXPECT_FALSE(thread.ThreadAlive()) << "a stopped animation started a thread";
    EXPECT_EQ(thread.Passes(), 2u);
}

TEST(AnimationThread, APassThatAsksForMoreIsFollowedUntilItStopsAsking) {
    std::atomic<int> left{5};
    AnimationThread thread;
    // Starting from 5, the passes leave 4, 3, 2 and 1 and ask for more. The fifth leaves 0 and
    // returns false, so five passes are expected.
    ASSERT_TRUE(thread.Start([&] { return --left > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return left == 0 && thread.Resting(); }));
    // A pass too many would show here as a count of 6.
    Quiet();
    EXPECT_EQ(thread.Passes(), 5u);
    thread.Stop();
}

TEST(AnimationThread, WakeUpsDuringAPassMakeOneMorePass) {
    // The two flags hold the first pass open: inPass tells the test that the pass has begun,
    // release lets it end. They are declared before the thread object and so outlive it, as its
    // callback refers to them.
    std::atomic<bool> inPass{false}, release{false};
    AnimationThread thread;
    ASSERT_TRUE(thread.Start([&] {
        inPass = true;
        while (!release) ::Sleep(1);
        inPass = false;
        return false;
    }));
    ASSERT_TRUE(WaitUntil([&] { return inPass.load(); }));
    // All five calls fall inside the first pass, which cannot end before release is set. The
    // second pass finds release still true and runs straight through, giving 1 + 1 = 2 passes.
    for (int i = 0; i < 5; ++i) thread.Wake();
    release = true;
    ASSERT_TRUE(WaitUntil([&] { return thread.Passes() == 2 && thread.Resting(); }));
    Quiet();
    EXPECT_EQ(thread.Passes(), 2u) << "five wake-ups during one pass ask for one more";
    thread.Stop();
}

TEST(AnimationThread, StopsFromRestFromItsOwnPassAndWhileBusy) {
    struct Case {
        const char* what;
        bool stopInPass;
        bool busy;
    } cases[] = {
        {"resting", false, false},
        {"asked by its own pass", true, false},
        {"in the middle of passes that never end", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationThread thread;
        AnimationThread* self = &thread;
        ASSERT_TRUE(thread.Start([&] {
            // Here Stop is called on the animation thread itself, so it cannot wait for that
            // thread to end without waiting for itself.
            if (c.stopInPass) self->Stop();
            return c.busy;
        }));
        if (c.stopInPass) {
            // The stop happens on the other thread at a time the test does not control, so its
            // effect is awaited rather than checked at once.
            EXPECT_TRUE(WaitUntil([&] { return !thread.Running(); }));
        } else {
            // A busy thread asks for another pass every time and never rests, so for that case one
            // finished pass is enough. The resting case must really be at rest before it is
            // stopped.
            ASSERT_TRUE(WaitUntil([&] { return thread.Passes() >= 1 && (c.busy || thread.Resting()); }));
            thread.Stop();
        }
        EXPECT_FALSE(thread.Running());
        EXPECT_TRUE(thread.StopRequested());
    }
}

// The block covers 10 to 29 both ways, so the pixel at 15,15 that the tests read lies inside it.
constexpr wchar_t kOneBlock[] =
    L"<subview width='100' height='60'>"
    L"  <block id='play' x='10' y='10' width='20' height='20' bgcolor='FFFF0000'/>"
    L"</subview>";

class AnimationWindowTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 200, 200, 200, 120, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        owner_.window = host_;
        window_ = new CSkinWindow();
        ASSERT_TRUE(window_->CreateSkinWindow(host_, kSkinWindowVisibleStyle));
        window_->SetOwner(&owner_);
        CXmlNode node = ParseNode(kOneBlock);
        window_->Parse(node, &owner_);
        window_->Layout(200, 120);
        // The cast is unchecked and relies on the markup's block element being made as a
        // TestBlock.
        block_ = static_cast<TestBlock*>(window_->FindChild(L"play"));
        ASSERT_NE(block_, nullptr);
    }
    void TearDown() override {
        // The teardown test destroys the window itself and sets the pointer to null, so this part
        // is skipped for it. Destroy is the last use of the object, and no delete follows.
        if (window_) {
            window_->Unload();
            window_->Destroy();
        }
        ::DestroyWindow(host_);
        // Runs after every test, though only one registers the name, so that a test leaving early
        // on a failed ASSERT does not pass its maker on to later ones.
        RegisterSkinElement(L"endless", nullptr);
        SkinTest::TearDown();
    }
    const AnimationThread& Thread() const { return window_->Animation(); }
    bool Rests() const { return Thread().Resting(); }

    HWND host_ = nullptr;
    RecordingOwner owner_;
    CSkinWindow* window_ = nullptr;
    TestBlock* block_ = nullptr;
};

TEST_F(AnimationWindowTest, AnIdleWindowRunsNoPassesAndADirtyElementWakesIt) {
    ASSERT_TRUE(window_->AnimationRunning());
    ASSERT_TRUE(WaitUntil([&] { return Rests() && Thread().Passes() >= 1; }));
    // The count is noted rather than expected to be 1, as parsing and layout in SetUp may have
    // brought more than one pass.
    const unsigned passes = Thread().Passes();
    const int ticks = block_->ticks;
    Quiet();
    EXPECT_EQ(Thread().Passes(), passes) << "an idle window woke its thread";
    EXPECT_EQ(block_->ticks, ticks);

    // The element changes and says so: the thread ticks it and paints.
    block_->fill = 0xFF00FF00;
    block_->repaintOnTick = true;
    // MarkDirty comes after the colour and the flag: the thread may tick the element as soon as it
    // is woken and must find both already set.
    block_->MarkDirty();
    ASSERT_TRUE(WaitUntil([&] { return RgbOf(PixelOf(window_->BackBuffer(), 15, 15)) == 0x00FF00u; }));
    EXPECT_GT(block_->ticks.load(), ticks);
    ASSERT_TRUE(WaitUntil([&] { return Rests(); }));
    const unsigned after = Thread().Passes();
    Quiet();
    EXPECT_EQ(Thread().Passes(), after) << "the thread did not rest again";
    // A paused player keeps no animation thread at all.
    ASSERT_TRUE(WaitUntil([&] { return !Thread().ThreadAlive(); }, 10000));
    EXPECT_TRUE(window_->AnimationRunning());
    block_->fill = 0xFF0000FF;
    block_->repaintOnTick = true;
    block_->MarkDirty();
    ASSERT_TRUE(WaitUntil([&] { return RgbOf(PixelOf(window_->BackBuffer(), 15, 15)) == 0x0000FFu; }));
}

TEST_F(AnimationWindowTest, AHiddenWindowRestsThroughWakeUpsAndTakesThemUpWhenShown) {
    ASSERT_TRUE(WaitUntil([&] { return Rests() && Thread().Passes() >= 1; }));
    window_->SetState(kSkinStateHide);
    block_->fill = 0xFF0000FF;
    block_->repaintOnTick = true;
    block_->MarkDirty();
    ASSERT_TRUE(WaitUntil([&] { return Rests(); }));
    // Noted only once the thread rests after hiding, so a tick that was already under way is not
    // held against the hidden window.
    const int ticks = block_->ticks;
    Quiet();
    EXPECT_EQ(block_->ticks, ticks) << "a hidden window's element was ticked";
    EXPECT_TRUE(block_->repaintOnTick) << "the repaint was taken while hidden";

    // Showing paints the window at once (its background is erased); the
    // thread then ticks the element and takes up its repaint request.
    window_->SetState(kSkinStateShow);
    // The flag going back to false is the sign that a tick has taken the request up.
    ASSERT_TRUE(WaitUntil([&] { return !block_->repaintOnTick; })) << "the thread never took the request up";
    EXPECT_GT(block_->ticks.load(), ticks);
    EXPECT_EQ(RgbOf(PixelOf(window_->BackBuffer(), 15, 15)), 0x0000FFu);
}

// An element that repaints on every tick keeps the thread running; the
// window is unloaded and destroyed in the middle of it.
class EndlessBlock : public TestBlock {
public:
    // Always asks for a repaint, so the thread is never without a reason for another pass.
    bool Tick() override {
        ++ticks;
        return true;
    }
};

TEST_F(AnimationWindowTest, TeardownWhileAnAnimationRunsEndsTheThread) {
    RegisterSkinElement(L"endless", [] { return static_cast<CSkinCtrl*>(new EndlessBlock()); });
    CXmlNode node = ParseNode(L"<subview width='100' height='60'><endless id='e' width='20' height='20'/></subview>");
    window_->Parse(node, &owner_);
    window_->Layout(200, 120);
    auto* endless = static_cast<TestBlock*>(window_->FindChild(L"e"));
    ASSERT_NE(endless, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return endless->ticks >= 3; }));
    const int ticks = endless->ticks;
    // The first wait shows that the ticks began, this one that they go on: with 3 counted, it
    // waits for 6.
    ASSERT_TRUE(WaitUntil([&] { return endless->ticks >= ticks + 3; })) << "the animation is not running";

    // Unload alone must end the animation, which is checked before Destroy. The endless element is
    // not touched from here on.
    window_->Unload();
    EXPECT_FALSE(window_->AnimationRunning());
    window_->Destroy();
    // Keeps TearDown from unloading and destroying the window a second time.
    window_ = nullptr;
}

}  // namespace
