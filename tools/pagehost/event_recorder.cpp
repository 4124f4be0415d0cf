/*
 * Scans forward from the first unused event and moves used_ only on a match, so a failed wait can
 * be retried later.
 */
#include "tools/pagehost/event_recorder.h"

namespace vexo::pagehost {

bool EventRecorder::Take(std::string_view type, int state) {
    for (size_t i = used_; i < events_.size(); ++i) {
        if (events_[i].type == type && events_[i].state == state) {
            used_ = i + 1;
            return true;
        }
    }
    return false;
}

}  // namespace vexo::pagehost
