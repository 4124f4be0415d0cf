// The endless live feed of a "vxlive://" channel: pictures drawn by the engine
// itself with GDI+ (the channel name, the wall clock, a moving bar) and
// JPEG-encoded, so they take the same decode path as file frames. No sound,
// no seeking, no length.
#pragma once

#include "standins/media/media.h"

#include "platform/gdi/gdiplus_object.h"

#include <mutex>
#include <string>

namespace vexo::media {

constexpr int kLiveWidth = 480;
constexpr int kLiveHeight = 270;
constexpr MediaTime kLiveFrameTime = 10'000'000 / 15;

class LiveFeed : public Media {
public:
    explicit LiveFeed(std::wstring channel);

    ParseResult Prepare() override { return ParseResult::kOk; }
    void Refresh() override {}

    int SourceKind() const override { return kSourceKindLive; }
    bool Seekable() const override { return false; }
    int Width() const override { return kLiveWidth; }
    int Height() const override { return kLiveHeight; }
    MediaTime FrameStart(uint64_t frame) const override {
        return static_cast<MediaTime>(frame) * kLiveFrameTime;
    }
    uint64_t FrameAt(MediaTime time) const override {
        return time > 0 ? static_cast<uint64_t>(time / kLiveFrameTime) : 0;
    }
    MediaTime Duration() override { return 0; }

    FrameStatus CheckFrame(uint64_t) override { return FrameStatus::kReady; }
    bool ReadFrame(uint64_t frame, std::string* jpeg) override;
    uint64_t KeyFrameAtOrBefore(uint64_t frame) override { return frame; }
    void KeyFrames(std::vector<MediaTime>* times, bool* everyFrame) override {
        times->clear();
        *everyFrame = true;
    }
    long long KeyFrameOffset(MediaTime) override { return -1; }

    int BufferPercent(MediaTime) override { return 100; }
    int BytesPerSecond() override;
    unsigned VideoBitsPerSecond() override;

    std::vector<AudioTrack> AudioTracks() override { return {}; }
    uint32_t ReadAudio(size_t, uint64_t, uint32_t, std::string* out, bool* ended) override {
        out->clear();
        *ended = true;
        return 0;
    }

private:
    bool InitPainter();
    void Text(const std::wstring& text, Gdiplus::GpFont* font, Gdiplus::ARGB color,
              Gdiplus::RectF box);

    std::mutex mutex_;
    const std::wstring channel_;
    bool painterTried_ = false;
    GdipBitmap bitmap_;
    GdipGraphics graphics_;
    GdipFontFamily family_;
    GdipFont bigFont_, smallFont_;
    GdipStringFormat format_;
    uint64_t encodedBytes_ = 0;
    uint64_t encodedFrames_ = 0;
};

}  // namespace vexo::media
