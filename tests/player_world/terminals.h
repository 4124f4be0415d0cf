// The machine-wide terminal (VexoTerminal.exe, window "Vexo Terminal") as a
// player test meets it: the player's bootstrap starts it through the shell
// when no terminal window exists, and that process would outlive the test.
// Under Wine it also keeps the test's output pipe open, so CTest would wait
// for it; every test that may start one ends them all in its teardown.
//
// One terminal window serves every process on the wineserver: tests that
// start or end terminals must not run beside each other. Build them with
// vexo_player_world_test (player_world.cmake), which runs every case alone.
#pragma once

#include <windows.h>

namespace vexo::test {

// Terminal windows of our terminal's class that exist now.
int CountTerminalWindows();

// Waits (pumping this thread's messages) until a terminal window exists;
// the window, or null after `timeoutMs`.
HWND WaitForTerminalWindow(DWORD timeoutMs);

// Asks every terminal window to close and waits until none is left and
// their processes have ended; false when one stayed past `timeoutMs`.
bool EndTerminals(DWORD timeoutMs = 15000);

}  // namespace vexo::test
