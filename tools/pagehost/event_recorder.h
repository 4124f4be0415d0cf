// The page's event listener: every event the plug-in dispatched on its
// element, in order, so a script can wait for one. Waiting takes events
// in order: the awaited one and everything before it are used up, so
// "wait for 10, then for 3" works however many arrived in one go.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::pagehost {

struct PageEvent {
    std::string type;
    int state = 0;
};

class EventRecorder {
public:
    void Record(PageEvent event) { events_.push_back(std::move(event)); }

    // Uses up events up to and including the first unused one of this type
    // and state; false (nothing used up) when there is none yet.
    bool Take(std::string_view type, int state);

    // Uses up every event recorded so far.
    void UseAll() { used_ = events_.size(); }

    const std::vector<PageEvent>& events() const { return events_; }
    size_t used() const { return used_; }

private:
    std::vector<PageEvent> events_;
    size_t used_ = 0;
};

}  // namespace vexo::pagehost
