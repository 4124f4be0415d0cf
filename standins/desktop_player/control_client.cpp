/*
 * Sends one text command to a desktop player window and turns its answer into an exit code.
 */
#include "standins/desktop_player/control_client.h"

#include "standins/desktop_player/desktop_commands.h"

namespace vexo::desktop {

int SendControlCommand(const std::string& utf8Text, HWND window) {
    if (!window) window = ::FindWindowW(kMainWindowClass, nullptr);
    if (!window || !::IsWindow(window)) return kControlNoPlayer;
    COPYDATASTRUCT data = {};
    data.cbData = static_cast<DWORD>(utf8Text.size());
    data.lpData = const_cast<char*>(utf8Text.data());
    DWORD_PTR reply = 0;
    // The call is synchronous, so the text stays valid while the receiver reads it. A hung window
    // or 10 seconds without an answer counts as no player.
    if (!::SendMessageTimeoutW(window, WM_COPYDATA, kCopyControl,
                               reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000, &reply))
        return kControlNoPlayer;
    return reply == 1 ? kControlAccepted : kControlRefused;
}

}  // namespace vexo::desktop
