// One whole page, as a browser shows it and a page script drives it: read
// the page, find the plug-in element and the plug-in, start it, give it a
// window, run the commands against its scriptable object, take the page
// down again and report the script objects that outlived it.
#pragma once

#include "tools/pagehost/browser_session.h"
#include "tools/pagehost/host_options.h"

namespace vexo::pagehost {

// Every step and result is a line for `sink`; the answer is a HostExit code.
int RunPageHost(const HostOptions& options, const LineSink& sink);

}  // namespace vexo::pagehost
