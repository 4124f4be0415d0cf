// controlhost: the container's side of an ActiveX control, for tests and
// for looking at the player's control on a machine without a browser that
// hosts controls. It shows one HTML page's <object> in a real window and
// runs a script of property reads, writes, calls and waits against the
// control's IDispatch, printing every event and result.
#include "tools/controlhost/control_options.h"
#include "tools/controlhost/control_run.h"
#include "tools/pagehost/host_options.h"

#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

using namespace vexo::controlhost;

namespace {

// In-place activation needs OLE on the thread, not only COM, as in a browser.
class OleScope {
public:
    OleScope() : hr_(::OleInitialize(nullptr)) {}
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    ~OleScope() {
        if (SUCCEEDED(hr_)) ::OleUninitialize();
    }

private:
    HRESULT hr_;
};

double ElapsedMs(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    LARGE_INTEGER started;
    ::QueryPerformanceCounter(&started);
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in "\n" alone
    std::vector<std::wstring> args(argv + 1, argv + argc);
    ControlOptions options;
    std::string error;
    if (!ParseControlOptions(args, &options, &error)) {
        std::fprintf(stderr, "controlhost: %s\n%s", error.c_str(), ControlUsage());
        return vexo::pagehost::kExitUsage;
    }
    OleScope ole;
    std::mutex outputLock;  // a control that breaks the apartment rules may fire from elsewhere
    const bool timestamps = options.timestamps;
    LineSink say = [&outputLock, started, timestamps](const std::string& line) {
        std::lock_guard<std::mutex> hold(outputLock);
        if (timestamps) std::fprintf(stdout, "@%.3f ", ElapsedMs(started));
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return RunControlHost(options, say);
}
