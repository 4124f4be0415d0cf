/*
 * Passes the skin loader the address of each class's Make function under its element id.
 */
#include "skin/windows/player_windows.h"

#include "skin/skin_loader.h"
#include "skin/windows/play_wnd.h"
#include "skin/windows/video_wnd.h"

namespace vexo {

void RegisterPlayerWindows() {
    RegisterSkinWindow(kPlayWindowId, &CPlayWnd::Make);
    RegisterSkinWindow(kVideoWindowId, &CVideoWnd::Make);
}

}  // namespace vexo
