// media_open: the baseline of the page-to-playing figure. It drives the
// media engine stand-in directly, as the player does but with nothing else
// around it: VexoPlayMedia.dll loaded from the install folder, _InitVexoMedia,
// a window for the picture (640x360 unless given), Open(clip), and the time until the
// engine reports play state 3 through its event sink. With a play time it
// is also the baseline of the CPU-while-playing figure: the engine plays on
// that long and the process's processor time over it is printed.
//   media_open <engine folder> <clip path> [<play ms> [<width>x<height>]]
// Prints "open-to-playing <ms>" (from just before Open),
// "load-to-playing <ms>" (from just before the library is loaded) and, with
// a play time, "cpu <ms>: <used> ms used in <elapsed> ms, <p>% of one core"
// as the page host's `cpu` command does.
#include "controller/engine_events.h"
#include "controller/engine_interfaces.h"
#include "platform/handle.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

using namespace vexo;

namespace {

constexpr int kPlaying = 3;
constexpr DWORD kGiveUpMs = 60000;  // a broken engine must not hang the benchmark

double CounterMs() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Owns the picture window.
class PictureWindow {
public:
    PictureWindow(int width, int height)
        : window_(::CreateWindowExW(0, L"STATIC", L"media_open", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;
    ~PictureWindow() {
        if (window_) ::DestroyWindow(window_);
    }
    HWND get() const { return window_; }

private:
    HWND window_;
};

// The engine calls back on its own thread: the first "playing" is stamped
// there and signalled to the waiting thread.
class PlayingSink : public IVexoCallBack {
public:
    PlayingSink() : reached_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    int OnEngineEvent(int code, int, int lParam) override {
        if (code == kEngineEventStateChanged && lParam == kPlaying && !stamped_.exchange(true)) {
            at_ = CounterMs();
            ::SetEvent(reached_.get());
        }
        return 0;
    }
    HANDLE reached() const { return reached_.get(); }
    double at() const { return at_; }

private:
    UniqueHandle reached_;
    std::atomic<bool> stamped_{false};
    double at_ = 0;
};

// User plus kernel time of this process so far, in 100 ns units.
unsigned long long ProcessCpuTime() {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto units = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return units(kernel) + units(user);
}

// Dispatches this thread's messages until the event is set or time runs out.
bool PumpUntil(HANDLE event, DWORD timeoutMs) {
    DWORD deadline = ::GetTickCount() + timeoutMs;
    for (;;) {
        DWORD now = ::GetTickCount();
        if (static_cast<int>(deadline - now) <= 0) return false;
        DWORD woke = ::MsgWaitForMultipleObjects(1, &event, FALSE, deadline - now, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return true;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int width = 640, height = 360;
    if ((argc < 3 || argc > 5) || (argc == 5 && std::swscanf(argv[4], L"%dx%d", &width, &height) != 2)) {
        std::fprintf(stderr, "usage: media_open <engine folder> <clip path> [<play ms> [<width>x<height>]]\n");
        return 2;
    }
    std::wstring folder = argv[1];
    std::wstring clip = argv[2];
    const int playMs = argc >= 4 ? _wtoi(argv[3]) : 0;
    PlayingSink sink;  // outlives the engine, which calls it
    PictureWindow window(width, height);
    if (!window.get()) {
        std::fprintf(stderr, "media_open: no window\n");
        return 3;
    }
    double loadStart = CounterMs();
    UniqueModule module(::LoadLibraryW((folder + L"\\" + kMediaEngineModule).c_str()));
    if (!module) {
        std::fprintf(stderr, "media_open: %ls does not load\n", kMediaEngineModule);
        return 3;
    }
    auto init = reinterpret_cast<InitVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(module.get(), kExportInitVexoMedia)));
    auto clear = reinterpret_cast<ClearVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(module.get(), kExportClearVexoMedia)));
    IMediaEngine* engine = nullptr;
    int handle = init && clear ? init(&engine) : 0;
    if (!engine) {
        std::fprintf(stderr, "media_open: the engine does not start\n");
        return 3;
    }
    engine->SetVideoWindow(window.get());
    engine->SetEventSink(&sink);
    double openStart = CounterMs();
    int opened = engine->Open(clip.c_str(), 0, 0);
    bool playing = opened == kEngineOk && PumpUntil(sink.reached(), kGiveUpMs);
    if (playing) {
        std::printf("open-to-playing %.3f\n", sink.at() - openStart);
        std::printf("load-to-playing %.3f\n", sink.at() - loadStart);
        if (playMs > 0) {
            // The same wait as the page host's `cpu`: messages dispatched, the engine's threads at work.
            unsigned long long cpuBefore = ProcessCpuTime();
            double wallBefore = CounterMs();
            UniqueHandle never(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            PumpUntil(never.get(), static_cast<DWORD>(playMs));
            double usedMs = static_cast<double>(ProcessCpuTime() - cpuBefore) / 10000.0;
            double wallMs = CounterMs() - wallBefore;
            std::printf("cpu %d: %.3f ms used in %.1f ms, %.3f%% of one core\n", playMs, usedMs, wallMs,
                        wallMs > 0 ? usedMs * 100.0 / wallMs : 0.0);
        }
    } else {
        std::printf("not playing (Open %d)\n", opened);
    }
    std::fflush(stdout);
    engine->Close();
    clear(handle);
    return playing ? 0 : 1;
}
