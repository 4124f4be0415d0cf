// Seeking from the seek bar: a press or a drag seeks only into parts that
// have arrived (the engine could not show the others yet), a release
// anywhere; the target snaps to a near key frame.
#include "controller/key_frame_snap.h"
#include "controller/time_text.h"
#include "controller/vexo_ctrl_base.h"
#include "services/settings/player_settings.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/sliders/slider_notify.h"

namespace vexo {

void CVexoCtrlBase::OnSeekBar(int code, int lParam) {
    if (code <= 0) {
        seekDragPending_ = 0;
        return;
    }
    if (code < kSliderPress || !media_) return;
    const float* position = PointerFromArg<const float>(lParam);
    if (!position) return;
    SeekToFraction(code, *position);
}

void CVexoCtrlBase::SeekToFraction(int event, double fraction) {
    if (!(fraction >= 0.0 && fraction <= 1.0)) return;
    if (event == kSliderPress || event == kSliderDrag) {
        // Only a task still downloading limits where the bar may go.
        if (link_.NetworkTask() && !downloadComplete_) {
            std::lock_guard<std::mutex> hold(firstLock_);
            if (!FractionDownloaded(pieceMap_.bits.data(), pieceMap_.pieceCount, fraction)) return;
        }
        if (event == kSliderDrag) seekDragPending_ = 1;
    } else if (event != kSliderRelease && event != kKeyboardSeek) {
        return;
    }

    MediaTime duration = 0;
    media_->GetDuration(&duration);
    MediaTime target = static_cast<MediaTime>(fraction * static_cast<double>(duration));
    std::vector<MediaTime> frames;
    {
        std::lock_guard<std::mutex> hold(secondLock_);
        frames = keyFrames_;
    }
    if (frames.empty() && event != kSliderDrag) {
        FetchKeyFrames();
        std::lock_guard<std::mutex> hold(secondLock_);
        frames = keyFrames_;
    }
    if (event != kSliderPress) target = SnapToKeyFrame(frames, target, fraction);

    if (target >= 0 && target <= duration) {
        const std::wstring text =
            TimeText(static_cast<int>(target / kMediaTimeSecond), static_cast<int>(duration / kMediaTimeSecond));
        ElementCommand(L"timetxt_b", kCmdText, ArgFromPointer(text.c_str()), 0);
    }
    if (target == seekRequest_) return;
    seekRequest_ = target;
    if (skipEnd_ > 0 && ProcessSettings().SkipCredits())
        skipEndApplied_ = target >= duration - static_cast<MediaTime>(skipEnd_) * kMediaTimeSecond ? 1 : 0;
    if (seekEvent_) ::SetEvent(seekEvent_.get());
}

}  // namespace vexo
