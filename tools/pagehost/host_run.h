// One whole page, as a browser shows it and a page script drives it: read
// the page, find its plug-in elements and the plug-in, start an instance
// for each element, give each its window, run the commands against their
// scriptable objects, take the page down again and report the script
// objects that outlived it.
#pragma once

#include "tools/pagehost/browser_session.h"
#include "tools/pagehost/host_clock.h"
#include "tools/pagehost/host_options.h"

namespace vexo::pagehost {

// Every step and result is a line for `sink`; the answer is a HostExit code.
int RunPageHost(const HostOptions& options, const LineSink& sink);

// The whole file into *bytes; false when it cannot be read or is over 64 MiB.
bool ReadWholeFile(const std::wstring& path, std::string* bytes);
// The same; the stall probe's moments count on `clock` (the output stamps' clock).
int RunPageHost(const HostOptions& options, const LineSink& sink, const HostClock& clock);

}  // namespace vexo::pagehost
