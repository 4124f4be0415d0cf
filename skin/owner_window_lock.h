// The lock of the skin window whose tree an element belongs to, taken for a
// scope. A window's animation thread paints its tree under that lock, so an
// element changed from outside the window's own painting (a string command,
// a state change, a press) takes it first. An element whose owner is not a
// skin window (the controller, a test) has nothing to lock.
// Never taken in Unload or a destructor: the window may be half destroyed by
// then, and Unload of a window stops its animation thread first anyway.
#pragma once

#include "skin/skin_window.h"

namespace vexo {

class OwnerWindowLock {
public:
    // The window's lock may already be held by this thread (a window handler
    // that drives an element); critical sections allow that.
    explicit OwnerWindowLock(IVexoCallBack* owner) : window_(dynamic_cast<CSkinWindow*>(owner)) {
        if (window_) window_->Lock().Enter();
    }
    OwnerWindowLock(const OwnerWindowLock&) = delete;
    OwnerWindowLock& operator=(const OwnerWindowLock&) = delete;
    ~OwnerWindowLock() {
        if (window_) window_->Lock().Leave();
    }

private:
    CSkinWindow* window_;
};

}  // namespace vexo
