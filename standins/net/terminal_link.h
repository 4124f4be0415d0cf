// The engine's tie to VexoTerminal.exe: the engine runs only while a window
// titled "Vexo Terminal" exists. With our terminal it registers (so the
// terminal stays while the engine runs) and unregisters when it stops.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

namespace vexo::net {

class TerminalLink {
public:
    TerminalLink() = default;
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;
    ~TerminalLink() { Disconnect(); }

    // Looks for the terminal window for up to `waitMs` (it may still be
    // starting) and registers with it. True when a terminal is there; a
    // window of that title that is not ours counts, without registration.
    bool Connect(DWORD waitMs, const std::function<bool()>& cancelled);
    // Whether the terminal we connected to is still there (any thread).
    bool Alive() const;
    // Ends the registration, if any.
    void Disconnect();

private:
    mutable std::mutex lock_;  // Alive is asked from the workers' loop
    HWND window_ = nullptr;
    LRESULT cookie_ = 0;
};

}  // namespace vexo::net
