// What an element's owner is when it is a skin window: the window whose
// animation thread ticks and paints the element. An element wakes that
// thread when it needs painting or is in the middle of a fade or an
// animation; the owner chain never has to poll.
#pragma once

namespace vexo {

class AnimationWake {
public:
    virtual void WakeAnimation() = 0;

protected:
    ~AnimationWake() = default;
};

}  // namespace vexo
