// The layout of written clips, read back with the tests' own AVI reader.
#include "tests/avigen/avi_reader.h"
#include "tools/avigen/avi_clip.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vexo::test {
namespace {

using avigen::ClipOptions;
using avigen::FrameRate;

// The expected frames and samples are literals, not computed here, so a mistake in the writer's
// arithmetic cannot be repeated in the test.
struct Shape {
    const char* name;
    double seconds;
    int width, height;
    FrameRate rate;
    int audioStreams;
    uint32_t sampleRate;
    int channels;
    uint32_t keyInterval;
    // Worked out by hand: frames = seconds x fps rounded, audio sample
    // frames = floor(frames x sampleRate / fps).
    uint32_t frames;
    uint32_t samples;
};

const Shape kShapes[] = {
    {"VideoOnly25", 2.0, 320, 240, {25, 1}, 0, 22050, 1, 1, 50, 0},
    {"OneToneNtsc", 1.5, 160, 120, {30000, 1001}, 1, 22050, 1, 1, 45, 33108},
    {"TwoTonesStereoHalfFrames", 1.0, 176, 144, {25, 2}, 2, 44100, 2, 1, 13, 45864},
    {"KeyEveryFifthSmallest", 0.8, 64, 48, {10, 1}, 1, 44100, 1, 5, 8, 35280},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class AviStructure : public ::testing::TestWithParam<Shape> {
protected:
    // Writes the clip to memory and parses it again before each test. A failed ASSERT here makes
    // GoogleTest skip the test body, so the tests may rely on avi_ and info_ being filled.
    void SetUp() override {
        const Shape& s = GetParam();
        ClipOptions o;
        o.seconds = s.seconds;
        o.width = s.width;
        o.height = s.height;
        o.rate = s.rate;
        o.audioStreams = s.audioStreams;
        o.sampleRate = s.sampleRate;
        o.channels = s.channels;
        o.keyFrameInterval = s.keyInterval;
        std::wstring error;
        ASSERT_TRUE(avigen::WriteClipBytes(o, &bytes_, &info_, &error)) << ToBytes(error);
        std::string why;
        ASSERT_TRUE(ReadAvi(bytes_, &avi_, &why)) << why;
    }

    std::string bytes_;
    avigen::ClipInfo info_;
    Avi avi_;
};

TEST_P(AviStructure, TopLevelIsHeaderMoviAndIndex) {
    // This has to be an ASSERT, because the lines below index the three children.
    ASSERT_EQ(avi_.root.children.size(), 3u);
    EXPECT_EQ(avi_.root.children[0].listType, "hdrl");
    EXPECT_EQ(avi_.root.children[1].listType, "movi");
    EXPECT_EQ(avi_.root.children[2].id, "idx1");
    EXPECT_EQ(info_.fileBytes, bytes_.size());
}

TEST_P(AviStructure, MainHeaderDescribesTheClip) {
    const Shape& s = GetParam();
    EXPECT_EQ(avi_.totalFrames, s.frames);
    EXPECT_EQ(avi_.streams, 1u + s.audioStreams);
    EXPECT_EQ(avi_.width, static_cast<uint32_t>(s.width));
    EXPECT_EQ(avi_.height, static_cast<uint32_t>(s.height));
    EXPECT_TRUE(avi_.flags & 0x10) << "AVIF_HASINDEX";
    double frameMicros = 1e6 * s.rate.den / s.rate.num;
    // The header field is a whole number of microseconds. The tolerance of 0.5 accepts rounding to
    // nearest but not cutting off: at 30000/1001 a frame lasts 33366.67, so 33367 passes and 33366
    // fails.
    EXPECT_NEAR(avi_.microSecPerFrame, frameMicros, 0.5);
    uint32_t largest = 0;
    for (const RiffChunk* c : avi_.movi) largest = std::max(largest, c->size);
    // The main header's size covers the chunks of all streams and may be larger than needed. The
    // stream headers are held to the exact maximum in the next test.
    EXPECT_GE(avi_.suggestedBuffer, largest);
}

TEST_P(AviStructure, StreamHeadersDescribeEachStream) {
    const Shape& s = GetParam();
    ASSERT_EQ(avi_.stream.size(), 1u + s.audioStreams);
    const AviStream& v = avi_.stream[0];
    EXPECT_EQ(v.type, "vids");
    EXPECT_EQ(v.handler, "MJPG");
    EXPECT_EQ(v.biCompression, "MJPG");
    // Rate divided by scale gives frames per second, so the fraction is expected unreduced, as
    // 30000 over 1001.
    EXPECT_EQ(v.scale, s.rate.den);
    EXPECT_EQ(v.rate, s.rate.num);
    EXPECT_EQ(v.length, s.frames);
    EXPECT_EQ(v.biWidth, s.width);
    EXPECT_EQ(v.biHeight, s.height);
    EXPECT_EQ(v.frameRight, s.width);
    EXPECT_EQ(v.frameBottom, s.height);
    // Measured from the chunks themselves, so that the stream header and ClipInfo are both
    // compared with what was really written.
    uint32_t largestFrame = 0;
    for (const RiffChunk* c : avi_.movi)
        if (c->id == "00dc") largestFrame = std::max(largestFrame, c->size);
    EXPECT_EQ(v.suggestedBuffer, largestFrame);
    EXPECT_EQ(info_.largestVideoChunk, largestFrame);
    // Stream 0 is the video, so audio stream i is also the one whose chunk ids carry the digit i.
    for (int i = 1; i <= s.audioStreams; ++i) {
        const AviStream& a = avi_.stream[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.type, "auds");
        EXPECT_EQ(a.formatTag, 1) << "PCM";
        EXPECT_EQ(a.channels, s.channels);
        EXPECT_EQ(a.bitsPerSample, 16);
        EXPECT_EQ(a.samplesPerSec, s.sampleRate);
        EXPECT_EQ(a.blockAlign, 2 * s.channels);
        EXPECT_EQ(a.avgBytesPerSec, s.sampleRate * 2 * s.channels);
        // dwRate / dwScale is the sample rate; dwLength counts sample frames.
        ASSERT_NE(a.scale, 0u);
        EXPECT_EQ(a.rate / a.scale, s.sampleRate);
        // Only the quotient is fixed: 44100/1 and 176400/4 would both pass. The zero remainder
        // rules out a rate that merely truncates to the right number.
        EXPECT_EQ(a.rate % a.scale, 0u);
        EXPECT_EQ(a.length, s.samples);
        EXPECT_EQ(a.sampleSize, a.blockAlign);
        // The second character of a chunk id is the stream's digit, as in 01wb, which picks out
        // this stream's chunks.
        uint32_t largestChunk = 0;
        for (const RiffChunk* c : avi_.movi)
            if (c->id[1] == static_cast<char>('0' + i)) largestChunk = std::max(largestChunk, c->size);
        EXPECT_EQ(a.suggestedBuffer, largestChunk);
    }
}

TEST_P(AviStructure, MoviInterleavesOneAudioChunkPerStreamAfterEachFrame) {
    const Shape& s = GetParam();
    const char* ids[] = {"00dc", "01wb", "02wb"};
    size_t per = 1 + s.audioStreams;
    // The count comes first, since a clip that lost its last frames would still follow the
    // repeating pattern below.
    ASSERT_EQ(avi_.movi.size(), s.frames * per);
    for (size_t i = 0; i < avi_.movi.size(); ++i)
        ASSERT_EQ(avi_.movi[i]->id, ids[i % per]) << "chunk " << i;
}

TEST_P(AviStructure, IndexPointsAtRealChunksInOrder) {
    const Shape& s = GetParam();
    // With one entry per chunk, the same i can address both the index and the movi list below.
    ASSERT_EQ(avi_.index.size(), avi_.movi.size());
    uint32_t videoFrame = 0;
    for (size_t i = 0; i < avi_.index.size(); ++i) {
        const IndexEntry& e = avi_.index[i];
        SCOPED_TRACE(i);
        // Index offsets count from the movi fourcc, not from the start of the file, so the first
        // chunk has offset 4.
        uint64_t at = avi_.moviFourcc + e.offset;
        ASSERT_EQ(at, avi_.movi[i]->at);
        ASSERT_EQ(bytes_.substr(at, 4), e.id);
        // A chunk is a four-byte id, a four-byte little-endian size, then the data, which is why
        // the JPEG checks begin at 8.
        ASSERT_EQ(Le32(bytes_, at + 4), e.size);
        if (e.id == "00dc") {
            // With an interval of 5 and 8 frames, frames 0 and 5 carry the key flag. An interval
            // of 1 marks each frame.
            bool key = videoFrame % s.keyInterval == 0;
            EXPECT_EQ((e.flags & 0x10) != 0, key) << "frame " << videoFrame;
            // Room for the two-byte start and end markers. It also keeps e.size - 2 from wrapping
            // below zero.
            ASSERT_GE(e.size, 4u);
            EXPECT_EQ(static_cast<unsigned char>(bytes_[at + 8]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(bytes_[at + 9]), 0xD8) << "JPEG SOI";
            // The size must leave out RIFF's padding byte, or the end marker would not be found
            // here for a frame of odd length.
            EXPECT_EQ(static_cast<unsigned char>(bytes_[at + 8 + e.size - 2]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(bytes_[at + 8 + e.size - 1]), 0xD9) << "JPEG EOI";
            ++videoFrame;
        }
    }
    EXPECT_EQ(videoFrame, s.frames);
}

TEST_P(AviStructure, AudioBytesMatchTheSampleRate) {
    const Shape& s = GetParam();
    for (int stream = 1; stream <= s.audioStreams; ++stream) {
        std::string id = stream == 1 ? "01wb" : "02wb";
        uint64_t bytes = 0;
        for (const IndexEntry& e : avi_.index)
            if (e.id == id) bytes += e.size;
        EXPECT_EQ(bytes, uint64_t{s.samples} * 2 * s.channels) << id;
        // Audio and video end together, to within one sample.
        double audioSeconds = static_cast<double>(s.samples) / s.sampleRate;
        double videoSeconds = s.frames * static_cast<double>(s.rate.den) / s.rate.num;
        // Rounding down drops less than one sample, so one sample period is enough tolerance.
        EXPECT_NEAR(audioSeconds, videoSeconds, 1.0 / s.sampleRate);
    }
    EXPECT_EQ(info_.frames, s.frames);
    EXPECT_EQ(info_.audioSamples, s.samples);
}

// The row's name becomes the end of the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Shapes, AviStructure, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexo::test
