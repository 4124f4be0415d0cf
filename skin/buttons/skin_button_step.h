// CSkinButton_Step (tag "step_btn"): a text button that repeats while held:
// it reports the press at once, then a repeat tick after 400 ms, ten more
// 100 ms apart and then one every 50 ms until it is released. One button
// steps at a time, on a thread timer of the user-interface thread.
#pragma once

#include "skin/buttons/skin_button_text.h"

#include <windows.h>

namespace vexo {

// Repeat intervals in milliseconds, and the ticks at which they change.
constexpr UINT kStepFirstDelayMs = 400;
constexpr UINT kStepRepeatMs = 100;
constexpr UINT kStepFastRepeatMs = 50;
constexpr int kStepRepeatFromTick = 1;
constexpr int kStepFastFromTick = 11;

class CSkinButton_Step : public CSkinButton_Text {
public:
    static CSkinCtrl* Make() { return new CSkinButton_Step(); }
    CSkinButton_Step();

    void Unload() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;

    // The repeat in progress, process-wide: the button being held (null when
    // none), the ticks so far and the interval of the timer now.
    static CSkinButton_Step* SteppingButton();
    static int RepeatTicks();
    static UINT RepeatInterval();

protected:
    // The timer dies with its button.
    ~CSkinButton_Step() override;

private:
    void StartRepeat();
    void StopRepeatIfMine();
    static void CALLBACK OnRepeatTimer(HWND, UINT, UINT_PTR timer, DWORD);
};

}  // namespace vexo
