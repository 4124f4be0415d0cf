// The message loop of a test's user-interface thread, as a browser runs it:
// posted messages are dispatched and messages sent from other threads are
// handled while it waits.
#pragma once

#include <windows.h>

#include <functional>

namespace vexo::test {

// Dispatches every message waiting for this thread (sent ones are handled on the way).
void PumpMessages();

// Runs the loop until `condition` holds, checking it after every round of
// messages and at least every 20 ms; false when `timeoutMs` passed first.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);

}  // namespace vexo::test
