// A laid-out rectangle of the skin: position and size in pixels.
#pragma once

namespace vexo {

struct SkinRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
    bool operator==(const SkinRect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

}  // namespace vexo
