#include "tests/player_world/message_pump.h"

namespace vexo::test {

namespace {
// The longest sleep between two checks of a condition that changes without a
// message (a file written, a flag set by another thread).
constexpr DWORD kCheckMs = 20;
}  // namespace

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        DWORD wait = timeoutMs - elapsed < kCheckMs ? timeoutMs - elapsed : kCheckMs;
        // MWMO_INPUTAVAILABLE: messages already seen but not removed also wake it.
        ::MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace vexo::test
