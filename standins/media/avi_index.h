// Where each frame and sound chunk of an AVI file lies. Taken from the idx1
// index when its bytes are there and it is consistent with the file; until
// then (a download still under way, an index at the end) and instead of a
// missing or lying index, built by walking the 'movi' list as far as its bytes
// have arrived. Not thread-safe: the media object serialises every call.
#pragma once

#include "standins/media/avi_header.h"
#include "standins/media/byte_source.h"

#include <cstdint>
#include <vector>

namespace vexo::media {

struct VideoEntry {
    uint64_t offset;  // of the chunk header (its id) in the file
    uint32_t size;    // data bytes
    bool key;
};

struct AudioEntry {
    uint64_t offset;     // of the chunk header
    uint32_t size;
    uint64_t startByte;  // bytes of the stream before this chunk
};

// Caps that keep a damaged file from making the index huge.
constexpr uint32_t kMaxChunkBytes = 16u << 20;
constexpr size_t kMaxIndexEntries = 4u << 20;

class AviIndex {
public:
    void Reset(const AviLayout& layout, const PlayableStreams& streams);

    // Loads idx1 when possible, otherwise walks some more of the movi list.
    void Update(ByteSource& source);

    // Every video frame of the file is known.
    bool VideoComplete() const { return fromIdx1_ || scanDone_; }
    // No later Update can change anything.
    bool Final() const { return fromIdx1_ || (scanDone_ && idx1Final_); }
    bool FromIdx1() const { return fromIdx1_; }

    const std::vector<VideoEntry>& Video() const { return video_; }
    const std::vector<AudioEntry>& Audio(size_t track) const { return audio_[track]; }
    uint64_t AudioBytes(size_t track) const { return audioBytes_[track]; }
    const std::vector<uint32_t>& KeyFrames() const { return keys_; }
    // The first movi byte not yet indexed by the walk (the movi end when done).
    uint64_t ScanFrontier() const { return scanDone_ || fromIdx1_ ? moviEnd_ : scanAt_; }

    uint32_t KeyFrameAtOrBefore(uint32_t frame) const;

private:
    enum class Idx1 { kWait, kLoaded, kNone };
    Idx1 TryIdx1(ByteSource& source);
    bool LoadIdx1(ByteSource& source, uint64_t at, uint32_t size);
    void Scan(ByteSource& source);
    // Adds a chunk by its id; false when the index is full.
    bool Add(uint32_t id, uint64_t offset, uint32_t size, bool key, std::vector<VideoEntry>* video,
             std::vector<std::vector<AudioEntry>>* audio, std::vector<uint64_t>* audioBytes);
    void RebuildKeys();

    uint64_t moviFourcc_ = 0;
    uint64_t moviEnd_ = 0;
    uint64_t riffEnd_ = 0;
    int videoStream_ = -1;
    std::vector<int> audioStreams_;

    std::vector<VideoEntry> video_;
    std::vector<std::vector<AudioEntry>> audio_;
    std::vector<uint64_t> audioBytes_;
    std::vector<uint32_t> keys_;

    uint64_t scanAt_ = 0;
    bool scanDone_ = false;
    bool fromIdx1_ = false;
    bool idx1Final_ = false;  // loaded, or known to be missing or unusable
};

}  // namespace vexo::media
