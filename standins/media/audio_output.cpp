/*
 * Plays PCM through the Windows waveOut device with a fixed set of buffers. Open allocates them,
 * Write copies sound into the first free one and queues it, and the driver marks it done after
 * playing. No callback is used, so finished buffers are noticed only when HasFreeBuffer or Write
 * looks at their flags. A queued buffer's memory belongs to the driver until Reclaim unprepares
 * it.
 */
#include "standins/media/audio_output.h"

#include <algorithm>
#include <cstring>

namespace vexo::media {

bool AudioOutput::Open(const AviPcmFormat& format, uint32_t bufferBytes) {
    Close();
    if (::waveOutGetNumDevs() == 0 || bufferBytes == 0) return false;
    WAVEFORMATEX wf{};
    wf.wFormatTag = WAVE_FORMAT_PCM;
    wf.nChannels = format.channels;
    wf.nSamplesPerSec = format.samplesPerSec;
    wf.wBitsPerSample = format.bitsPerSample;
    wf.nBlockAlign = format.blockAlign;
    // For example, 44100 samples a second with 4-byte blocks make 176400 bytes a second.
    wf.nAvgBytesPerSec = format.samplesPerSec * format.blockAlign;
    HWAVEOUT wave = nullptr;
    if (::waveOutOpen(&wave, WAVE_MAPPER, &wf, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    wave_ = wave;
    // Rounded down to whole sample blocks: 1002 bytes with 4-byte blocks become 1000. The lower
    // bound of 1 avoids a division by zero.
    bufferBytes_ = bufferBytes - bufferBytes % std::max<uint32_t>(format.blockAlign, 1);
    for (Buffer& b : buffers_) {
        b.data.assign(bufferBytes_, 0);
        b.header = WAVEHDR{};
        b.queued = false;
    }
    return true;
}

void AudioOutput::Close() {
    if (!wave_) return;
    ::waveOutReset(wave_);  // hands every queued buffer back as done
    // Headers must be unprepared while the device is still open, hence after the reset and before
    // the close.
    for (Buffer& b : buffers_) Reclaim(b);
    ::waveOutClose(wave_);
    wave_ = nullptr;
}

void AudioOutput::Reclaim(Buffer& b) {
    if (!b.queued) return;
    ::waveOutUnprepareHeader(wave_, &b.header, sizeof b.header);
    b.queued = false;
}

bool AudioOutput::HasFreeBuffer() {
    if (!wave_) return false;
    for (Buffer& b : buffers_)
        if (!b.queued || (b.header.dwFlags & WHDR_DONE)) return true;
    return false;
}

// Takes at most one buffer's worth of `pcm`. False means nothing was queued: no device, no data,
// no free buffer or a driver error.
bool AudioOutput::Write(const std::string& pcm) {
    if (!wave_ || pcm.empty()) return false;
    for (Buffer& b : buffers_) {
        if (b.queued && !(b.header.dwFlags & WHDR_DONE)) continue;
        // A finished buffer is still prepared from its last use, so it is released before its
        // header is overwritten.
        Reclaim(b);
        size_t n = std::min<size_t>(pcm.size(), b.data.size());
        std::memcpy(b.data.data(), pcm.data(), n);
        b.header = WAVEHDR{};
        b.header.lpData = b.data.data();
        b.header.dwBufferLength = static_cast<DWORD>(n);
        if (::waveOutPrepareHeader(wave_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) return false;
        if (::waveOutWrite(wave_, &b.header, sizeof b.header) != MMSYSERR_NOERROR) {
            ::waveOutUnprepareHeader(wave_, &b.header, sizeof b.header);
            return false;
        }
        b.queued = true;
        return true;
    }
    return false;
}

void AudioOutput::Pause() {
    if (wave_) ::waveOutPause(wave_);
}

void AudioOutput::Resume() {
    if (wave_) ::waveOutRestart(wave_);
}

// Drops the sound still queued but keeps the device open, so Write can be used again at once.
void AudioOutput::Reset() {
    if (!wave_) return;
    ::waveOutReset(wave_);
    for (Buffer& b : buffers_) Reclaim(b);
}

}  // namespace vexo::media
