#include "controller/ui_wait.h"

namespace vexo {

namespace {

// PeekMessage delivers the sent messages waiting for this thread; with
// PM_QS_SENDMESSAGE nothing posted is touched.
void HandleSentMessages() {
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

void WaitPumpingSent(HANDLE object) {
    for (;;) {
        DWORD r = ::MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) return;  // signalled, or a failed wait
        HandleSentMessages();
    }
}

void WaitUntilPumpingSent(const std::function<bool()>& done, DWORD pollMs) {
    while (!done()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_SENDMESSAGE);
        HandleSentMessages();
    }
}

}  // namespace vexo
