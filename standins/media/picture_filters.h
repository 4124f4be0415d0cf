// What image enhancement and 2D-to-3D conversion do to a decoded picture
// before it is shown: real pixel work, applied to a copy.
#pragma once

#include "standins/media/picture.h"

namespace vexo::media {

// A contrast and saturation lift around mid-grey, clipped at black and white.
void EnhancePicture(Picture* picture);

// A red-cyan anaglyph: the red channel comes from the picture shifted right
// by `shift` pixels, green and blue stay, so red-cyan glasses see depth.
void AnaglyphPicture(Picture* picture, int shift);

}  // namespace vexo::media
