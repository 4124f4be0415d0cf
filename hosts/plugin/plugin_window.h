// The browser's window the player lives in: subclassed while attached, its
// messages routed to the controller, its painting the damaged-installation
// notice, and play-state changes turned into page events.
#pragma once

#include "hosts/plugin/plugin_instance_data.h"

namespace vexo::plugin {

// Takes the window over for the instance and starts the player in it.
void AttachWindow(PluginInstanceData* data, HWND window);
// Gives the window back (previous procedure, user data cleared).
void ReleaseWindow(PluginInstanceData* data);

LRESULT CALLBACK PluginWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vexo::plugin
