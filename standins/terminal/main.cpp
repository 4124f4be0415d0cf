// VexoTerminal.exe: the process the network engine needs. It shows nothing;
// its window is the engines' sign that the terminal runs, and it ends by
// itself once no engine is registered any more.
#include "standins/terminal/terminal_options.h"
#include "standins/terminal/terminal_protocol.h"
#include "standins/terminal/terminal_window.h"

#include "controller/engine_interfaces.h"
#include "platform/handle.h"

namespace {

// One terminal per session. A terminal that is closing still holds this
// while its window goes; a new one waits for it rather than give up, and
// leaves as soon as another terminal's window shows.
constexpr wchar_t kInstanceMutex[] = L"VexoTerminal.Instance";
constexpr DWORD kInstanceWaitMs = 5000;
constexpr DWORD kInstancePollMs = 50;

bool TerminalWindowExists() {
    return ::FindWindowW(vexo::terminal::kWindowClass, vexo::kTerminalWindowTitle) != nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    using namespace vexo::terminal;
    if (TerminalWindowExists()) return 0;
    vexo::UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, kInstanceMutex));
    if (!mutex) return 1;
    DWORD wait = WAIT_TIMEOUT;
    for (DWORD waited = 0; wait == WAIT_TIMEOUT && waited < kInstanceWaitMs;
         waited += kInstancePollMs) {
        if (TerminalWindowExists()) return 0;
        wait = ::WaitForSingleObject(mutex.get(), kInstancePollMs);
    }
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return TerminalWindowExists() ? 0 : 1;
    int code = 0;
    if (!TerminalWindowExists()) {
        TerminalWindow window(ParseTerminalOptions(commandLine));
        code = window.Create(instance) ? window.Run() : 1;
    }
    ::ReleaseMutex(mutex.get());
    return code;
}
