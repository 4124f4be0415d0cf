// The terminal's hidden top-level window: network engines find it by its
// title, register while they run, and the window closes itself a little
// after the last registration ends (or on WM_CLOSE).
#pragma once

#include "standins/terminal/client_table.h"
#include "standins/terminal/terminal_options.h"

#include <windows.h>

namespace vexo::terminal {

class TerminalWindow {
public:
    explicit TerminalWindow(const TerminalOptions& options) : options_(options) {}
    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;
    ~TerminalWindow();

    // Registers the class and creates the window, never shown.
    bool Create(HINSTANCE instance);
    // Runs messages until the window is gone; the process exit code.
    int Run();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnRegister(DWORD pid);
    LRESULT OnUnregister(LRESULT cookie);
    void OnTimer(UINT_PTR id);
    void ClientsChanged();

    TerminalOptions options_;
    HWND hwnd_ = nullptr;
    ClientTable clients_;
};

}  // namespace vexo::terminal
