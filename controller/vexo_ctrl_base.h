// CVexoCtrlBase: the player controller, one per player on a page, held by
// value by both browser hosts. It is the root of the skin tree and the one
// IVexoCallBack everything below reports to; it owns the engines, the skin
// windows and the worker threads, and keeps the play state.
//
// Threads: every public operation, every routed host message and every
// timer runs on the user-interface thread that owns the host window. The
// bootstrap and media loader threads only load and call engines; the link
// resolver only talks to the engines; engine threads may call OnEngineEvent.
// Anything of theirs that touches the interface reaches the user-interface
// thread as a message posted to the host window.
#pragma once

#include "controller/context_menu.h"
#include "controller/engine_interfaces.h"
#include "controller/links/download_map.h"
#include "controller/machine/instance_table.h"
#include "controller/machine/keep_awake.h"
#include "controller/machine/stat_sender.h"
#include "controller/media_link.h"
#include "controller/play_statistics.h"
#include "controller/tooltip_window.h"
#include "platform/com.h"
#include "platform/handle.h"
#include "platform/thread.h"
#include "skin/skin_ctrl.h"
#include "skin/window_registry.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace vexo {

class CPlayWnd;
class CSkinPlaySlider;

class CVexoCtrlBase : public CSkinCtrl, public IVexoCallBack {
public:
    CVexoCtrlBase();
    ~CVexoCtrlBase() override;

    // Start-up and teardown, in the order the hosts call them.
    // 1, or 0 when no install folder can be found.
    int InitInstance();
    // 1, or 0 when the skin cannot be loaded (nothing is started then).
    int CreatePlayer(HWND hostWindow);
    // Idempotent; ends the workers, the task and the user interface.
    void ClosePlayer();
    // Once per controller: releases the engines and, with the last
    // controller of the process, the process-wide resources.
    void DestroyPlayer();

    // ISkin slot 2: the controller's Unload is its DestroyPlayer.
    void Unload() override { DestroyPlayer(); }

    // IVexoCallBack
    int OnEngineEvent(int code, int wParam, int lParam) override;

    // The routing both hosts share: true when the message is the
    // controller's (it has been handled; the host then returns 0, after
    // firing its page event for kMsgPlayStateChanged).
    bool RouteHostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Operations behind the script interface. Getters return 1 when given
    // no place for the value, else 0 (PlayState: 1 when it delivered one).
    void Play();
    void Pause();
    int Stop();
    int get_URL(std::wstring* out);
    int put_URL(const std::wstring& text);
    int get_Autoplay(int* out) { return Get(autoplay_, out); }
    int put_Autoplay(int value) { return Put(autoplay_, value); }
    int get_Mute(int* out) { return Get(mute_, out); }
    int put_Mute(int value);
    int get_Showcontrol(int* out) { return Get(showcontrol_, out); }
    int put_Showcontrol(int value);
    void SetStartupShowcontrol(int value) { showcontrol_ = value; }
    int get_Volume(int* out);
    int put_Volume(int value);
    int get_Duration(int* out);
    int get_Downrate(int* out);
    int get_Canseek(int* out);
    int get_Currentpos(int* out);
    int put_Currentpos(int seconds);
    int get_NumLoop(int* out) { return Get(numLoop_, out); }
    int put_NumLoop(int value);
    int get_Version(std::wstring* out);
    int get_PlayState(int* out);
    int get_hWnd(int* out);
    int get_MainInfo(std::wstring* out);
    int get_Full(int* out);
    int put_Full(int value);
    int get_ViewFrame(int* out);
    int put_ViewFrame(int mode);
    int get_Rate(int* out);
    int get_SoundTrack(int* out);
    int put_SoundTrack(int channel);
    int AdjustVideo(int type) { return put_SoundTrack(type); }
    int GetClipSize(int* width, int* height);
    int get_DownPercent(int* out) { return Get(0, out); }
    int get_BufferPercent(int* out);
    int get_CurTaskProcess(int* out);
    int get_ParentWnd(int* out) { return Get(parentWnd_, out); }
    int put_ParentWnd(int value);
    std::wstring CallFunction(const std::wstring& request);
    int get_NextWebPage(std::wstring* out);
    int put_NextWebPage(const std::wstring& text);
    int StartNextDown(const std::wstring& text);
    int get_VexoAdUrl(std::wstring* out) { return Get(vexoAdUrl_, out); }
    int put_VexoAdUrl(const std::wstring& text);
    int get_AudioStreamNum(int* out);
    // 1 for a number outside 1..get_AudioStreamNum.
    int set_AudioStream(int number);
    static std::wstring VersionText();

    // Page parameters, applied by the host between InitInstance and CreatePlayer.
    void SetAutoplay(int value) { autoplay_ = value; }
    void SetNumLoop(int value) { numLoop_ = value; }
    // Stored as given: the volume is clamped when it is applied.
    void SetStartupMute(int value) { mute_ = value; }
    void SetStartupVolume(int value) { volume_ = value; }
    void SetSkipBegin(int seconds) { skipBegin_ = seconds; }
    void SetSkipEnd(int seconds) { skipEnd_ = seconds; }
    // Only stored: the engine gets the channel wherever the player re-applies
    // it (after a link switch, and once a stop has settled).
    void SetStartupSoundTrack(int channel) { soundChannel_ = channel; }
    void SetMediaUrl(const std::wstring& url) { link_.SetMediaUrl(url); }
    void SetPageUrl(const std::wstring& url) { link_.SetPageUrl(url); }
    int NumLoop() const { return numLoop_; }
    // The stored values of the direct page parameters, as a host saves them
    // back (the volume unclamped, as the page gave it).
    int Autoplay() const { return autoplay_; }
    int StartupMute() const { return mute_; }
    int StartupShowcontrol() const { return showcontrol_; }
    int StartupVolume() const { return volume_; }
    int SkipBegin() const { return skipBegin_; }
    int SkipEnd() const { return skipEnd_; }
    int StartupSoundTrack() const { return soundChannel_; }

    // What the hosts read: the damaged-installation notice is drawn when
    // the bootstrap is done and the engines are not ready.
    bool BootstrapDone() const { return bootstrapDone_ != 0; }
    bool EnginesReady() const { return enginesReady_ != 0; }
    bool EngineFailed() const { return engineFailed_ != 0; }
    bool Closing() const { return closing_ != 0; }
    // The stored play state, 1 reported as 0.
    int PlayState() const {
        const int state = playState_;
        return state == kPlayStateStopped ? kPlayStateNothing : state;
    }
    HWND HostWindow() const { return host_; }
    IMediaEngine* MediaEngine() const { return media_; }
    INetEngine* NetEngine() const { return net_; }
    CPlayWnd* PlayWindow() const { return play_; }
    // The context menu with its marks as last refreshed; none outside
    // CreatePlayer..ClosePlayer.
    HMENU ContextMenu() const { return contextMenu_.handle(); }
    HWND TooltipWindow() const { return tooltip_.get(); }

private:
    static constexpr int kNoteTextSize = 260;

    template <typename T>
    int Get(const T& field, T* out) const {
        if (!out) return 1;
        if (!closing_) *out = field;
        return 0;
    }
    int Put(int& field, int value) {
        if (!closing_) field = value;
        return 0;
    }

    // Start-up
    DWORD BootstrapThread();
    DWORD MediaLoaderThread();
    bool StartTerminal(const std::wstring& installFolder);
    bool LoadNetEngine(const std::wstring& installFolder);
    void OnBootstrapFinished(bool succeeded);
    void LoadResourceModule(const std::wstring& installFolder);
    void LayOutAtHostSize();

    // Engine events and the play state
    int OnUiEngineEvent(int code, int wParam, int lParam);
    void PostEngineEvent(int code, int wParam, int lParam);
    void OnPostedEngineEvent(LPARAM lParam);
    void DropPostedEngineEvents();
    void OnPlayStateChange(int state);
    void EnterStopped();
    void EnterPaused();
    void EnterPlaying(int previous);
    void EnterBuffering(int previous);
    void EnterFinished();
    void EnterOpening();
    void OnEndOfMedia();
    void TakeSeekCause();
    void OnBufferingStart();
    void OnBufferingEnd(int wParam);
    bool VideoShown();
    void TellDesktopPlayStarted();
    void ApplyAspectMode();
    void RefreshKeepAwake();

    // Statistics
    bool StatisticsAllowed() const;
    void SendStartStatistic();
    void SendBufferingStatistic(bool release);
    void SendPlayEndStatistic(int argA);

    // Timers and notes
    void OnTimer(UINT_PTR id);
    void StartTimer(UINT_PTR id, UINT periodMs);
    void KillTimer(UINT_PTR id);
    void OnStatusTimer();
    void PostNote(int code, int value);
    void OnStatusNote(int code, int value);
    void OnNoteShownTimer();
    std::wstring NoteText(int code, int value);
    int LoadString(int id, wchar_t* buffer, int size);

    // Links
    void OpenMediaUrl();
    void OpenLocalFile(const std::wstring& path);
    DWORD ResolverThread();
    DWORD AddAndOpenTask(const std::wstring& working);
    void CancelResolver();
    int StartPosition();
    bool ResolveLink(std::wstring* working);
    int AddNetworkTask(const std::wstring& working, bool live, bool torrent);
    void ListTask();
    void RecordMapSlots();
    bool WaitCancelled(DWORD ms);
    void MonitorTask();
    bool ReadPieceMap(const std::string& hash);
    void OnTaskInfo(const std::string& hash, const TaskInfo& info);
    void PrefetchNextEpisode();
    void FetchKeyFrameIndex();

    // The keyword filter (keyword_checks.cpp)
    void ReadKeywordFilterSwitch();
    void CheckPageAddress();
    // True when the filter is on and the link is on the block lists.
    bool KeywordBlocked(const std::wstring& link) const;
    // From any thread: the warning box with this text string, shown by the
    // user-interface thread.
    void PostKeywordWarning(int textId);
    void ShowKeywordWarning(int textId);

    // Elements of the skin
    ISkin* Element(const wchar_t* id);
    void ElementState(const wchar_t* id, int code);
    int ElementCommand(const wchar_t* id, const wchar_t* command, int wParam, int lParam);
    void SetSeekPosition(float fraction);
    void RefreshPlayWindow();
    void RefreshVolumeControls();
    void ShowVolume(int volume);
    void SetVolume(int volume);
    void ToggleMute();
    void EndTask();
    void CloseTask();
    void ApplyShowcontrol();
    void SetFullScreen(bool wanted);
    void ShowFullScreenButtons(bool full);
    void OnKeyDown(UINT key);

    // Context menu and audio streams
    void LoadContextMenu();
    void RefreshContextMenu();
    void ShowContextMenu();
    // False for commands that are not the context menu's or not answered here.
    bool OnMenuCommand(UINT id);
    void OnPlayPauseCommand();
    ComRef<ISoundChannel> SoundChannelFeature();
    bool SetChannelThroughFeature(int channel);
    void OnAudioStreams(const AudioStreamRecord* records, int count);
    const AudioMenuEntry* CurrentAudioEntry() const;
    bool SelectAudioMenuEntry(UINT id);
    void ClearAudioStreams();

    // Seeking
    bool StartSeekWorker();
    void StopSeekWorker();
    DWORD SeekWorkerThread();
    void RequestSeek(MediaTime position);
    void FetchKeyFrames();
    void OnSeekBar(int code, int lParam);
    // event: a seek-bar notification, or kKeyboardSeek.
    void SeekToFraction(int event, double fraction);
    static constexpr int kKeyboardSeek = 5;
    bool EnginesUsable() const { return !engineFailed_ && media_ && net_; }
    bool OnUiThread() const { return ::GetCurrentThreadId() == uiThread_; }

    // Page parameters and script properties
    int parentWnd_ = 0;
    std::wstring vexoAdUrl_;
    int linkSwitchPending_ = 0;
    std::atomic<int> cafeTerminal_{0};  // the terminal is the internet-cafe edition
    int autoplay_ = 1;
    int showcontrol_ = 1;
    float playHeightWithBar_ = 1.0f;  // the play window's height rule while the bar shows
    int mute_ = 0;
    int volume_ = 100;
    int numLoop_ = 0;
    int skipBegin_ = 0;
    int skipEnd_ = 0;

    // Picture: aspect mode 0 default, 1 4:3, 2 16:9, and the play window's
    // frame mode and the engine's aspect code for each.
    static constexpr int kFrameModeOfAspect[3] = {0, 2, 3};
    static constexpr int kEngineAspectOf[3] = {kAspectDefault, kAspect4x3, kAspect16x9};
    int aspectMode_ = 0;
    int cinema_ = 0;
    int soundChannel_ = 0;
    int full_ = 0;

    // Engines and threads
    HWND host_ = nullptr;
    DWORD uiThread_ = 0;
    IMediaEngine* media_ = nullptr;
    int mediaHandle_ = 0;
    INetEngine* net_ = nullptr;
    int netHandle_ = 0;
    HWND videoWindow_ = nullptr;  // taken on the user-interface thread before the bootstrap starts
    std::wstring installFolder_;
    std::atomic<int> bootstrapDone_{0};
    std::atomic<int> enginesReady_{0};
    std::atomic<int> engineFailed_{0};
    std::atomic<int> closing_{0};
    int destroyed_ = 0;
    Thread bootstrap_;
    Thread mediaLoader_;
    // Short threads that release a held download when play stops; joined
    // before the network engine goes.
    std::vector<Thread> pausedReleases_;

    // Play state
    std::atomic<int> playState_{kPlayStateNothing};  // read by the task monitor
    int previousState_ = kPlayStateNothing;
    int playing_ = 0;
    int videoShown_ = 0;
    int loopPending_ = 0;
    std::atomic<int> downloadComplete_{0};
    std::atomic<int> taskMode_{0};
    int shownBufferPercent_ = -1;
    std::atomic<MediaTime> seekRequest_{-1};
    std::atomic<MediaTime> seekApplied_{-1};
    // A seek was applied at seekTick_: the buffering that follows is its.
    std::atomic<int> seekCaused_{0};
    std::atomic<DWORD> seekTick_{0};
    std::atomic<int> seekRun_{0};
    UniqueHandle seekEvent_;
    Thread seekWorker_;
    int seekDragPending_ = 0;  // keeps the status timer off the seek bar
    int skipEndApplied_ = 0;
    // The first lock: the piece map of the task, as the monitor last read it.
    std::mutex firstLock_;
    PieceBits pieceMap_;
    std::vector<MediaTime> pieceTimes_;
    // The second lock: the key-frame table (and the pending notes).
    std::mutex secondLock_;
    std::vector<MediaTime> keyFrames_;
    KeyFrameIndex keyFrameIndex_;
    int stopSettleTicks_ = 0;
    PlayStatistics stats_;
    std::unique_ptr<CStatSender> statSender_;
    std::wstring lastNote_;

    // The link being played and its resolver.
    MediaLink link_;
    Thread resolver_;
    std::atomic<int> resolverBusy_{0};
    std::atomic<int> resolverCancel_{0};
    int live_ = 0;
    std::atomic<DWORD> taskAddedTick_{0};
    unsigned mapSlots_ = 0;  // slots of the seek bar's map: the largest display dimension
    std::atomic<int> prefetchDone_{0};
    std::atomic<int> playAllowed_{1};  // 0 once the page is on the block lists

    // The skin
    CWindowRegistry registry_;
    CPlayWnd* play_ = nullptr;
    CSkinPlaySlider* mediaPos_ = nullptr;
    UniqueModule resourceModule_;  // the language library; none: this module's own strings
    CContextMenu contextMenu_;
    UniqueTooltipWindow tooltip_;
    // The engine's last stream list, the menu items made from it and the
    // item of the stream playing (0: none known).
    std::vector<AudioStreamRecord> audioStreams_;
    std::vector<AudioMenuEntry> audioMenu_;
    UINT currentAudioId_ = 0;
    int audioMenuEnabled_ = 1;  // until the first link switch has restored the settings

    // Machine-wide
    CInstanceTable instances_;
    int registered_ = 0;
    CKeepAwake keepAwake_;
    UniqueHandle taskDataMutex_;
};

}  // namespace vexo
