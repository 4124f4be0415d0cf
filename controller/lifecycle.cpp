// Construction, start-up and teardown of a controller.
#include "controller/desktop_player_window.h"
#include "controller/host_messages.h"
#include "controller/process_state.h"
#include "controller/ui_wait.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/text.h"
#include "services/settings/player_config.h"
#include "services/settings/player_settings.h"
#include "services/settings/reg_path.h"
#include "services/util/language.h"
#include "services/util/os_name.h"
#include "skin/skin_loader.h"
#include "skin/skin_state.h"
#include "skin/sliders/skin_play_slider.h"
#include "skin/windows/play_wnd.h"
#include "skin/windows/video_wnd.h"

namespace vexo {

namespace {

// Brings a controller up and takes it down again. The constructor joins the process-wide state,
// InitInstance finds the install folder that CreatePlayer depends on, and CreatePlayer builds the
// skin on the host window while a bootstrap thread prepares the engines. ClosePlayer undoes the
// window side; DestroyPlayer runs it first and then releases the engines and this controller's
// share of the process state. Calls that change that shared state are made under the process lock.
constexpr int kOsCodeWindows7 = 107;
constexpr wchar_t kTaskDataMutexName[] = L"VEXO_TASKDATA_MUTEX";
constexpr wchar_t kOptionKey[] = L"Software\\VexoPlayer\\Option";
constexpr WORD kDefaultLanguage = 2052;

int OsCode() {
    std::wstring name, version;
    int code = 0, servicePack = 0;
    GetOsName(&name, &code, &version, &servicePack);
    return code;
}

// WM_COPYDATA from the desktop player reaches a browser running at a lower
// integrity level only through the message filter.
void AllowCopyDataMessages() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Integrity levels and the message filter came with Windows version 6, so older systems need
    // nothing here.
    if (!::GetVersionExW(&version) || version.dwMajorVersion < 6) return;
#pragma GCC diagnostic pop
    using FilterFn = BOOL(WINAPI*)(UINT, DWORD);
    HMODULE user32 = ::GetModuleHandleW(L"USER32");
    // The function is looked up at run time, so the module still loads on a system whose USER32
    // does not export it.
    auto filter = user32 ? reinterpret_cast<FilterFn>(
                               reinterpret_cast<void*>(::GetProcAddress(user32, "ChangeWindowMessageFilter")))
                         : nullptr;
    if (filter) filter(WM_COPYDATA, 1 /* MSGFLT_ADD */);
}

}  // namespace

CVexoCtrlBase::CVexoCtrlBase() : keepAwake_(OsCode() >= kOsCodeWindows7) {
    instances_.Open();
    ControllerProcess& process = ControllerProcess::Get();
    std::lock_guard<std::mutex> hold(process.lock());
    // Balanced by RemoveController in DestroyPlayer, whose result decides when the shared modules
    // are released.
    process.AddController();
    process.SetKeywordFilter(true);
    process.SetPauseAds(true);
}

// Does nothing more if DestroyPlayer was already called, since destroyed_ is then set.
CVexoCtrlBase::~CVexoCtrlBase() { DestroyPlayer(); }

int CVexoCtrlBase::InitInstance() {
    ControllerProcess& process = ControllerProcess::Get();
    {
        std::lock_guard<std::mutex> hold(process.lock());
        if (!process.InitOnce(OwnModule(), OsCode())) return 0;
    }
    installFolder_ = ProcessSettings().InstallFolder();
    // With the folder left empty, CreatePlayer refuses to start.
    if (installFolder_.empty()) return 0;
    statSender_ = std::make_unique<CStatSender>(installFolder_);
    // FALSE creates the mutex without owning it; if the name already exists, the handle refers to
    // that same mutex.
    taskDataMutex_.reset(::CreateMutexW(nullptr, FALSE, kTaskDataMutexName));
    resolverBusy_ = 0;
    resolverCancel_ = 0;
    engineFailed_ = 0;
    return 1;
}

void CVexoCtrlBase::LoadResourceModule(const std::wstring& installFolder) {
    if (resourceModule_) return;
    wchar_t text[32] = {};  // "DefaultLan" is read as at most 64 bytes
    CRegPath option(HKEY_LOCAL_MACHINE, kOptionKey);
    WORD id = option.ReadString(L"", L"DefaultLan", text, 64) ? static_cast<WORD>(_wtoi(text)) : 0;
    // A missing, zero or non-numeric setting ends up here: "1033" gives 1033, while "abc" converts
    // to 0 and becomes 2052.
    if (id == 0) id = kDefaultLanguage;
    // On failure the module stays empty and the player's own strings serve.
    SelectLanguage(id, installFolder + L"\\Language\\", resourceModule_);
}

int CVexoCtrlBase::CreatePlayer(HWND hostWindow) {
    // Works once per controller: host_ stays set afterwards, so a second call returns 0, as does a
    // call after closing or without an install folder.
    if (host_ || closing_ || !hostWindow || installFolder_.empty()) return 0;
    host_ = hostWindow;
    uiThread_ = ::GetWindowThreadProcessId(hostWindow, nullptr);
    LoadInsertSettings(ProcessSettings().DataFolder(), ProcessSettings());
    AllowCopyDataMessages();
    ControllerProcess& process = ControllerProcess::Get();
    {
        std::lock_guard<std::mutex> hold(process.lock());
        process.RegisterSkinClasses();
    }
    LoadResourceModule(installFolder_);
    if (!LoadSkin(installFolder_, SkinRoot{this, this, &registry_, host_})) return 0;

    // The cast gives null when the skin has no such window or it is of another type, so each later
    // use of play_ is guarded.
    play_ = dynamic_cast<CPlayWnd*>(registry_.Find(kPlayWindowId));
    if (play_) {
        play_->SetInstallDir(installFolder_);
        // The ad windows find the play window by this title.
        ::SetWindowTextW(play_->hwnd(), L"VideoRenderer");
        play_->ResetPlayWindow();
    }
    if (play_) playHeightWithBar_ = play_->GetLayoutSpec().height;
    ApplyShowcontrol();
    LayOutAtHostSize();
    RefreshPlayWindow();
    if (play_ && play_->VideoWindow()) videoWindow_ = play_->VideoWindow()->hwnd();

    // The thread works on this object, so DestroyPlayer must join it before the object goes. If it
    // cannot start, the start-up is marked both done and failed rather than left pending.
    if (!bootstrap_.Start([this] { return BootstrapThread(); })) {
        bootstrapDone_ = 1;
        engineFailed_ = 1;
    }
    if (!tooltip_) tooltip_.reset(CreateTooltipWindow(host_));
    mediaPos_ = dynamic_cast<CSkinPlaySlider*>(Element(L"mediaPos"));
    if (mediaPos_) mediaPos_->SetPositionReporting(true);
    ElementState(L"SkipWnd", kSkinStateHide);
    LoadContextMenu();
    // The switch must be read before the page check, which returns at once when the filter is off.
    ReadKeywordFilterSwitch();
    CheckPageAddress();
    if (!seekWorker_.Running()) StartSeekWorker();

    StartTimer(kTimerKeepAwake, kTimerKeepAwakeMs);
    // Remembered so that ClosePlayer removes only a host that was really registered.
    registered_ = instances_.Register(host_) ? 1 : 0;
    return 1;
}

void CVexoCtrlBase::LayOutAtHostSize() {
    RECT client = {};
    if (!::GetClientRect(host_, &client)) return;
    ClearLayoutCache();
    Layout(client.right - client.left, client.bottom - client.top);
}

void CVexoCtrlBase::ClosePlayer() {
    // The exchange lets only the first caller through. It also raises closing_ before anything is
    // torn down, so handlers reached during the wait below return early.
    if (closing_.exchange(1)) return;
    ClearAudioStreams();
    CancelResolver();
    StopSeekWorker();
    // The bootstrap wires the engines to the video window; it has to be
    // done with them before the task is ended and the window goes.
    if (bootstrap_.Running()) WaitPumpingSent(bootstrap_.handle());
    // Goes through the whole range owned by the controller, started or not; killing a timer that
    // does not exist merely fails.
    for (UINT_PTR id = kFirstTimer; id <= kLastTimer; ++id) KillTimer(id);
    DropPostedEngineEvents();

    if (media_ && net_) {
        const std::string second = link_.SecondTaskHash();
        // The second task is stopped by its own hash, separately from EndTask; an empty hash means
        // there is none.
        if (!second.empty()) net_->StopTask(second.c_str(), 0);
        EndTask();
    }

    if (play_) play_->SetEngine(nullptr);
    // play_ and mediaPos_ only point into the skin, so they are cleared before its elements are
    // unloaded and its windows destroyed.
    play_ = nullptr;
    mediaPos_ = nullptr;
    CSkinCtrl::Unload();
    registry_.DestroyAll();

    contextMenu_.Reset();
    tooltip_.reset();
    resourceModule_.reset();
    if (registered_) instances_.Remove(host_);
    registered_ = 0;
}

void CVexoCtrlBase::DestroyPlayer() {
    if (destroyed_) return;
    destroyed_ = 1;
    ClosePlayer();

    keepAwake_.Set(true);
    PostDesktopNotice(kNoticePlayerGone, host_);

    const std::string hash = link_.TaskHash();
    if (net_ && !hash.empty()) net_->SetTaskPaused(hash.c_str(), 0);
    // Must come before the engines are released below, because the bootstrap thread works with
    // them.
    bootstrap_.Join();
    pausedReleases_.clear();

    // Playback that was still under way is closed off here: timing stops first, so that the end
    // statistic is sent with the final time.
    if (playState_ > kPlayStateStopped) {
        stats_.StopTiming(::GetTickCount());
        SendPlayEndStatistic(0);
    }

    ControllerProcess& process = ControllerProcess::Get();
    // Held to the end of the function, so the engine handles, the controller count and the module
    // releases change as one step for other controllers.
    std::lock_guard<std::mutex> hold(process.lock());
    if (HMODULE module = process.LoadedMediaModule()) {
        auto clear = reinterpret_cast<ClearVexoMediaFn>(
            reinterpret_cast<void*>(::GetProcAddress(module, kExportClearVexoMedia)));
        // The handle is given back while the module is still loaded, and only if one was obtained;
        // then the handle and pointer are cleared together.
        if (clear && mediaHandle_ != 0) clear(mediaHandle_);
    }
    mediaHandle_ = 0;
    media_ = nullptr;
    // The media engine's threads have ended: nothing posts any more.
    DropPostedEngineEvents();

    // With two controllers, the first to go leaves 1 and the shared modules stay; the second
    // leaves 0 and releases them.
    const int remaining = process.RemoveController();
    if (remaining == 0) process.ReleaseLastController();

    if (HMODULE module = process.LoadedNetModule()) {
        auto clear = reinterpret_cast<ClearVexoNetFn>(
            reinterpret_cast<void*>(::GetProcAddress(module, kExportClearVexoNet)));
        if (clear && netHandle_ != 0) clear(netHandle_, 0);
    }
    netHandle_ = 0;
    net_ = nullptr;
    // Comes last because the clear function called just above lives inside this module.
    if (remaining == 0) process.ReleaseNetModule();
}

}  // namespace vexo
