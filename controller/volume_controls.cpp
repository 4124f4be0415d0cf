// The volume and the mute buttons of the control bar, kept in step with the
// media engine.
#include "controller/status_note_codes.h"
#include "controller/vexo_ctrl_base.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_state.h"

namespace vexo {

// Brings the engine and the buttons in line with the stored volume_ and mute_, so it also applies
// a mute that ToggleMute recorded while there was no engine.
void CVexoCtrlBase::RefreshVolumeControls() {
    // Clamped before the engine check, so -5 is kept as 0 and 130 as 100 even without an engine.
    volume_ = volume_ < 0 ? 0 : volume_ > 100 ? 100 : volume_;
    if (!media_) return;
    media_->SetVolume(volume_);
    if (mute_) {
        media_->SetMute(1);
        ElementState(L"mute", kSkinStateHide);
        ElementState(L"unmute", kSkinStateShow);
        return;
    }
    ShowVolume(volume_);
    ElementState(L"unmute", kSkinStateHide);
}

// The slider at the volume and the speaker image that goes with it.
void CVexoCtrlBase::ShowVolume(int volume) {
    // The slider takes a fraction, 0.25 for volume 25, through a pointer to this local, which is
    // gone once ShowVolume returns.
    float position = volume / 100.0f;
    ElementCommand(L"volume", kCmdSetPos, 0, ArgFromPointer(&position));
    const int image = ElementCommand(L"volume", kCmdGetImg, volume, 0);
    if (image) ElementCommand(L"mute", kCmdSetImage, image, 0);
}

// Without an engine the call is dropped and volume_ stays; with one, setting a volume also ends a
// mute.
void CVexoCtrlBase::SetVolume(int volume) {
    if (!media_) return;
    media_->SetVolume(volume);
    volume_ = volume;
    if (mute_) {
        media_->SetMute(0);
        mute_ = 0;
        ElementState(L"mute", kSkinStateShow);
        ElementState(L"unmute", kSkinStateHide);
    }
    ShowVolume(volume);
}

void CVexoCtrlBase::ToggleMute() {
    if (!media_) {
        mute_ = !mute_;
        return;
    }
    if (mute_) {
        media_->SetMute(0);
        mute_ = 0;
        // Starts from the stored value, so a GetVolume that fails leaves volume_ as it was.
        int volume = volume_;
        if (media_->GetVolume(&volume) == kEngineOk) volume_ = volume;
        ElementState(L"unmute", kSkinStateHide);
        ElementState(L"mute", kSkinStateShow);
        ShowVolume(volume_);
    } else {
        media_->SetMute(1);
        mute_ = 1;
        ElementState(L"mute", kSkinStateHide);
        ElementState(L"unmute", kSkinStateShow);
    }
    if (playState_ == kPlayStatePaused || playState_ == kPlayStatePlaying) PostNote(kNoteMute, mute_);
}

}  // namespace vexo
