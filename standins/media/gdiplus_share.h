// This library's share of GDI+: started with the first engine and shut down
// with the last. GDI+ counts start-ups, so the player's own use is unaffected.
#pragma once

namespace vexo::media {

bool AcquireGdiplus();
void ReleaseGdiplus();

}  // namespace vexo::media
