#include "skin/buttons/skin_button_step.h"

#include "skin/skin_kind.h"

namespace vexo {

namespace {

struct StepRepeat {
    UINT_PTR timer = 0;
    int ticks = 0;
    UINT interval = 0;
    CSkinButton_Step* button = nullptr;
};

// User-interface thread only, like the timer itself.
StepRepeat& Repeat() {
    static StepRepeat repeat;
    return repeat;
}

void StopRepeat() {
    StepRepeat& r = Repeat();
    if (r.timer) ::KillTimer(nullptr, r.timer);
    r = StepRepeat();
}

}  // namespace

CSkinButton_Step::CSkinButton_Step() { kind_ = kSkinKindStepButton; }

CSkinButton_Step::~CSkinButton_Step() { StopRepeatIfMine(); }

void CSkinButton_Step::Unload() {
    StopRepeatIfMine();
    CSkinButton_Text::Unload();
}

CSkinButton_Step* CSkinButton_Step::SteppingButton() { return Repeat().button; }
int CSkinButton_Step::RepeatTicks() { return Repeat().ticks; }
UINT CSkinButton_Step::RepeatInterval() { return Repeat().interval; }

void CSkinButton_Step::StopRepeatIfMine() {
    if (Repeat().button == this) StopRepeat();
}

void CSkinButton_Step::StartRepeat() {
    // A second button pressed while one steps takes the repeat over.
    StopRepeat();
    StepRepeat& r = Repeat();
    r.button = this;
    r.interval = kStepFirstDelayMs;
    r.timer = ::SetTimer(nullptr, 0, r.interval, &CSkinButton_Step::OnRepeatTimer);
    if (!r.timer) r = StepRepeat();
}

void CALLBACK CSkinButton_Step::OnRepeatTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    StepRepeat& r = Repeat();
    if (timer != r.timer || !r.button) return;
    ++r.ticks;
    UINT interval = r.interval;
    if (r.ticks == kStepRepeatFromTick) interval = kStepRepeatMs;
    if (r.ticks == kStepFastFromTick) interval = kStepFastRepeatMs;
    if (interval != r.interval) {
        ::KillTimer(nullptr, r.timer);
        r.interval = interval;
        r.timer = ::SetTimer(nullptr, 0, interval, &CSkinButton_Step::OnRepeatTimer);
    }
    // Last: the owner may release or unload the button in its answer, which
    // ends the repeat.
    r.button->Notify(kButtonPress, 0);
}

bool CSkinButton_Step::OnLButtonDown(int x, int y) {
    LifeToken::Watch watch = life_.Observe();
    const bool pressed = CSkinButton::OnLButtonDown(x, y);
    // Only a press the button takes repeats (not one on a disabled button).
    if (!pressed || !watch.Alive()) return pressed;
    StartRepeat();
    Notify(kButtonEnter, 0);
    return true;
}

bool CSkinButton_Step::OnLButtonUp(int x, int y) {
    // Stopped first: the click may unload the button.
    StopRepeatIfMine();
    return CSkinButton::OnLButtonUp(x, y);
}

}  // namespace vexo
