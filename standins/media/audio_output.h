// Sound out through waveOut when the machine has a device; without one every
// call is a harmless no-op and playback runs on the clock alone. The device
// is polled for finished buffers (no callback), so no waveOut function is
// ever called from a waveOut callback.
#pragma once

#include "standins/media/avi_header.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

namespace vexo::media {

class AudioOutput {
public:
    static constexpr int kBuffers = 8;

    AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput() { Close(); }

    // False (and silent) when no device takes the format.
    bool Open(const AviPcmFormat& format, uint32_t bufferBytes);
    void Close();
    bool active() const { return wave_ != nullptr; }

    // Bytes one buffer holds; 0 while closed.
    uint32_t bufferBytes() const { return active() ? bufferBytes_ : 0; }
    bool HasFreeBuffer();
    // Queues a copy of at most bufferBytes(); false when no buffer is free.
    bool Write(const std::string& pcm);
    void Pause();
    void Resume();
    // Drops everything queued (a seek, a track switch).
    void Reset();

private:
    struct Buffer {
        WAVEHDR header{};
        std::vector<char> data;
        bool queued = false;
    };
    void Reclaim(Buffer& buffer);

    HWAVEOUT wave_ = nullptr;
    uint32_t bufferBytes_ = 0;
    Buffer buffers_[kBuffers];
};

}  // namespace vexo::media
