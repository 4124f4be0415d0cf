// What the clip shows and sounds like: decodable frames of the right size that
// change over time and carry their number, and tones of the promised pitch.
#include "tests/avigen/avi_reader.h"
#include "tools/avigen/avi_clip.h"
#include "tools/avigen/jpeg_codec.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vexo::test {
namespace {

using avigen::ClipOptions;
using avigen::Picture;

// Holds one clip as bytes_ together with its parsed form avi_. Write has to run before Frame or
// Samples, and a further Write replaces both.
class AviContent : public ::testing::Test {
protected:
    void Write(const ClipOptions& o) {
        std::wstring error;
        ASSERT_TRUE(avigen::WriteClipBytes(o, &bytes_, nullptr, &error)) << ToBytes(error);
        std::string why;
        // ReadAvi appends to the lists in avi_, so a second Write in the same test would otherwise
        // keep the first clip's streams, chunks and index.
        avi_ = Avi{};
        ASSERT_TRUE(ReadAvi(bytes_, &avi_, &why)) << why;
    }
    // The number counts from zero among the "00dc" chunks alone, so audio chunks in between do not
    // shift it.
    Picture Frame(size_t n) {
        Picture p;
        EXPECT_TRUE(avigen::DecodePicture(ChunkData(bytes_, avi_, "00dc", n), &p)) << n;
        return p;
    }
    std::vector<int16_t> Samples(const char* id) {
        std::string pcm;
        // Joins the stream's chunks in file order until ChunkData returns nothing, which is its
        // sign that there is no n-th chunk.
        for (size_t n = 0;; ++n) {
            std::string data = ChunkData(bytes_, avi_, id, n);
            if (data.empty()) break;
            pcm += data;
        }
        std::vector<int16_t> out(pcm.size() / 2);
        // The cast restores the sign: bytes FF FF read as 65535 and become -1. Channels stay
        // interleaved.
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(Le16(pcm, 2 * i));
        return out;
    }

    std::string bytes_;
    Avi avi_;
};

// Share of pixels whose colour differs clearly between two pictures.
double ChangedShare(const Picture& a, const Picture& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        // Shifts 0, 8 and 16 compare the three colour bytes and leave alpha out. One channel
        // differing by more than 40 is enough, and the break keeps a pixel from being counted
        // twice. The first picture must not be empty and the second must have at least as many
        // pixels.
        for (int shift = 0; shift < 24; shift += 8) {
            int da = static_cast<int>((a.argb[i] >> shift) & 0xFF);
            int db = static_cast<int>((b.argb[i] >> shift) & 0xFF);
            if (std::abs(da - db) > 40) {
                ++changed;
                break;
            }
        }
    }
    return static_cast<double>(changed) / a.argb.size();
}

// Nearest-neighbour copy at another size, as a video window might show a frame.
Picture Scaled(const Picture& p, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<size_t>(width) * height);
    // Integer division picks the source pixel and stays in range. Going from 320 to 480 columns,
    // targets 0, 1, 2 and 3 take sources 0, 0, 1 and 2, and target 479 takes 319.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.argb[static_cast<size_t>(y) * width + x] =
                p.At(x * p.width / width, y * p.height / height);
    return out;
}

TEST_F(AviContent, FramesDecodeAtTheClipSizeAndChangeOverTime) {
    ClipOptions o;
    o.width = 240;
    o.height = 176;
    o.seconds = 1.0;
    Write(o);
    Picture first = Frame(0), later = Frame(12);
    ASSERT_EQ(first.width, 240);
    ASSERT_EQ(first.height, 176);
    ASSERT_EQ(later.width, 240);
    ASSERT_EQ(later.height, 176);
    // The bar moved, the number and the hue changed: much more than noise.
    EXPECT_GT(ChangedShare(first, later), 0.05);
    // Two decodes of one frame are the same picture.
    EXPECT_EQ(ChangedShare(first, Frame(0)), 0.0);
}

TEST_F(AviContent, EveryFrameCarriesItsNumber) {
    ClipOptions o;
    o.width = 160;
    o.height = 120;
    o.seconds = 1.2;
    o.rate = {25, 1};
    Write(o);
    // 1.2 seconds at 25 frames per second make 30 frames, numbered 0 to 29.
    for (size_t n = 0; n < 30; ++n) EXPECT_EQ(avigen::ReadFrameMark(Frame(n)), static_cast<int>(n));
}

TEST_F(AviContent, NumberReadsBackFromTheSmallestSizeAndFromScaledPictures) {
    ClipOptions o;
    o.width = 64;
    o.height = 48;
    o.seconds = 1.0;
    o.rate = {24, 1};
    Write(o);
    // One second at 24 frames per second ends with frame 23, so this is the clip's last picture.
    Picture small = Frame(23);
    EXPECT_EQ(avigen::ReadFrameMark(small), 23);
    ClipOptions big;
    big.width = 320;
    big.height = 240;
    big.seconds = 0.5;
    Write(big);
    Picture frame = Frame(11);
    ASSERT_EQ(frame.width, 320);
    EXPECT_EQ(avigen::ReadFrameMark(Scaled(frame, 160, 120)), 11);
    EXPECT_EQ(avigen::ReadFrameMark(Scaled(frame, 480, 360)), 11);
    EXPECT_EQ(avigen::ReadFrameMark(Scaled(frame, 400, 240)), 11) << "other aspect";
}

TEST_F(AviContent, PicturesWithoutAMarkReadAsNone) {
    Picture grey;
    grey.width = 160;
    grey.height = 120;
    grey.argb.assign(160 * 120, 0xFF808080);
    // No mark must read as -1, since 0 is the number of a real first frame.
    EXPECT_EQ(avigen::ReadFrameMark(grey), -1);
    Picture black = grey;
    black.argb.assign(black.argb.size(), 0xFF000000);
    EXPECT_EQ(avigen::ReadFrameMark(black), -1);
    Picture white = grey;
    white.argb.assign(white.argb.size(), 0xFFFFFFFF);
    EXPECT_EQ(avigen::ReadFrameMark(white), -1);
}

// Upward zero crossings per second: the pitch of a clean tone.
double Pitch(const std::vector<int16_t>& samples, int channels, int channel, uint32_t rate) {
    // A sine goes from negative to non-negative once per cycle, so crossings divided by the
    // duration give hertz: 880 crossings in 88200 frames at 44100 is 440. A cycle cut off at
    // either end costs one crossing, here 0.5 Hz, which the tolerance of 1.0 allows for.
    int crossings = 0;
    size_t frames = samples.size() / channels;
    for (size_t i = 1; i < frames; ++i) {
        if (samples[(i - 1) * channels + channel] < 0 && samples[i * channels + channel] >= 0)
            ++crossings;
    }
    return crossings * static_cast<double>(rate) / frames;
}

TEST_F(AviContent, AudioStreamsAreTonesOf440And660Hertz) {
    ClipOptions o;
    o.seconds = 2.0;
    o.width = 64;
    o.height = 48;
    o.audioStreams = 2;
    o.sampleRate = 44100;
    o.channels = 2;
    Write(o);
    std::vector<int16_t> one = Samples("01wb"), two = Samples("02wb");
    // Two seconds of two channels at 44100 make 176400 samples.
    ASSERT_EQ(one.size(), 2u * 2 * 44100);
    ASSERT_EQ(two.size(), one.size());
    EXPECT_NEAR(Pitch(one, 2, 0, 44100), 440, 1.0);
    EXPECT_NEAR(Pitch(two, 2, 0, 44100), 660, 1.0);
    EXPECT_NEAR(Pitch(two, 2, 1, 44100), 660, 1.0);
    size_t unlike = 0;
    int16_t peak = 0;
    for (size_t i = 0; i < one.size(); i += 2) {
        unlike += one[i] != one[i + 1];
        // Looking at the left channel is enough, as the two channels are checked to be equal.
        peak = std::max(peak, one[i]);
    }
    EXPECT_EQ(unlike, 0u) << "stereo channels carry the same tone";
    EXPECT_GT(peak, 4000) << "audible, not silence";
}

TEST_F(AviContent, ToneContinuesAcrossChunkBoundaries) {
    ClipOptions o;
    o.seconds = 1.0;
    o.width = 64;
    o.height = 48;
    o.audioStreams = 1;
    o.sampleRate = 22050;
    // 22050 * 1001 / 30000 is 735.735, so chunk lengths vary and their edges fall at different
    // points of the tone's cycle.
    o.rate = {30000, 1001};  // chunks of 735 or 736 samples
    Write(o);
    std::vector<int16_t> s = Samples("01wb");
    // A 440 Hz sine at 22050 Hz moves by at most 2*pi*440/22050*amplitude per
    // sample; a phase restart at a chunk edge would jump much further.
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // The factor 2*pi*440/22050 is about 0.125, so the two bounds fit a sine with an amplitude
    // between roughly 8000 and 12800.
    EXPECT_LT(largestStep, 1600);
    EXPECT_GT(largestStep, 1000) << "the tone is loud enough for the check to mean something";
}

}  // namespace
}  // namespace vexo::test
