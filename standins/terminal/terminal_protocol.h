// How network engines talk to VexoTerminal.exe: its hidden top-level window
// (title kTerminalWindowTitle of the engine contract, this class name) and
// the messages a client sends it with SendMessageTimeout.
#pragma once

#include <windows.h>

namespace vexo::terminal {

constexpr wchar_t kWindowClass[] = L"VexoTerminalWindow";

// wParam: the client's process id. Result: a registration cookie (never 0),
// or 0 when the process cannot be watched. The terminal stays while any
// registration lasts and drops the registrations of processes that end.
constexpr UINT kMsgRegister = WM_APP + 0x100;
// wParam: a cookie from kMsgRegister. Result: 1 when it was registered.
constexpr UINT kMsgUnregister = WM_APP + 0x101;
// Result: the number of registrations now.
constexpr UINT kMsgClientCount = WM_APP + 0x102;

// Command-line options (all optional; the player passes none):
//   /linger:<ms>  stay this long after the last registration ends (default 3000)
//   /idle:<ms>    give up after this long when no client ever registers (default 30000)
constexpr DWORD kDefaultLingerMs = 3000;
constexpr DWORD kDefaultIdleMs = 30000;

}  // namespace vexo::terminal
