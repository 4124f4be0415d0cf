// The button tests' fixture: the text and button tags registered, and a
// five-frame button strip in the skin folder whose frames are told apart by
// colour (its hit-mask frame has a transparent left edge).
#pragma once

#include "tests/skin_text/widget_test_support.h"

namespace vexo::test {

// Frame colours of "btn.png" (20 x 16 per frame).
constexpr ARGB kNormalFrame = kRed, kHoverFrame = kGreen, kPressedFrame = kBlue, kDisabledFrame = kYellow,
               kMaskFrame = kMagenta;
constexpr int kStripFrameWidth = 20, kStripHeight = 16;
// Columns of the hit-mask frame that are transparent: a click there falls through.
constexpr int kTransparentMaskColumns = 5;

class ButtonTest : public WidgetTest {
protected:
    void RegisterTags() override;
    void SetUp() override;

    // Paints an element onto a canvas of the given size.
    ARGB PaintedAt(ISkin* element, int x, int y, int width = 100, int height = 40);
};

}  // namespace vexo::test
