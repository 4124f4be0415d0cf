// skin_load: what loading the installed skin costs, piece by piece, in one
// process of its own, the way the player's CreatePlayer loads it.
//   skin_load.exe <install folder> [rounds]
// Prints one line per figure: the first skin load of the process (which also
// starts the XML component and the image decoder, keeps the template and
// decodes every image), the private memory one and two loaded skins add
// (with the second one's windows and back buffers), then the medians over
// the rounds of the XML file alone and of a whole later skin load.
#include "controller/engine_interfaces.h"
#include "platform/com.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"
#include "services/xml/xml_doc.h"
#include "skin/buttons/button_elements.h"
#include "skin/skin_arg.h"
#include "skin/skin_loader.h"
#include "skin/skin_message.h"
#include "skin/skin_store.h"
#include "skin/skin_window.h"
#include "skin/sliders/slider_elements.h"
#include "skin/text/text_elements.h"
#include "skin/windows/player_windows.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace vexo {
namespace {

constexpr wchar_t kHostClass[] = L"VexoSkinLoadBench";

double NowMs() {
    LARGE_INTEGER frequency, counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The working set of private memory, as the page host's "memory" command
// reads it (Wine leaves PrivateUsage at 0).
double PrivateMb() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return 0;
    SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    return static_cast<double>(bytes) / 1048576.0;
}

class HostWindow : public WindowImpl {
public:
    ~HostWindow() override {
        if (hwnd()) DestroyWindow();
    }

protected:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};

// One player's skin: a root, the registry of its windows and an owner that
// answers what the loader asks.
class BenchPlayer : public IVexoCallBack {
public:
    explicit BenchPlayer(HWND host) : host_(host), root_(new CSkinCtrl()) {}
    ~BenchPlayer() {
        root_->Unload();
        root_->Destroy();
        registry_.DestroyAll();
    }
    bool Load(const std::wstring& installDir) {
        const double start = PrivateMb();
        if (!LoadSkin(installDir, SkinRoot{root_, this, &registry_, host_})) return false;
        loadedMb_ = PrivateMb() - start;
        root_->ClearLayoutCache();
        root_->Layout(640, 360);
        return true;
    }
    // The back buffers of the player's windows, in MB, and how many exist.
    double BackBufferMb(unsigned& count) const {
        double bytes = 0;
        count = 0;
        for (size_t i = 0; i < registry_.size(); ++i) {
            ImageSize size = GetImageSize(registry_.At(i)->BackBuffer());
            if (size.width == 0) continue;
            ++count;
            bytes += 4.0 * size.width * size.height;
        }
        return bytes / 1048576.0;
    }
    double loadedMb() const { return loadedMb_; }
    size_t windows() const { return registry_.size(); }
    int OnEngineEvent(int code, int wParam, int) override {
        if (code == kSkinMsgGetWindow) return ArgFromPointer(host_);
        if (code == kSkinMsgFindElement) return registry_.AnswerFindElement(wParam);
        return 0;
    }

private:
    HWND host_;
    CWindowRegistry registry_;
    CSkinCtrl* root_;
    double loadedMb_ = 0;
};

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

int Run(const std::wstring& installDir, int rounds) {
    ComScope com;
    GdiplusSession gdiplus;
    if (!gdiplus.Start()) return 2;
    RegisterTextElements();
    RegisterButtonElements();
    RegisterSliderElements();
    RegisterPlayerWindows();

    WindowClassUse hostClass;
    WindowClassSpec classInfo;
    classInfo.name = kHostClass;
    classInfo.procedure = &WindowImpl::StaticProcedure;
    classInfo.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    RECT rc = {0, 0, 640, 360};
    HostWindow host;
    if (!hostClass.Acquire(classInfo) || !host.Create(kHostClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc)) return 3;

    const double before = PrivateMb();
    const double firstStart = NowMs();
    {
        BenchPlayer first(host.hwnd());
        if (!first.Load(installDir)) {
            std::fwprintf(stderr, L"cannot load the skin under %ls\n", installDir.c_str());
            return 4;
        }
        std::printf("first-skin-load %.3f\n", NowMs() - firstStart);
        PumpMessages();
        std::printf("memory-one-skin %.1f\n", PrivateMb() - before);
        BenchPlayer second(host.hwnd());
        second.Load(installDir);
        const double loaded = second.loadedMb();
        PumpMessages();
        std::printf("memory-two-skins %.1f\n", PrivateMb() - before);
        unsigned buffers = 0;
        const double bufferMb = second.BackBufferMb(buffers);
        std::printf("second-skin: loaded %.1f MB, windows %u, back buffers %u of %.1f MB\n", loaded,
                    static_cast<unsigned>(second.windows()), buffers, bufferMb);
    }

    std::vector<double> xml, load;
    for (int i = 0; i < rounds; ++i) {
        double t = NowMs();
        {
            CXmlDoc doc;
            if (!doc.Create() || !doc.Load(SkinFilePath())) return 5;
        }
        xml.push_back(NowMs() - t);

        t = NowMs();
        {
            BenchPlayer player(host.hwnd());
            player.Load(installDir);
            load.push_back(NowMs() - t);
        }
        PumpMessages();
    }
    std::printf("xml-load %.3f\n", Median(xml));
    std::printf("skin-load %.3f\n", Median(load));
    ReleaseSkinStore();
    return 0;
}

}  // namespace
}  // namespace vexo

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: skin_load <install folder> [rounds]\n");
        return 1;
    }
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    return vexo::Run(argv[1], rounds);
}
