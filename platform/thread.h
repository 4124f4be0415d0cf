// An owned Win32 worker thread: started with a callable, joined by its owner.
// The callable's return value is the thread's exit code.
#pragma once

#include "platform/handle.h"

#include <functional>

namespace vexo {

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    Thread(Thread&&) = default;
    Thread& operator=(Thread&&) = default;
    // The owner must have joined; a running thread at destruction is a bug,
    // so the destructor joins rather than leave it detached.
    ~Thread() { Join(); }

    bool Start(std::function<DWORD()> body);
    bool Running() const { return static_cast<bool>(handle_); }
    // Waits without limit; returns the exit code (0 when never started).
    DWORD Join();
    HANDLE handle() const { return handle_.get(); }

private:
    UniqueHandle handle_;
};

}  // namespace vexo
