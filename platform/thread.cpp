/*
 * Runs a callable on a Win32 thread, handing it over through a heap object that the new thread
 * frees when it ends.
 */
#include "platform/thread.h"

#include <memory>

namespace vexo {

namespace {
DWORD WINAPI ThreadEntry(void* arg) {
    std::unique_ptr<std::function<DWORD()>> body(static_cast<std::function<DWORD()>*>(arg));
    return (*body)();
}
}  // namespace

bool Thread::Start(std::function<DWORD()> body) {
    // Waits out an earlier thread first; called from inside the body, this would wait for itself
    // forever.
    Join();
    auto payload = std::make_unique<std::function<DWORD()>>(std::move(body));
    HANDLE h = ::CreateThread(nullptr, 0, ThreadEntry, payload.get(), 0, nullptr);
    if (!h) return false;
    payload.release();  // the thread owns it now
    handle_.reset(h);
    return true;
}

DWORD Thread::Join() {
    if (!handle_) return 0;
    ::WaitForSingleObject(handle_.get(), INFINITE);
    DWORD code = 0;
    ::GetExitCodeThread(handle_.get(), &code);
    handle_.reset();
    return code;
}

}  // namespace vexo
