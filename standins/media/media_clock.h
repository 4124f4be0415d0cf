// The play position's clock: a media time that runs with the system's
// performance counter while playing and stands still otherwise. The sound
// device, when there is one, is fed to keep up with it (not the other way
// round), so playing without a device behaves the same.
#pragma once

#include "controller/engine_interfaces.h"

namespace vexo::media {

class MediaClock {
public:
    MediaClock();
    void Set(MediaTime position);  // keeps running or standing
    void Run();
    void Stop();
    bool running() const { return running_; }
    MediaTime Now() const;

private:
    long long Ticks() const;

    long long frequency_ = 1;
    bool running_ = false;
    MediaTime base_ = 0;       // position at baseTicks_
    long long baseTicks_ = 0;
};

}  // namespace vexo::media
