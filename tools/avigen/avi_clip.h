// Writes Motion-JPEG AVI clips (RIFF AVI with an idx1 index, PCM tone audio)
// for tests and demos, and damages them on purpose for failure tests.
#pragma once

#include "tools/avigen/frame_rate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexo::avigen {

// The classic RIFF AVI limit: bigger clips would need the OpenDML extension.
constexpr uint64_t kRiffSizeLimit = 1ull << 30;

struct ClaimedSize {
    int32_t width;
    int32_t height;
};

// Deliberate damage, applied to an otherwise correct clip.
struct Mutations {
    std::optional<uint64_t> truncateAt;      // the file ends after this many bytes
    std::string videoCodec;                  // 4 characters in place of "MJPG" (handler and
                                             // biCompression); the data stays MJPEG
    std::optional<ClaimedSize> claimedSize;  // written into avih, strh and strf instead
    bool zeroFrameRate = false;              // avih microseconds per frame and video dwRate 0
    std::optional<uint32_t> lyingIndexFrom;  // idx1 entries of this video frame and later
                                             // point past the end of the file
};

struct ClipOptions {
    double seconds = 2.0;
    int width = 320;                 // 64 .. 4096
    int height = 240;                // 48 .. 4096
    FrameRate rate;                  // 25/1 unless given
    uint32_t keyFrameInterval = 1;   // idx1 flags every n-th video frame as a key frame
    int audioStreams = 0;            // 0, 1 (440 Hz) or 2 (440 Hz and 660 Hz)
    uint32_t sampleRate = 22050;     // 8000 .. 96000
    int channels = 1;                // 1 or 2
    int jpegQuality = 80;            // 1 .. 100
    Mutations mutations;
    uint64_t sizeLimit = kRiffSizeLimit;  // refuse clips that would be bigger
};

// What a written clip holds, for tests that play it.
struct ClipInfo {
    uint32_t frames = 0;
    uint64_t audioSamples = 0;     // per audio stream, sample frames
    int64_t duration100ns = 0;     // frames x frame time
    uint64_t fileBytes = 0;        // after any truncation
    uint32_t largestVideoChunk = 0;
};

// Frames = seconds x rate, rounded to the nearest whole frame.
// Audio sample frames per stream = floor(frames x sampleRate / rate).
// Returns false with a reason on bad options, on the size limit or on an
// I/O or GDI+ failure; a failed file write leaves no file behind.
bool WriteClipFile(const std::wstring& path, const ClipOptions& options, ClipInfo* info,
                   std::wstring* error);
bool WriteClipBytes(const ClipOptions& options, std::string* bytes, ClipInfo* info,
                    std::wstring* error);

// Why the options cannot make a clip, or empty when they can.
std::wstring CheckOptions(const ClipOptions& options);

}  // namespace vexo::avigen
