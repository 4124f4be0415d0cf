// The feature interfaces QueryFeature hands out: key frames with their times
// and byte offsets, the sound channel, image enhancement and 2D-to-3D. Each
// object keeps the engine core alive, so the player may release it late.
#pragma once

#include "standins/media/engine_core.h"

#include <memory>

namespace vexo::media {

// 0 with *object set (one reference for the caller) when the feature exists
// now: key frames need seekable media, the sound channel media with sound.
int CreateFeature(const std::shared_ptr<EngineCore>& core, const GUID* feature, void** object);

}  // namespace vexo::media
