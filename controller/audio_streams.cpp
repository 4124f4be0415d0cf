// The media's audio streams: the list the media engine sends (event 4), the
// menu items made from it, and selecting one from the menu or the page.
#include "controller/vexo_ctrl_base.h"
#include "resources/string_ids.h"

namespace vexo {

// The list rebuilds the menu until the first link switch has carried the
// page's settings over to a new link; after that the items stay and the
// stream chosen for the first link is asked for again.
void CVexoCtrlBase::OnAudioStreams(const AudioStreamRecord* records, int count) {
    if (!audioMenuEnabled_) {
        const AudioMenuEntry* current = CurrentAudioEntry();
        if (current && media_) media_->SelectAudioStream(current->streamNumber);
        return;
    }
    count = !records || count < 0 ? 0 : count > kMaxAudioStreamRecords ? kMaxAudioStreamRecords : count;
    audioStreams_.assign(records, records + count);
    wchar_t dub[64] = {};
    LoadString(IDS_DUB, dub, 64);
    audioMenu_ = contextMenu_.SetAudioStreams(audioStreams_.data(), count, dub);
    // The radio mark starts at the stream the engine says it plays.
    currentAudioId_ = 0;
    size_t item = 0;
    for (const AudioStreamRecord& record : audioStreams_) {
        if (record.kind != kStreamKindAudio) continue;
        if (item < audioMenu_.size() && (record.flags & kAudioStreamSelected))
            currentAudioId_ = audioMenu_[item].id;
        ++item;
    }
    if (currentAudioId_) contextMenu_.MarkAudioStream(currentAudioId_, audioMenu_.size());
}

const AudioMenuEntry* CVexoCtrlBase::CurrentAudioEntry() const {
    for (const AudioMenuEntry& entry : audioMenu_)
        if (entry.id == currentAudioId_) return &entry;
    return nullptr;
}

bool CVexoCtrlBase::SelectAudioMenuEntry(UINT id) {
    if (!media_) return false;
    for (const AudioMenuEntry& entry : audioMenu_) {
        if (entry.id != id) continue;
        if (media_->SelectAudioStream(entry.streamNumber) != kEngineOk) return false;
        currentAudioId_ = id;
        contextMenu_.MarkAudioStream(id, audioMenu_.size());
        return true;
    }
    return false;
}

void CVexoCtrlBase::ClearAudioStreams() {
    audioStreams_.clear();
    audioMenu_.clear();
    currentAudioId_ = 0;
    contextMenu_.RemoveAudioStreams();
}

int CVexoCtrlBase::get_AudioStreamNum(int* out) {
    if (!out) return 1;
    if (!closing_ && EnginesUsable()) *out = static_cast<int>(audioMenu_.size());
    return 0;
}

int CVexoCtrlBase::set_AudioStream(int number) {
    if (closing_ || !EnginesUsable()) return 0;
    if (number < 1 || number > static_cast<int>(audioMenu_.size())) return 1;
    const UINT id = audioMenu_[static_cast<size_t>(number - 1)].id;
    if (id != currentAudioId_) SelectAudioMenuEntry(id);
    return 0;
}

}  // namespace vexo
