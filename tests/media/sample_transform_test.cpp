// The sound settings as they change samples on their way to the device.
#include "standins/media/sample_transform.h"

#include "controller/engine_interfaces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vexo::media {
namespace {

// Takes the samples by value, so the caller's input stays unchanged from case to case. ApplySound
// works in place and wants a length in bytes, hence two per sample: four samples are 8 bytes.
std::vector<int16_t> Apply16(std::vector<int16_t> samples, int channels, SoundSettings s) {
    ApplySound(reinterpret_cast<unsigned char*>(samples.data()), samples.size() * 2, 16, channels, s);
    return samples;
}

struct Case16 {
    const char* name;
    // Volume in percent, mute, then the channel choice.
    SoundSettings settings;
    std::vector<int16_t> expected;  // of the stereo frames (1000, -2000), (30000, 20000)
};

TEST(MediaSampleTransform, StereoChannelsAndVolumeTable) {
    const std::vector<int16_t> input = {1000, -2000, 30000, 20000};
    // Mixed gives (1000 - 2000) / 2 = -500 and (30000 + 20000) / 2 = 25000. That second sum,
    // 50000, does not fit in 16 bits, so it has to be formed in a wider type. For volume 10 with
    // the left channel, 1000 is first copied to both sides and then scaled to 100.
    const Case16 cases[] = {
        {"stereo as recorded", {100, false, kSoundStereo}, {1000, -2000, 30000, 20000}},
        {"5.1 plays every channel", {100, false, kSoundSurround51}, {1000, -2000, 30000, 20000}},
        {"left on both sides", {100, false, kSoundLeft}, {1000, 1000, 30000, 30000}},
        {"right on both sides", {100, false, kSoundRight}, {-2000, -2000, 20000, 20000}},
        {"mixed halves the sum", {100, false, kSoundMixed}, {-500, -500, 25000, 25000}},
        {"half volume", {50, false, kSoundStereo}, {500, -1000, 15000, 10000}},
        {"volume after the channel", {10, false, kSoundLeft}, {100, 100, 3000, 3000}},
        {"zero volume", {0, false, kSoundStereo}, {0, 0, 0, 0}},
        {"mute wins over volume", {100, true, kSoundMixed}, {0, 0, 0, 0}},
        {"volume above 100 is 100", {150, false, kSoundStereo}, {1000, -2000, 30000, 20000}},
    };
    for (const Case16& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Apply16(input, 2, c.settings), c.expected);
    }
}

TEST(MediaSampleTransform, MonoKeepsItsChannelAndTakesTheVolume) {
    // With a single channel there is nothing to choose or mix, so 1000 and -3000 stay separate
    // samples in time and are not averaged.
    EXPECT_EQ(Apply16({1000, -3000}, 1, {100, false, kSoundRight}), (std::vector<int16_t>{1000, -3000}));
    EXPECT_EQ(Apply16({1000, -3000}, 1, {25, false, kSoundMixed}), (std::vector<int16_t>{250, -750}));
}

TEST(MediaSampleTransform, EightBitSamplesAreUnsignedAroundMidpoint) {
    // Left 228 (+100), right 28 (-100).
    std::vector<unsigned char> pcm = {228, 28};
    ApplySound(pcm.data(), pcm.size(), 8, 2, {100, false, kSoundMixed});
    // +100 and -100 cancel to 0, which is stored as the midpoint 128.
    EXPECT_EQ(pcm, (std::vector<unsigned char>{128, 128}));
    pcm = {228, 28};
    ApplySound(pcm.data(), pcm.size(), 8, 2, {50, false, kSoundLeft});
    // Scaling applies to the distance from 128: half of +100 is 50, stored as 178. Halving the raw
    // byte would give 114.
    EXPECT_EQ(pcm, (std::vector<unsigned char>{178, 178}));
}

TEST(MediaSampleTransform, ExtraChannelsAndTrailingBytesAreLeftAsTheyAre) {
    // Three channels: the channel choice concerns the first two only; a
    // partial frame at the end is not touched.
    std::vector<int16_t> samples = {100, 200, 300, 7};
    // Seven bytes hold one frame of three 16-bit samples plus a single byte of the next. The right
    // value 200 replaces the left, while 300 and the trailing 7 stay.
    ApplySound(reinterpret_cast<unsigned char*>(samples.data()), 7, 16, 3, {100, false, kSoundRight});
    EXPECT_EQ(samples, (std::vector<int16_t>{200, 200, 300, 7}));
}

TEST(MediaSampleTransform, UnsupportedSampleWidthChangesNothing) {
    std::vector<unsigned char> pcm = {1, 2, 3, 4, 5, 6};
    // Mute and volume 0 would silence a supported format, so unchanged bytes show that the 24-bit
    // width is left alone.
    ApplySound(pcm.data(), pcm.size(), 24, 2, {0, true, kSoundLeft});
    EXPECT_EQ(pcm, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace vexo::media
