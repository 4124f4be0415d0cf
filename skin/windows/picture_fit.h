// Where the picture goes inside the play area for each frame mode: the size
// it is drawn at, worked out in single precision as the player always did so
// that a picture lands on the same pixels on every machine.
#pragma once

namespace vexo {

// Frame modes the owner chooses from.
constexpr int kFrameKeepRatio = 0;
constexpr int kFrameFill = 1;
constexpr int kFrame4x3 = 2;
constexpr int kFrame16x9 = 3;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The drawn size of a vw x vh picture in a W x H area. With `cinema` the
// picture is not made taller than its own height (not larger than its own
// size when the ratio is kept).
PictureSize FitPicture(int mode, bool cinema, int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The size of a logo drawn into a W x H window: its own size when it fits
// the limiting direction, else scaled down with its ratio kept.
PictureSize FitLogo(int logoWidth, int logoHeight, int areaWidth, int areaHeight);

}  // namespace vexo
