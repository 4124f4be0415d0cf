// The tags of the sliders and the volume controls: "slider", "playslider",
// "volumebtn" and "volumectrls". Called once before the first skin load.
#pragma once

namespace vexo {

void RegisterSliderElements();

}  // namespace vexo
