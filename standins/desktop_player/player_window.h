// The desktop player's main window (class "VEXOPLAYERWND"): the plug-in
// finds it by class and talks to it with posted messages and WM_COPYDATA.
#pragma once

#include "standins/desktop_player/desktop_log.h"
#include "standins/desktop_player/player_state.h"

#include <windows.h>

namespace vexo::desktop {

class PlayerWindow {
public:
    PlayerWindow(PlayerState& state, DesktopLog& log) : state_(state), log_(log) {}
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;
    ~PlayerWindow();

    // Registers the class and creates the window, shown as `show` asks.
    bool Create(HINSTANCE instance, int show);
    // Runs until the window is closed; returns the exit code.
    int Run();
    HWND hwnd() const { return hwnd_; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    PlayerState& state_;
    DesktopLog& log_;
    HWND hwnd_ = nullptr;
};

}  // namespace vexo::desktop
