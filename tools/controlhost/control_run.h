// One whole page with the control, as a browser shows it: read the page,
// find the control's <object>, create and activate the control in a page
// window, run the commands against it, take it down again and report what
// it did not give back.
#pragma once

#include "tools/controlhost/control_options.h"
#include "tools/controlhost/line_sink.h"

namespace vexo::controlhost {

// Every step and result is a line for `say`; the answer is a
// pagehost::HostExit code.
int RunControlHost(const ControlOptions& options, const LineSink& say);

}  // namespace vexo::controlhost
