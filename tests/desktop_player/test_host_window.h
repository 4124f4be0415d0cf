// A window of the test's own that stands where a plug-in's host window
// would: the desktop player posts its answers to it.
#pragma once

#include <windows.h>

namespace vexo::test {

class TestHostWindow {
public:
    TestHostWindow();
    TestHostWindow(const TestHostWindow&) = delete;
    TestHostWindow& operator=(const TestHostWindow&) = delete;
    ~TestHostWindow();

    HWND hwnd() const { return hwnd_; }
    // Pumps this thread's messages until `message` arrives for the window;
    // false when it has not come within `timeoutMs`.
    bool WaitForMessage(UINT message, MSG* out, DWORD timeoutMs);

private:
    HWND hwnd_ = nullptr;
};

}  // namespace vexo::test
