// What the playback thread plays: an AVI file (local or downloading) or the
// generated live feed, seen the same way: frames by number, their JPEG bytes,
// key frames, sound tracks and how much is buffered. Implementations are
// thread-safe: the playback thread and the engine's callers share them.
#pragma once

#include "standins/media/avi_header.h"

#include "controller/engine_interfaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::media {

enum class FrameStatus {
    kReady,    // its bytes are on disk
    kNotYet,   // still to arrive: buffer
    kPastEnd,  // the media has no such frame
};

struct AudioTrack {
    int streamNumber = 0;  // the file's stream number; what SelectAudioStream takes
    AviPcmFormat format;
    std::wstring name;
};

// Source kinds this engine reports through GetSourceKind.
constexpr int kSourceKindLocalFile = 2;
constexpr int kSourceKindLive = 3;
constexpr int kSourceKindNetworkTask = kSourceKindMaybePicture;  // a picture once the head arrived

class Media {
public:
    virtual ~Media() = default;

    // Reads what is needed to start: kNeedData while a download has not
    // brought the head yet, kBad when the media cannot be played.
    virtual ParseResult Prepare() = 0;
    // Asks the provider again what has arrived and extends the index.
    virtual void Refresh() = 0;

    virtual int SourceKind() const = 0;
    virtual bool Seekable() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual MediaTime FrameStart(uint64_t frame) const = 0;
    virtual uint64_t FrameAt(MediaTime time) const = 0;
    // 0 for an endless feed.
    virtual MediaTime Duration() = 0;

    virtual FrameStatus CheckFrame(uint64_t frame) = 0;
    // The frame's JPEG bytes; empty for a frame that repeats the one before.
    // False when the frame is damaged.
    virtual bool ReadFrame(uint64_t frame, std::string* jpeg) = 0;
    virtual uint64_t KeyFrameAtOrBefore(uint64_t frame) = 0;
    // Key-frame times; everyFrame when each frame is one.
    virtual void KeyFrames(std::vector<MediaTime>* times, bool* everyFrame) = 0;
    // File offset of the key frame at or before time; -1 when unknown.
    virtual long long KeyFrameOffset(MediaTime time) = 0;

    // 0..100: bytes on disk ahead of position against the buffer target.
    virtual int BufferPercent(MediaTime position) = 0;
    virtual int BytesPerSecond() = 0;
    virtual unsigned VideoBitsPerSecond() = 0;

    virtual std::vector<AudioTrack> AudioTracks() = 0;
    // Up to maxBytes of track's sound from byte fromByte on, as far as they
    // are on disk; ended when the track has nothing at or after fromByte.
    virtual uint32_t ReadAudio(size_t track, uint64_t fromByte, uint32_t maxBytes,
                               std::string* out, bool* ended) = 0;
};

}  // namespace vexo::media
