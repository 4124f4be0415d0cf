// A Motion-JPEG AVI file as Media, over a local file or a downloading network
// task: header, index and data reads, serialised by one lock.
#pragma once

#include "standins/media/avi_index.h"
#include "standins/media/byte_source.h"
#include "standins/media/media.h"

#include <memory>
#include <mutex>

namespace vexo::media {

class AviMedia : public Media {
public:
    AviMedia(std::unique_ptr<ByteSource> source, int sourceKind);

    ParseResult Prepare() override;
    void Refresh() override;

    int SourceKind() const override { return sourceKind_; }
    bool Seekable() const override { return true; }
    int Width() const override;
    int Height() const override;
    MediaTime FrameStart(uint64_t frame) const override;
    uint64_t FrameAt(MediaTime time) const override;
    MediaTime Duration() override;

    FrameStatus CheckFrame(uint64_t frame) override;
    bool ReadFrame(uint64_t frame, std::string* jpeg) override;
    uint64_t KeyFrameAtOrBefore(uint64_t frame) override;
    void KeyFrames(std::vector<MediaTime>* times, bool* everyFrame) override;
    long long KeyFrameOffset(MediaTime time) override;

    int BufferPercent(MediaTime position) override;
    int BytesPerSecond() override;
    unsigned VideoBitsPerSecond() override;

    std::vector<AudioTrack> AudioTracks() override;
    uint32_t ReadAudio(size_t track, uint64_t fromByte, uint32_t maxBytes, std::string* out,
                       bool* ended) override;

    // Why Prepare said kBad, for tests.
    const std::string& failure() const { return failure_; }

private:
    MediaTime DurationLocked() const;
    int BytesPerSecondLocked() const;
    bool ReadChunk(uint64_t offset, uint32_t size, uint32_t maxBytes, std::string* data);

    mutable std::mutex mutex_;
    std::unique_ptr<ByteSource> source_;
    const int sourceKind_;
    bool prepared_ = false;
    AviLayout layout_;
    PlayableStreams streams_;
    AviIndex index_;
    std::string failure_;
};

// Buffer target: this much playing time, within these bounds.
constexpr int kBufferTargetSeconds = 2;
constexpr uint64_t kMinBufferBytes = 32u << 10;
constexpr uint64_t kMaxBufferBytes = 8u << 20;

}  // namespace vexo::media
