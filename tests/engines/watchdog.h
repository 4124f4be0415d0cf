// Keeps a hanging engine call from hanging the test run: armed around a call,
// it ends the whole program with a message naming the call when the call has
// not returned by the deadline. CTest then reports the test as failed.
#pragma once

#include "platform/handle.h"
#include "platform/thread.h"

#include <string>

namespace vexo::test {

class Watchdog {
public:
    Watchdog(std::string what, DWORD deadlineMs);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    // Disarms and joins the watching thread.
    ~Watchdog();

private:
    std::string what_;
    DWORD deadlineMs_;
    UniqueHandle returned_;
    Thread thread_;
};

}  // namespace vexo::test
