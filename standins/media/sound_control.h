// The listener's sound settings, set from the player's threads and read by
// the playback thread for every buffer it sends to the device.
#pragma once

#include "standins/media/sample_transform.h"

#include <mutex>

namespace vexo::media {

class SoundControl {
public:
    SoundSettings Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        return settings_;
    }
    void SetVolume(int volume) {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_.volume = volume;
    }
    void SetMute(bool mute) {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_.mute = mute;
    }
    void SetChannel(int channel) {
        std::lock_guard<std::mutex> lock(mutex_);
        settings_.channel = channel;
    }

private:
    std::mutex mutex_;
    SoundSettings settings_;
};

}  // namespace vexo::media
