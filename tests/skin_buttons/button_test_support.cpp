/*
 * Prepares what the button tests share: the element tags, a generated btn.png strip, and a
 * one-call paint that reads a single pixel.
 */
#include "tests/skin_buttons/button_test_support.h"

#include "skin/buttons/button_elements.h"
#include "skin/text/text_elements.h"

namespace vexo::test {

void ButtonTest::RegisterTags() {
    RegisterTextElements();
    RegisterButtonElements();
}

void ButtonTest::SetUp() {
    WidgetTest::SetUp();
    const ARGB frames[] = {kNormalFrame, kHoverFrame, kPressedFrame, kDisabledFrame, kMaskFrame};
    ASSERT_TRUE(WritePng(SkinFile(L"btn.png"), 5 * kStripFrameWidth, kStripHeight, [&](int x, int) {
        const int frame = x / kStripFrameWidth;
        // Columns 80 to 84 get zero alpha and 85 to 99 stay opaque, so the mask's first hit column
        // is 5.
        if (frame == 4 && x % kStripFrameWidth < kTransparentMaskColumns) return ARGB(0);
        return frames[frame];
    }));
}

ARGB ButtonTest::PaintedAt(ISkin* element, int x, int y, int width, int height) {
    Canvas canvas(width, height);
    canvas.Paint(element);
    return canvas.At(x, y);
}

}  // namespace vexo::test
