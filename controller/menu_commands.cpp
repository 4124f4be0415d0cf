// The context menu's side of the controller: loading it, keeping its marks
// in step with the player, showing it at the cursor and answering its
// commands (they reach the host window as WM_COMMAND). The commands of the
// hand-off to the desktop player and the browser are not answered here.
#include "controller/host_messages.h"
#include "controller/process_state.h"
#include "controller/status_note_codes.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/com.h"

namespace vexo {

namespace {

bool IsAudioStreamItem(UINT id) { return id >= IDM_AUDIO_STREAM_FIRST && id <= IDM_AUDIO_STREAM_LAST; }

bool IsAnsweredHere(UINT id) {
    switch (id) {
    case IDM_PLAY_PAUSE:
    case IDM_MUTE:
    case IDM_ORIGINAL_SIZE:
    case IDM_FULL_NORMAL:
    case IDM_FULL_CINEMA:
    case IDM_ASPECT_DEFAULT:
    case IDM_ASPECT_4X3:
    case IDM_ASPECT_16X9:
        return true;
    default:
        return (id >= IDM_CHANNEL_STEREO && id <= IDM_CHANNEL_SURROUND) || IsAudioStreamItem(id);
    }
}

}  // namespace

void CVexoCtrlBase::LoadContextMenu() {
    HMODULE module = resourceModule_ ? resourceModule_.get() : OwnModule();
    // A language module without the menu leaves the player's own.
    if (!contextMenu_.Load(module) && module != OwnModule()) contextMenu_.Load(OwnModule());
    RefreshContextMenu();
}

// The media loader thread sets the engine pointer; it is read here only once
// the engines are ready.
ComRef<ISoundChannel> CVexoCtrlBase::SoundChannelFeature() {
    ComRef<ISoundChannel> channel;
    if (!enginesReady_ || !media_ ||
        media_->QueryFeature(media_, &IID_ISoundChannel, channel.put_void()) != kEngineOk)
        channel.reset();
    return channel;
}

void CVexoCtrlBase::RefreshContextMenu() {
    if (!contextMenu_.handle()) return;
    MenuMarks marks;
    marks.playState = playState_;
    marks.live = live_ != 0;
    marks.mute = mute_ != 0;
    marks.full = full_ != 0;
    marks.cinema = cinema_ != 0;
    marks.aspectMode = aspectMode_;
    marks.soundChannel = soundChannel_;
    marks.channelsOffered = static_cast<bool>(SoundChannelFeature());
    contextMenu_.Refresh(marks);
    if (currentAudioId_) contextMenu_.MarkAudioStream(currentAudioId_, audioMenu_.size());
}

void CVexoCtrlBase::ShowContextMenu() {
    if (closing_ || !contextMenu_.handle()) return;
    RefreshContextMenu();
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The chosen command comes back to the host window as WM_COMMAND.
    ::TrackPopupMenu(contextMenu_.handle(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, host_,
                     nullptr);
}

bool CVexoCtrlBase::OnMenuCommand(UINT id) {
    if (!IsAnsweredHere(id)) return false;
    if (closing_) return true;
    if (IsAudioStreamItem(id)) {
        SelectAudioMenuEntry(id);
        return true;
    }
    switch (id) {
    case IDM_PLAY_PAUSE:
        OnPlayPauseCommand();
        break;
    case IDM_MUTE:
        ToggleMute();
        break;
    case IDM_ORIGINAL_SIZE:
    case IDM_FULL_NORMAL:
    case IDM_FULL_CINEMA:
        // Each item names the state it stands for; choosing the cinema item
        // while in normal full screen only takes the control bar away.
        cinema_ = id == IDM_FULL_CINEMA ? 1 : 0;
        SetFullScreen(id != IDM_ORIGINAL_SIZE);
        if (!full_) cinema_ = 0;  // refused: full screen only while paused or playing
        break;
    case IDM_ASPECT_DEFAULT:
    case IDM_ASPECT_4X3:
    case IDM_ASPECT_16X9:
        aspectMode_ = id == IDM_ASPECT_DEFAULT ? 0 : id == IDM_ASPECT_4X3 ? 1 : 2;
        ApplyAspectMode();
        if (playState_ == kPlayStatePaused || playState_ == kPlayStatePlaying) PostNote(kNoteAspect, aspectMode_);
        RefreshPlayWindow();
        break;
    default:  // the sound channels
        if (SetChannelThroughFeature(static_cast<int>(id - IDM_CHANNEL_STEREO))) PostNote(kNoteChannel, soundChannel_);
        break;
    }
    RefreshContextMenu();
    return true;
}

void CVexoCtrlBase::OnPlayPauseCommand() {
    if (live_ || !EnginesUsable()) return;
    int state = 0;
    media_->GetState(&state);
    if (state == kPlayStatePlaying)
        Pause();
    else if (state == kPlayStateNothing)
        ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
    else
        Play();
}

// The engine's sound-channel interface: 5.1 surround is its normal channel
// mode at the 5.1 speaker level; the other channels keep the level and set
// the mode (stereo, left and right as modes 3 to 5, mixed as mode 0).
bool CVexoCtrlBase::SetChannelThroughFeature(int channel) {
    ComRef<ISoundChannel> sound = SoundChannelFeature();
    if (!sound) return false;
    if (channel == kSoundSurround51) {
        if (FAILED(sound->SetChannelMode(kChannelModeNormal)) || FAILED(sound->SetOutputLevel(kOutputLevel51)))
            return false;
    } else {
        int level = 0;
        if (FAILED(sound->GetOutputLevel(&level)) || FAILED(sound->SetOutputLevel(level))) return false;
        const int mode = channel < kSoundMixed ? channel + kChannelModeNormal : kChannelModeMixed;
        if (FAILED(sound->SetChannelMode(mode))) return false;
    }
    soundChannel_ = channel;
    return true;
}

}  // namespace vexo
