// Registers the play window and the video window with the skin loader, so
// that the ids "playWnd" and "videownd" make them; before the first load.
#pragma once

namespace vexo {

void RegisterPlayerWindows();

}  // namespace vexo
