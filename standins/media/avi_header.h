// The head of a RIFF AVI file: the main header, one header per stream and
// where the 'movi' list lies. Reads only what the header occupies, so it
// works on a file that is still downloading (kNeedData until it is there).
#pragma once

#include "standins/media/byte_source.h"

#include "controller/engine_interfaces.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::media {

constexpr uint32_t FourCc(const char (&id)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(id[0])) |
           static_cast<uint32_t>(static_cast<unsigned char>(id[1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(id[2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(id[3])) << 24;
}

struct AviPcmFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct AviStreamHeader {
    uint32_t type = 0;  // 'vids', 'auds', ...
    uint32_t handler = 0;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    // strf: BITMAPINFOHEADER fields for video, WAVEFORMATEX for audio.
    int32_t width = 0;
    int32_t height = 0;
    uint32_t compression = 0;
    AviPcmFormat audio;
    bool hasFormat = false;
    std::wstring name;  // strn, when there is one
};

struct AviLayout {
    uint32_t microSecPerFrame = 0;
    uint32_t totalFrames = 0;
    uint32_t maxBytesPerSec = 0;
    std::vector<AviStreamHeader> streams;
    uint64_t riffEnd = 0;     // first byte after the RIFF chunk, within the file
    uint64_t moviFourcc = 0;  // offset of the "movi" list type; idx1 offsets count from here
    uint64_t moviEnd = 0;     // first byte after the movi list, within riffEnd
};

enum class ParseResult { kOk, kNeedData, kBad };

ParseResult ParseAviLayout(ByteSource& source, AviLayout* layout);

// The streams this engine plays and the numbers that follow from them.
struct PlayableStreams {
    int video = -1;         // index in AviLayout::streams
    MediaTime frameTime = 0;  // rounded; times come from the fraction below
    uint32_t scale = 0;       // frames per second = rate / scale
    uint32_t rate = 0;
    int width = 0;
    int height = 0;
    std::vector<int> audio;  // PCM streams we can play, in file order

    MediaTime FrameStart(uint64_t frame) const;
    uint64_t FrameAt(MediaTime time) const;  // the frame showing at time (time >= 0)
};

// False (with a reason for tests) when the file holds no Motion-JPEG video
// of a sane size and frame rate.
bool SelectStreams(const AviLayout& layout, PlayableStreams* out, std::string* why);

// Limits that keep a damaged header from making us allocate or wait absurdly.
constexpr int kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = 36ll << 20;
constexpr uint32_t kMaxStreams = 16;
constexpr uint32_t kMaxHeaderListBytes = 1u << 20;
constexpr MediaTime kMinFrameTime = 10'000;        // 1 ms
constexpr MediaTime kMaxFrameTime = 600'000'000;   // 60 s

}  // namespace vexo::media
