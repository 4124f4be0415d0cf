// Keeps C++ exceptions inside this library: every export, slot and feature
// method runs its body through NoThrow, so a failure (out of memory, mostly)
// becomes the operation's failure value instead of crossing into the player,
// whose runtime could not catch it.
#pragma once

namespace vexo::media {

template <typename R, typename Body>
R NoThrow(R onFailure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace vexo::media
