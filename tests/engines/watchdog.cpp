#include "tests/engines/watchdog.h"

#include <cstdio>

namespace vexo::test {

Watchdog::Watchdog(std::string what, DWORD deadlineMs)
    : what_(std::move(what)),
      deadlineMs_(deadlineMs),
      returned_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_.Start([this]() -> DWORD {
        if (::WaitForSingleObject(returned_.get(), deadlineMs_) == WAIT_OBJECT_0) return 0;
        // The call is stuck and holds whatever it holds: nothing can unwind
        // past it, so the program ends here rather than let CTest wait.
        std::fprintf(stdout, "\nFAILED: watchdog: %s did not return (deadline %lu ms); ending\n",
                     what_.c_str(), static_cast<unsigned long>(deadlineMs_));
        std::fprintf(stderr, "watchdog: %s hung\n", what_.c_str());
        std::fflush(nullptr);
        ::TerminateProcess(::GetCurrentProcess(), 3);
        return 1;
    });
}

Watchdog::~Watchdog() {
    ::SetEvent(returned_.get());
    thread_.Join();
}

}  // namespace vexo::test
