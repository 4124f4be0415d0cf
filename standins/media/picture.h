// One decoded picture: 32-bit B,G,R,x pixels, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace vexo::media {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height

    bool empty() const { return pixels.empty(); }
};

}  // namespace vexo::media
