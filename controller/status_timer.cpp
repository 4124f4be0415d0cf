// Timer 1: while a link plays, the seek bar and the time text follow the
// engine's position once a second.
#include "controller/host_messages.h"
#include "controller/time_text.h"
#include "controller/vexo_ctrl_base.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"

namespace vexo {

void CVexoCtrlBase::OnStatusTimer() {
    if (!mediaPos_) {
        KillTimer(kTimerStatus);
        return;
    }
    if (playState_ <= kPlayStateStopped || playState_ == kPlayStateBuffering ||
        playState_ == kPlayStateOpening || !media_)
        return;
    MediaTime duration = 0, position = 0;
    if (media_->GetDuration(&duration) != kEngineOk || media_->GetPosition(&position) != kEngineOk) return;
    if (seekDragPending_) {
        // The bar follows the pointer while a drag is pending.
    } else if (duration > 0 && position >= duration) {
        SetSeekPosition(0.0f);
        KillTimer(kTimerStatus);
    } else if (duration > 0 && position > 0) {
        SetSeekPosition(static_cast<float>(static_cast<double>(position) / static_cast<double>(duration)));
    }
    const std::wstring text = TimeText(static_cast<int>(position / kMediaTimeSecond),
                                       static_cast<int>(duration / kMediaTimeSecond));
    ElementCommand(L"timetxt_b", kCmdText, ArgFromPointer(text.c_str()), 0);
}

}  // namespace vexo
