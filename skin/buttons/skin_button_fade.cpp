// The hover fade of CSkinButton, stepped by the window's animation thread
// every 10 ms: a fade in or out takes the fade steps' number of ticks. The
// thread rests when nothing moves, so a step that only passed the fade on to
// its next phase asks for the pass that carries it on.
#include "skin/buttons/skin_button.h"

namespace vexo {

bool CSkinButton::Tick() {
    if (!visible_) return false;
    uint32_t& flags = animationFlags_;
    const uint32_t flagsBefore = flags;
    bool repaint = false;
    if (flags & kFadeHoverPhase) {
        if (flags & kFadeIn) {
            if (fadeCounter_ >= fadeSteps_) {
                fadeCounter_ = fadeSteps_;
                flags &= ~kFadeIn;
            } else {
                ++fadeCounter_;
                repaint = true;
            }
        } else if (flags & kFadeHoverFrame) {
            // Faded in: a press or a release while hovered is repainted.
            fadeCounter_ = fadeSteps_;
            if (pressed_ && !held_) {
                held_ = 1;
                repaint = true;
            } else if (!pressed_ && held_) {
                held_ = 0;
                repaint = true;
            }
        }
    } else if (auto_) {
        if (!pressed_ && held_) {
            held_ = 0;
            repaint = true;
        } else if (flags & kFadeOut) {
            if (fadeCounter_ > 0) {
                --fadeCounter_;
                repaint = true;
            } else {
                flags ^= kFadeOut | kFadeHoverFrame;
            }
        } else if (flags & kFadeHoverFrame) {
            flags = (flags ^ kFadeHoverFrame) | kFadeIdle;
        }
    }
    if (flags != flagsBefore && !repaint) WakeOwnerAnimation();
    const bool dirty = TakeDirty();
    return repaint || dirty;
}

}  // namespace vexo
