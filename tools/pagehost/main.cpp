// pagehost: the browser's side of the plug-in interface, for tests and for
// looking at the player on a machine without a browser that loads plug-ins.
// It shows one HTML page's plug-in elements in a real window and runs a
// script of property reads, writes, calls and waits against the plug-in's
// scriptable objects, printing every page event and result.
#include "platform/com.h"
#include "tools/pagehost/host_clock.h"
#include "tools/pagehost/host_options.h"
#include "tools/pagehost/host_run.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

using namespace vexo::pagehost;

int wmain(int argc, wchar_t** argv) {
    const HostClock clock;
    // Lines end in "\n" alone, whatever reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::wstring> args(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(args, &options, &error)) {
        std::fprintf(stderr, "pagehost: %s\n%s", error.c_str(), HostUsage());
        return kExitUsage;
    }
    // A browser's user-interface thread is an OLE thread, and the plug-in may rely on it.
    vexo::ComScope com;
    std::mutex outputLock;  // a plug-in that breaks the threading rules may log from elsewhere
    const bool timestamps = options.timestamps;
    LineSink say = [&outputLock, &clock, timestamps](const std::string& line) {
        std::lock_guard<std::mutex> hold(outputLock);
        if (timestamps) std::fprintf(stdout, "@%.3f ", clock.Now());
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return RunPageHost(options, say, clock);
}
