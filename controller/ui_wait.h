// Waits of the user-interface thread on its workers. A worker may be inside
// a call that sends a message to one of the player's windows (an engine
// drawing into the video window, a window being moved); the waiting thread
// keeps handling sent messages so neither side waits for the other forever.
#pragma once

#include <windows.h>

#include <functional>

namespace vexo {

// Until the object is signalled; sent messages are handled meanwhile,
// posted ones stay queued.
void WaitPumpingSent(HANDLE object);

// Until `done` holds, looking every pollMs; sent messages are handled
// meanwhile.
void WaitUntilPumpingSent(const std::function<bool()>& done, DWORD pollMs);

}  // namespace vexo
