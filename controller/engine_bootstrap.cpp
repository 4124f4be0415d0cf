// The engine bootstrap: the bootstrap thread starts the terminal and the
// network engine while the media loader thread loads the media engine; the
// user-interface half runs when the bootstrap-finished message arrives.
#include "controller/host_messages.h"
#include "controller/process_state.h"
#include "controller/vexo_ctrl_base.h"
#include "services/identity/cafe_terminal.h"
#include "services/settings/player_config.h"
#include "services/settings/player_settings.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/windows/play_wnd.h"

#include <shellapi.h>

namespace vexo {

namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    // A module that did not load gives a null function, so callers need only one check.
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Runs on the loader thread; its result, 1 only when an engine object exists, is what
// BootstrapThread collects from Join.
DWORD CVexoCtrlBase::MediaLoaderThread() {
    ControllerProcess& process = ControllerProcess::Get();
    InitVexoMediaFn init = nullptr;
    {
        // The lock covers finding the module and its export, which LoadNetEngine may be doing at
        // the same moment on the bootstrap thread. The engine's own start runs outside it.
        std::lock_guard<std::mutex> hold(process.lock());
        init = Export<InitVexoMediaFn>(process.MediaModule(installFolder_), kExportInitVexoMedia);
    }
    if (init) mediaHandle_ = init(&media_);
    if (!media_) return 0;
    media_->Configure(kMediaConfigureValue);
    return 1;
}

bool CVexoCtrlBase::StartTerminal(const std::wstring& installFolder) {
    // A terminal that is already running is recognised by its window title and not started twice.
    if (::FindWindowW(nullptr, kTerminalWindowTitle)) return true;
    const std::wstring path = installFolder + L"\\" + kTerminalExecutable;
    if (!FileExists(path)) return false;
    const INT_PTR started = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_HIDE));
    // ShellExecuteW reports success as a value above 32; smaller values are error codes.
    return started > 32;
}

// Fails when the module does not load or its init yields no engine. True therefore does not
// promise that net_ is set, and users of net_ must check it.
bool CVexoCtrlBase::LoadNetEngine(const std::wstring& installFolder) {
    ControllerProcess& process = ControllerProcess::Get();
    InitVexoNetFn init = nullptr;
    {
        std::lock_guard<std::mutex> hold(process.lock());
        HMODULE module = process.NetModule(installFolder);
        if (!module) return false;
        init = Export<InitVexoNetFn>(module, kExportInitVexoNet);
    }
    // Without the export the player goes on without a network engine.
    if (!init) return true;
    netHandle_ = init(&net_);
    if (!net_) return false;
    net_->Start();
    return true;
}

DWORD CVexoCtrlBase::BootstrapThread() {
    bool ok = mediaLoader_.Start([this] { return MediaLoaderThread(); });
    // The chain stops at the first failure: without the terminal the network engine is not loaded.
    ok = ok && StartTerminal(installFolder_) && LoadNetEngine(installFolder_);
    // The loader is joined on every path: it writes the media engine fields.
    const DWORD mediaLoaded = mediaLoader_.Join();
    // closing_ is read after the join, so a close that came during loading also counts as failure.
    ok = ok && mediaLoaded != 0 && !closing_;
    if (ok) {
        if (videoWindow_ && media_ && net_) {
            media_->SetVideoWindow(videoWindow_);
            // Events are connected only after the network engine has been attached to the media
            // engine.
            if (media_->AttachNet(&net_) == kEngineOk) media_->SetEventSink(this);
        }
        // The flag is set before the message goes out, so its receiver finds it set. The settings
        // and the statistic follow later and may not be ready by then.
        enginesReady_ = 1;
        ::PostMessageW(host_, kMsgEnginesReady, 0, 0);
        cafeTerminal_ = IsCafeTerminal(installFolder_ + L"\\" + kTerminalExecutable);
        LoadFullSettings(ProcessSettings().DataFolder(), ProcessSettings());
        SendStartStatistic();
    }
    // Both flags are written before the finishing message, because the repaint it leads to reads
    // them.
    engineFailed_ = ok ? 0 : 1;
    bootstrapDone_ = 1;
    ::PostMessageW(host_, kMsgBootstrapFinished, ok ? 1 : 0, 0);
    return ok ? 1 : 0;
}

void CVexoCtrlBase::OnBootstrapFinished(bool succeeded) {
    // The message may still arrive after closing has begun; nothing must start playing then.
    if (closing_) return;
    if (succeeded) {
        RefreshVolumeControls();
        if (mediaPos_) ElementState(L"mediaPos", kSkinStateDisable);
        Play();
    } else {
        ElementState(L"insertwnd", kSkinStateHide);
    }
    // The host paints the damaged-installation notice from the flags.
    ::InvalidateRect(host_, nullptr, TRUE);
}

}  // namespace vexo
