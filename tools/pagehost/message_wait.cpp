#include "tools/pagehost/message_wait.h"

namespace vexo::pagehost {

namespace {
// A condition can change without a message (another thread's work), so it
// is looked at this often while the queue is quiet.
constexpr DWORD kRecheckMs = 50;
}  // namespace

void PumpPending() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            if (done && done()) return true;
        }
        if (done && done()) return true;
        ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        DWORD left = static_cast<DWORD>(deadline - now);
        ::MsgWaitForMultipleObjectsEx(0, nullptr, left < kRecheckMs ? left : kRecheckMs, QS_ALLINPUT,
                                      MWMO_INPUTAVAILABLE);
    }
}

void PumpFor(DWORD milliseconds) { PumpUntil(nullptr, milliseconds); }

}  // namespace vexo::pagehost
