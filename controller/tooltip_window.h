// The tooltip window the skin windows show their elements' tips through
// (they ask the controller for it with code 0x402A): one per controller.
#pragma once

#include "platform/handle.h"

#include <windows.h>

namespace vexo {

// The tooltip goes with its owner when the owner goes first.
struct TooltipWindowTraits {
    using Type = HWND;
    static Type invalid() { return nullptr; }
    static void close(Type h) {
        if (::IsWindow(h)) ::DestroyWindow(h);
    }
};
using UniqueTooltipWindow = Unique<TooltipWindowTraits>;

constexpr int kTooltipMaxWidth = 512;     // pixels; longer tips wrap
constexpr int kTooltipAutoPopMs = 4000;   // how long a tip stays

// A top-most pop-up "tooltips_class32" window owned by `owner` that shows
// texts as given (no prefix) even while its owner is inactive; null when
// the common controls cannot make one.
HWND CreateTooltipWindow(HWND owner);

}  // namespace vexo
