// The operations behind the page's script interface. Every one does nothing
// once the controller is closing (a getter then leaves its value alone);
// those that need the engines also do nothing until both are there. A
// getter given no place for its value returns 1.
#include "controller/host_messages.h"
#include "controller/links/display_name.h"
#include "controller/status_note_codes.h"
#include "controller/url_text.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/text.h"
#include "services/settings/player_settings.h"
#include "skin/skin_state.h"
#include "skin/skin_window.h"
#include "skin/windows/play_wnd.h"


namespace vexo {

namespace {

constexpr int kVersionMajor = 5, kVersionMinor = 9, kVersionBuild = 133;
constexpr DWORD kMediaPathChars = 1024;

// Media time counts units of 100 ns, 10000000 to the second. The division drops the fraction:
// 25000000 gives 2.
int Seconds(MediaTime t) { return static_cast<int>(t / 10000000); }

}  // namespace

std::wstring CVexoCtrlBase::VersionText() {
    return FormatW(L"%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
}

// Getters that need no engines.

int CVexoCtrlBase::get_URL(std::wstring* out) {
    if (!out) return 1;
    if (!closing_) *out = link_.MediaUrl();
    return 0;
}

int CVexoCtrlBase::get_Version(std::wstring* out) {
    if (!out) return 1;
    if (!closing_) *out = VersionText();
    return 0;
}

int CVexoCtrlBase::get_hWnd(int* out) {
    if (!out) return 1;
    // Window handles carry only 32 significant bits even in a 64-bit process, so the narrowing to
    // int loses nothing.
    if (!closing_) *out = play_ ? static_cast<int>(reinterpret_cast<INT_PTR>(play_->hwnd())) : 0;
    return 0;
}

// Where the desktop player keeps downloaded media, and the file of the
// current link in it: the finished file, or the one still downloading.
int CVexoCtrlBase::get_MainInfo(std::wstring* out) {
    if (!out) return 1;
    if (closing_) return 0;
    // Cleared first, so every early return below hands the page an empty string and not its old
    // value.
    out->clear();
    const std::wstring config = ProcessSettings().DataFolder() + L"VexoCfg.ini";
    if (::GetFileAttributesW(config.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
    wchar_t folder[kMediaPathChars + 1] = {};
    ::GetPrivateProfileStringW(L"VEXOTERMINAL", L"mediapath", L"", folder, kMediaPathChars + 1, config.c_str());
    const std::wstring name = DisplayName(link_.MediaUrl());
    if (!folder[0] || name.empty()) return 0;
    std::wstring path = folder;
    if (path.back() != L'\\') path += L'\\';
    path += name;
    // With folder D:\Media and name a.mp4, D:\Media\a.mp4 is tried first, then D:\Media\a.mp4.!mv.
    // The page gets a path only if it exists on disk at this moment.
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) path += L".!mv";
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) *out = path;
    return 0;
}

// Puts that need no engines.

int CVexoCtrlBase::put_URL(const std::wstring& text) {
    if (closing_ || text.empty()) return 0;
    const std::wstring url = DecodeScriptUrl(text);
    // Compared after decoding and without regard to case, so setting the current link again does
    // not reopen it.
    if (EqualNoCase(url, link_.MediaUrl())) return 0;
    // Only when something was opened before is this a switch between links; the first link leaves
    // the mark and the timer alone.
    if (!link_.LastOpened().empty()) {
        linkSwitchPending_ = 1;
        KillTimer(kTimerStopSettle);
    }
    link_.SetMediaUrl(url);
    // Posted, not sent, so the script call returns before the open begins. Without a host window
    // the link is only stored.
    if (host_) ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
    return 0;
}

int CVexoCtrlBase::put_Mute(int value) {
    // ToggleMute only flips the state, so it is called just when the wanted state differs: 1 and 5
    // both mean muted.
    if (!closing_ && (value != 0) != (mute_ != 0)) ToggleMute();
    return 0;
}

int CVexoCtrlBase::put_Showcontrol(int value) {
    if (closing_ || value == showcontrol_) return 0;
    showcontrol_ = value;
    // The bar and the play window's layout rule must change before the layout pass that uses them.
    ApplyShowcontrol();
    LayOutAtHostSize();
    RefreshPlayWindow();
    return 0;
}

// Without the control bar the play window takes the bar's place too.
void CVexoCtrlBase::ApplyShowcontrol() {
    // Any value of 1 or more shows the bar; 0 and negative values hide it. The exact value still
    // goes to the play window at the end.
    ElementState(L"controlbar", showcontrol_ >= 1 ? kSkinStateShow : kSkinStateHide);
    if (!play_) return;
    SkinLayoutSpec layoutRule = play_->GetLayoutSpec();
    layoutRule.height = showcontrol_ >= 1 ? playHeightWithBar_ : 1.0f;
    play_->SetLayoutSpec(layoutRule);
    play_->ClearLayoutCache();
    // The window holding it lays its children out again only when told.
    if (CSkinWindow* insert = registry_.Find(L"insertwnd")) insert->ClearLayoutCache();
    play_->SetControlBarMode(showcontrol_);
}

int CVexoCtrlBase::put_NumLoop(int value) {
    if (!closing_) numLoop_ = value > 0 ? value : 0;
    return 0;
}

int CVexoCtrlBase::put_ParentWnd(int value) {
    if (closing_) return 0;
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
    // 0 clears the parent; any other value must be a live window at the time of the call, or the
    // old parent stays.
    if (value == 0 || ::IsWindow(window)) parentWnd_ = value;
    return 0;
}

int CVexoCtrlBase::get_NextWebPage(std::wstring* out) {
    if (!out) return 1;
    if (!closing_) *out = link_.NextWebPage();
    return 0;
}

int CVexoCtrlBase::put_NextWebPage(const std::wstring& text) {
    if (!closing_ && !EqualNoCase(text, link_.NextWebPage())) link_.SetNextWebPage(text);
    return 0;
}

int CVexoCtrlBase::put_VexoAdUrl(const std::wstring& text) {
    if (!closing_ && text != vexoAdUrl_) vexoAdUrl_ = text;
    return 0;
}

int CVexoCtrlBase::StartNextDown(const std::wstring& text) {
    if (closing_ || text.empty() || cafeTerminal_) return 0;
    // The episode already noted and the link last opened are both ignored, so repeated calls from
    // the page change nothing.
    if (EqualNoCase(text, link_.NextEpisode()) || EqualNoCase(text, link_.LastOpened())) return 0;
    link_.SetNextEpisode(text);
    return 0;
}

// Operations that need the engines.

int CVexoCtrlBase::get_Volume(int* out) {
    if (!out) return 1;
    if (!closing_ && EnginesUsable()) *out = volume_;
    return 0;
}

int CVexoCtrlBase::put_Volume(int value) {
    if (closing_ || !EnginesUsable()) return 0;
    // Clamped before the comparison, so 130 counts as 100 and matches a volume already at 100.
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    // Setting the volume it already has still ends a mute, though no volume note is posted.
    if (value == volume_) {
        if (mute_) ToggleMute();
        return 0;
    }
    // In any other play state a new value is not applied, and volume_ is not touched here.
    if (playState_ == kPlayStatePaused || playState_ == kPlayStatePlaying) {
        SetVolume(value);
        PostNote(kNoteVolume, value);
    }
    return 0;
}

int CVexoCtrlBase::get_Duration(int* out) {
    if (!out) return 1;
    MediaTime duration = 0;
    if (!closing_ && EnginesUsable() && media_->GetDuration(&duration) == kEngineOk) *out = Seconds(duration);
    return 0;
}

int CVexoCtrlBase::get_Downrate(int* out) {
    if (!out) return 1;
    if (closing_ || !EnginesUsable()) return 0;
    *out = 0;
    TaskInfo info = {};
    const std::string hash = link_.TaskHash();
    // Without a task, or when the engine gives no information, the page reads the 0 set above. The
    // shift divides by 1024: a rate of 1536000 reads as 1500.
    if (!hash.empty() && net_->GetTaskInfo(hash.c_str(), &info) == kEngineOk)
        *out = static_cast<int>(info.downloadRate >> 10);
    return 0;
}

int CVexoCtrlBase::get_Canseek(int* out) {
    if (!out) return 1;
    if (!closing_ && EnginesUsable()) *out = media_->CanSeek() ? 1 : 0;
    return 0;
}

int CVexoCtrlBase::get_Currentpos(int* out) {
    if (!out) return 1;
    MediaTime position = 0;
    if (!closing_ && EnginesUsable() && media_->GetPosition(&position) == kEngineOk) *out = Seconds(position);
    return 0;
}

int CVexoCtrlBase::put_Currentpos(int seconds) {
    // Widened before the multiplication: as a plain int the product would overflow from 215
    // seconds on. RequestSeek only hands the position to the seek worker, so the call returns
    // before the seek is done.
    if (!closing_ && EnginesUsable()) RequestSeek(static_cast<MediaTime>(seconds) * 10000000);
    return 0;
}

int CVexoCtrlBase::get_PlayState(int* out) {
    if (!out) return 1;
    if (closing_ || !EnginesUsable()) return 0;
    *out = PlayState();
    return 1;
}

int CVexoCtrlBase::Stop() {
    if (!closing_ && EnginesUsable()) CloseTask();
    return 0;
}

// Stops the current task (and deletes it, unless it is live) and closes
// the media.
void CVexoCtrlBase::EndTask() {
    // Callers check EnginesUsable() first, since both engines are used here without a null test.
    // The hash is taken as a copy, because the link's own is cleared at the end. With no task the
    // network part is skipped, but the media is closed all the same.
    const std::string hash = link_.TaskHash();
    if (!hash.empty()) {
        net_->StopTask(hash.c_str(), 0);
        if (ClassifyLink(link_.MediaUrl()) != LinkKind::Live) net_->DeleteTask(hash.c_str());
    }
    media_->Close();
    link_.ClearTaskHash();
}

void CVexoCtrlBase::CloseTask() {
    EndTask();
    // Laid out again after the media is closed; the seek bar, where the skin has one, then goes
    // back to its start.
    LayOutAtHostSize();
    if (mediaPos_) SetSeekPosition(0.0f);
}

int CVexoCtrlBase::get_ViewFrame(int* out) {
    if (!out) return 1;
    int scratch = 0;
    // The engine fills two values; the page wants only the first, so the second goes to scratch.
    if (!closing_ && EnginesUsable()) media_->GetViewFrame(out, &scratch);
    return 0;
}

int CVexoCtrlBase::put_ViewFrame(int mode) {
    if (closing_ || !EnginesUsable() || !play_) return 0;
    // A mode outside 0 to 3 is treated as 0, not refused.
    play_->ApplyAspect(mode >= 0 && mode <= 3 ? mode : 0, cinema_);
    return 0;
}

int CVexoCtrlBase::get_Rate(int* out) {
    if (!out) return 1;
    int rate = 0;
    // The engine's rate is scaled by 1024 and the division drops the fraction: 2048 reads as 2,
    // 1536 as 1.
    if (!closing_ && EnginesUsable() && media_->GetRate(&rate) == kEngineOk) *out = rate / 1024;
    return 0;
}

int CVexoCtrlBase::get_SoundTrack(int* out) {
    if (!out) return 1;
    if (!closing_ && EnginesUsable()) media_->GetSoundChannel(out);
    return 0;
}

int CVexoCtrlBase::put_SoundTrack(int channel) {
    if (closing_ || !EnginesUsable()) return 0;
    // The channel the engine took is the one a new link gets and the menu marks.
    if (media_->SetSoundChannel(channel) == kEngineOk) soundChannel_ = channel;
    // Done even when the engine refuses the channel; soundChannel_ then still holds the earlier
    // one.
    RefreshContextMenu();
    return 0;
}

int CVexoCtrlBase::GetClipSize(int* width, int* height) {
    if (!width || !height) return 1;
    if (closing_ || !EnginesUsable()) return 0;
    *width = 0;
    *height = 0;
    // Both sizes are zeroed first, so the page reads 0 by 0 if the engine fills in nothing.
    media_->GetVideoSize(width, height);
    return 0;
}

int CVexoCtrlBase::get_BufferPercent(int* out) {
    if (!out) return 1;
    if (!closing_ && EnginesUsable()) media_->GetBufferPercent(out);
    return 0;
}

int CVexoCtrlBase::get_CurTaskProcess(int* out) {
    if (!out) return 1;
    if (closing_ || !EnginesUsable()) return 0;
    *out = 0;
    TaskInfo info = {};
    const std::string hash = link_.TaskHash();
    if (hash.empty() || net_->GetTaskInfo(hash.c_str(), &info) != kEngineOk) return 0;
    // Worked in floating point, so multiplying large byte counts by 1000 cannot overflow. The test
    // below keeps a total of 0, a size not known yet, out of the division.
    const double total = static_cast<double>(info.totalSize);
    if (total <= 0.5) return 0;
    // In thousandths, not percent: 1 of 3 bytes gives 333. The result is then held within 0 to
    // 1000.
    const double permille = static_cast<double>(info.downloadedSize) / total * 1000.0;
    *out = permille < 0 ? 0 : permille > 1000 ? 1000 : static_cast<int>(permille);
    return 0;
}

}  // namespace vexo
