/*
 * Changes the pixels of a decoded picture in place, one function for colour and one for depth.
 * Both work in integers and leave the top byte of each pixel as it was.
 */
#include "standins/media/picture_filters.h"

#include <algorithm>
#include <vector>

namespace vexo::media {

namespace {
inline int Clip(int v) { return std::clamp(v, 0, 255); }
}  // namespace

void EnhancePicture(Picture* picture) {
    for (uint32_t& px : picture->pixels) {
        int b = px & 0xFF, g = (px >> 8) & 0xFF, r = (px >> 16) & 0xFF;
        // The weights add up to 1000, so grey stays grey. For r 200, g 100, b 100 the luma is 129;
        // red goes to 217 and then 234, green to 93 and then 86.
        int luma = (r * 299 + g * 587 + b * 114) / 1000;
        // Saturation: push each channel away from the grey of its pixel by 25 %.
        r += (r - luma) / 4;
        g += (g - luma) / 4;
        b += (b - luma) / 4;
        // Contrast: 20 % steeper around mid-grey.
        r = Clip(128 + (r - 128) * 6 / 5);
        g = Clip(128 + (g - 128) * 6 / 5);
        b = Clip(128 + (b - 128) * 6 / 5);
        px = (px & 0xFF000000u) | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
             static_cast<uint32_t>(b);
    }
}

void AnaglyphPicture(Picture* picture, int shift) {
    const int w = picture->width, h = picture->height;
    if (w <= 0 || h <= 0 || shift == 0) return;
    // Pictures narrower than 8 pixels end up with shift 0 and are unchanged.
    shift = std::clamp(shift, -w / 8, w / 8);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint32_t* line = &picture->pixels[static_cast<size_t>(y) * w];
        // Red is read from this copy because the line is overwritten as it goes.
        std::copy(line, line + w, row.begin());
        for (int x = 0; x < w; ++x) {
            // At the border the edge column repeats: with shift 2, columns 0 to 2 all take red
            // from column 0.
            int from = std::clamp(x - shift, 0, w - 1);
            line[x] = (line[x] & 0xFF00FFFFu) | (row[static_cast<size_t>(from)] & 0x00FF0000u);
        }
    }
}

}  // namespace vexo::media
