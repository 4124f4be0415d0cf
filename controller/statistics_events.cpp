// The statistics the player sends around playback: at start-up, after each
// buffering and at the end of play. The records carry the host program's
// name, task hashes and play times, so nothing is sent unless the user has
// agreed to take part in the desktop player's statistics.
#include "controller/machine/stat_records.h"
#include "controller/machine/stat_sender.h"
#include "controller/vexo_ctrl_base.h"
#include "services/settings/player_settings.h"

namespace vexo {

namespace {
constexpr int kUnknownRate = -1;
}  // namespace

bool CVexoCtrlBase::StatisticsAllowed() const {
    return statSender_ && ProcessSettings().StatisticsUser();
}

void CVexoCtrlBase::SendStartStatistic() {
    if (!StatisticsAllowed()) return;
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    statSender_->Send(CStartRecord(exe));
}

void CVexoCtrlBase::SendBufferingStatistic(bool release) {
    TakeSeekCause();
    unsigned progress = 0;
    const std::string hash = link_.TaskHash();
    TaskInfo info = {};
    if (!release && net_ && !hash.empty() && net_->GetTaskInfo(hash.c_str(), &info) == kEngineOk)
        progress = info.progressPermille;
    int cause = 0;
    DWORD ms = 0;
    if (!stats_.TakeBuffering(::GetTickCount(), release, progress, &cause, &ms)) return;
    if (StatisticsAllowed())
        statSender_->Send(CBufferingRecord(hash, static_cast<unsigned>(cause), static_cast<unsigned>(ms)));
}

void CVexoCtrlBase::SendPlayEndStatistic(int argA) {
    int videoRate = kUnknownRate, audioRate = kUnknownRate;
    const std::string hash = link_.TaskHash();
    TaskInfo info = {};
    MediaStreamInfo picture = {}, sound = {};
    if (downloadComplete_ && net_ && media_ && !hash.empty() &&
        net_->GetTaskInfo(hash.c_str(), &info) == kEngineOk &&
        media_->GetMediaInfo(&picture, &sound) == kEngineOk) {
        videoRate = static_cast<int>(picture.bitsPerSecond / 1000);
        audioRate = static_cast<int>(sound.bitsPerSecond / 1000);
    }
    const unsigned seconds = stats_.TakePlayedSeconds();
    const std::string finished = link_.FinishedItem();
    link_.ClearFinishedItem();
    if (StatisticsAllowed())
        statSender_->Send(CPlayEndRecord(finished, link_.NetworkTask(), videoRate, audioRate, seconds, argA));
}

}  // namespace vexo
