// Deliberately damaged clips: each mutation changes what it names and nothing
// else; and clips past the size limit or with bad options are refused.
#include "tests/avigen/avi_reader.h"
#include "tests/support/temp_dir.h"
#include "tools/avigen/avi_clip.h"
#include "tools/avigen/jpeg_codec.h"

#include "platform/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vexo::test {
namespace {

using avigen::ClipOptions;

// The baseline of the damage tests. They change one option on a fresh copy, so any difference from
// clean_ comes from that option. The audio stream is there to show that damage to the video leaves
// it alone.
ClipOptions SmallClip() {
    ClipOptions o;
    o.width = 96;
    o.height = 64;
    o.seconds = 0.5;
    o.audioStreams = 1;
    return o;
}

// Comparing its results with clean_ relies on the writer giving the same bytes for the same
// options.
std::string Written(const ClipOptions& o) {
    std::string bytes;
    std::wstring error;
    EXPECT_TRUE(avigen::WriteClipBytes(o, &bytes, nullptr, &error)) << ToBytes(error);
    return bytes;
}

// Offsets where two files of equal length differ.
std::set<uint64_t> Differences(const std::string& a, const std::string& b) {
    std::set<uint64_t> out;
    // Stops at the end of the shorter string, so a change in length does not show up here and
    // needs its own check.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) out.insert(i);
    return out;
}

// Every byte offset of the 32-bit fields starting at these offsets.
std::set<uint64_t> Fields(std::initializer_list<uint64_t> starts, int width = 4) {
    std::set<uint64_t> out;
    // A start of 100 with the default width gives 100, 101, 102 and 103.
    for (uint64_t s : starts)
        for (int i = 0; i < width; ++i) out.insert(s + i);
    return out;
}

// Keeps the undamaged clip and its parsed form. Field offsets found in avi_ are also used on
// damaged copies, which works as long as the mutation moves nothing.
class AviDamage : public ::testing::Test {
protected:
    void SetUp() override {
        clean_ = Written(SmallClip());
        std::string why;
        ASSERT_TRUE(ReadAvi(clean_, &avi_, &why)) << why;
    }
    std::string clean_;
    Avi avi_;
};

TEST_F(AviDamage, TruncationCutsTheCleanFile) {
    // The cuts give an empty file, one that ends inside the 12-byte RIFF header, half a file and
    // one lacking its last byte. Zero must count as a real cut and not as "no truncation".
    for (uint64_t at : {uint64_t{0}, uint64_t{11}, uint64_t{clean_.size() / 2},
                        uint64_t{clean_.size() - 1}}) {
        ClipOptions o = SmallClip();
        o.mutations.truncateAt = at;
        std::string cut = Written(o);
        // Being an exact prefix, the cut file still has size fields that describe the whole clip.
        EXPECT_EQ(cut, clean_.substr(0, at)) << at;
    }
    ClipOptions past = SmallClip();
    past.mutations.truncateAt = clean_.size() + 100;
    EXPECT_EQ(Written(past), clean_) << "cutting past the end changes nothing";
}

TEST_F(AviDamage, CodecReplacementChangesOnlyTheTwoCodecFields) {
    ClipOptions o = SmallClip();
    o.mutations.videoCodec = "XVID";
    std::string damaged = Written(o);
    ASSERT_EQ(damaged.size(), clean_.size());
    const AviStream& v = avi_.stream[0];
    // The sets must be equal, so besides nothing else changing, all eight bytes must differ. That
    // holds only if the clean codec shares no letter with XVID at the same position.
    EXPECT_EQ(Differences(clean_, damaged), Fields({v.handlerAt, v.biCompressionAt}));
    EXPECT_EQ(damaged.substr(v.handlerAt, 4), "XVID");
    EXPECT_EQ(damaged.substr(v.biCompressionAt, 4), "XVID");
}

TEST_F(AviDamage, ClaimedSizeGoesIntoEveryHeaderButNotThePictures) {
    ClipOptions o = SmallClip();
    o.mutations.claimedSize = avigen::ClaimedSize{100000, -7};
    std::string damaged = Written(o);
    Avi lie;
    std::string why;
    // The reader checks how chunks nest and not whether a picture size makes sense, so this clip
    // still parses.
    ASSERT_TRUE(ReadAvi(damaged, &lie, &why)) << why;
    EXPECT_EQ(lie.width, 100000u);
    // The main header's height is read as unsigned, so the cast is needed to see -7 again.
    EXPECT_EQ(static_cast<int32_t>(lie.height), -7);
    EXPECT_EQ(lie.stream[0].biWidth, 100000);
    EXPECT_EQ(lie.stream[0].biHeight, -7);
    EXPECT_EQ(lie.stream[0].frameBottom, -7);
    avigen::Picture picture;
    // DecodePicture gets just the chunk's bytes, so the size it reports comes from the JPEG data
    // and not from the falsified headers.
    ASSERT_TRUE(avigen::DecodePicture(ChunkData(damaged, lie, "00dc", 3), &picture));
    EXPECT_EQ(picture.width, 96);
    EXPECT_EQ(picture.height, 64);
    EXPECT_EQ(damaged.substr(lie.moviFourcc), clean_.substr(avi_.moviFourcc))
        << "movi and idx1 are untouched";
}

TEST_F(AviDamage, ZeroFrameRateClearsBothRateFields) {
    ClipOptions o = SmallClip();
    o.mutations.zeroFrameRate = true;
    std::string damaged = Written(o);
    Avi zero;
    std::string why;
    ASSERT_TRUE(ReadAvi(damaged, &zero, &why)) << why;
    EXPECT_EQ(zero.microSecPerFrame, 0u);
    EXPECT_EQ(zero.stream[0].rate, 0u);
    EXPECT_EQ(zero.stream[0].scale, avi_.stream[0].scale);
    EXPECT_EQ(zero.stream[1].rate, avi_.stream[1].rate) << "audio keeps its rate";
    uint64_t avih = avi_.root.Child("hdrl")->Child("avih")->data();
    // handlerAt lies 4 bytes into strh and dwRate 24 bytes in, hence the 20.
    uint64_t rate = avi_.stream[0].handlerAt + 20;  // strh dwRate
    std::set<uint64_t> diff = Differences(clean_, damaged);
    for (uint64_t at : diff) {
        // Tests for a subset, not equality, because bytes that were already zero do not show as
        // changed. A rate of 25 is stored as 19 00 00 00, so clearing it alters one byte.
        EXPECT_TRUE(Fields({avih, rate}).count(at)) << "unexpected change at " << at;
    }
    EXPECT_FALSE(diff.empty());
}

TEST_F(AviDamage, LyingIndexPointsPastTheEndFromTheChosenFrame) {
    const uint32_t from = 5;
    ClipOptions o = SmallClip();
    o.mutations.lyingIndexFrom = from;
    std::string damaged = Written(o);
    Avi lie;
    std::string why;
    ASSERT_TRUE(ReadAvi(damaged, &lie, &why)) << why;
    ASSERT_EQ(lie.index.size(), avi_.index.size());
    uint32_t frame = 0;
    int lying = 0;
    for (size_t i = 0; i < lie.index.size(); ++i) {
        const IndexEntry& e = lie.index[i];
        uint64_t at = lie.moviFourcc + e.offset;
        // The count goes up for video entries alone, since the id is tested first. Audio entries
        // therefore keep their true offsets even after the chosen frame.
        if (e.id == "00dc" && frame++ >= from) {
            EXPECT_GT(at, damaged.size()) << "entry " << i;
            ++lying;
        } else {
            EXPECT_EQ(e.offset, avi_.index[i].offset) << "entry " << i;
        }
        EXPECT_EQ(e.size, avi_.index[i].size);
    }
    // The index has one video entry per frame, so the frames from the fifth on, counted from zero,
    // must all lie.
    EXPECT_EQ(lying, static_cast<int>(avi_.totalFrames - from));
    EXPECT_EQ(damaged.substr(0, lie.root.Child("idx1")->at),
              clean_.substr(0, avi_.root.Child("idx1")->at));
}

TEST_F(AviDamage, SizeLimitIsExact) {
    ClipOptions o = SmallClip();
    // A clip of exactly the limit is accepted; one byte less room refuses it.
    o.sizeLimit = clean_.size();
    EXPECT_EQ(Written(o), clean_);
    o.sizeLimit = clean_.size() - 1;
    std::string bytes;
    std::wstring error;
    EXPECT_FALSE(avigen::WriteClipBytes(o, &bytes, nullptr, &error));
    EXPECT_NE(error.find(L"RIFF limit"), std::wstring::npos) << ToBytes(error);
}

TEST_F(AviDamage, RefusedFileWriteLeavesNoFile) {
    TempDir dir;
    ClipOptions o = SmallClip();
    o.sizeLimit = clean_.size() / 2;  // found out only while encoding
    std::wstring error;
    EXPECT_FALSE(avigen::WriteClipFile(dir.File(L"big.avi"), o, nullptr, &error));
    // The failure comes after encoding has begun, so a partly written file must not remain.
    EXPECT_FALSE(FileExists(dir.File(L"big.avi")));
    // The same clip within the limit goes to the file byte for byte.
    avigen::ClipInfo info;
    ASSERT_TRUE(avigen::WriteClipFile(dir.File(L"ok.avi"), SmallClip(), &info, &error));
    EXPECT_EQ(ReadFileBytes(dir.File(L"ok.avi")), clean_);
    EXPECT_EQ(info.fileBytes, clean_.size());
}

TEST(AviLimits, ClipsBeyondOneGibibyteAreRefusedBeforeAnyFrameIsDrawn) {
    ClipOptions o;
    o.width = 64;
    o.height = 48;
    o.seconds = 3 * 3600;  // audio alone: 2 x 176400 B/s x 3 h = 3.8 GB
    o.audioStreams = 2;
    o.sampleRate = 44100;
    o.channels = 2;
    std::string bytes;
    std::wstring error;
    EXPECT_FALSE(avigen::WriteClipBytes(o, &bytes, nullptr, &error));
    // The number is 2^30 bytes, the limit that applies when sizeLimit is left at its default.
    EXPECT_NE(error.find(L"1073741824"), std::wstring::npos) << ToBytes(error);
    // The caller's buffer stays empty, with no partial clip in it.
    EXPECT_TRUE(bytes.empty());
}

TEST(AviLimits, BadOptionsAreRefusedWithAReason) {
    // One case: a label for the failure message and a function that makes a single option invalid.
    struct Bad {
        const char* what;
        std::function<void(ClipOptions&)> spoil;
    };
    const Bad cases[] = {
        {"narrow", [](ClipOptions& o) { o.width = 63; }},
        {"short", [](ClipOptions& o) { o.height = 47; }},
        {"huge", [](ClipOptions& o) { o.width = 4097; }},
        {"no rate", [](ClipOptions& o) { o.rate = {0, 1}; }},
        {"no rate base", [](ClipOptions& o) { o.rate = {25, 0}; }},
        {"too fast", [](ClipOptions& o) { o.rate = {241, 1}; }},
        {"no time", [](ClipOptions& o) { o.seconds = 0; }},
        {"under a frame", [](ClipOptions& o) { o.seconds = 0.01; }},
        {"three tones", [](ClipOptions& o) { o.audioStreams = 3; }},
        {"three channels", [](ClipOptions& o) { o.channels = 3; }},
        {"slow audio", [](ClipOptions& o) { o.sampleRate = 4000; }},
        {"quality 0", [](ClipOptions& o) { o.jpegQuality = 0; }},
        {"key interval 0", [](ClipOptions& o) { o.keyFrameInterval = 0; }},
        {"codec of 3", [](ClipOptions& o) { o.mutations.videoCodec = "XVI"; }},
        {"limit past RIFF", [](ClipOptions& o) { o.sizeLimit = avigen::kRiffSizeLimit + 1; }},
    };
    // The defaults must pass, or the refusals below would not prove that the spoiled option caused
    // them.
    EXPECT_EQ(avigen::CheckOptions(ClipOptions{}), L"");
    for (const Bad& bad : cases) {
        ClipOptions o;
        bad.spoil(o);
        EXPECT_NE(avigen::CheckOptions(o), L"") << bad.what;
        std::string bytes;
        std::wstring error;
        // The writer has to refuse by itself, without relying on its caller to have run
        // CheckOptions.
        EXPECT_FALSE(avigen::WriteClipBytes(o, &bytes, nullptr, &error)) << bad.what;
    }
}

}  // namespace
}  // namespace vexo::test
