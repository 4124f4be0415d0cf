// Letting the page run: the thread's messages are dispatched while the page
// host waits, so the plug-in's posted messages, timers and paints happen.
#pragma once

#include <windows.h>

#include <functional>

namespace vexo::pagehost {

// Dispatches what is queued now.
void PumpPending();
// Dispatches messages until `done` answers true (checked after every
// message and at least every 50 ms) or `timeoutMs` has passed; true when done.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Dispatches messages for that long.
void PumpFor(DWORD milliseconds);

}  // namespace vexo::pagehost
