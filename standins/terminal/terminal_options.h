// VexoTerminal.exe's command line: the two time limits of its lifetime.
#pragma once

#include <windows.h>

namespace vexo::terminal {

struct TerminalOptions {
    DWORD lingerMs;
    DWORD idleMs;
};

// Reads "/linger:<ms>" and "/idle:<ms>"; anything else is ignored.
TerminalOptions ParseTerminalOptions(const wchar_t* commandLine);

}  // namespace vexo::terminal
