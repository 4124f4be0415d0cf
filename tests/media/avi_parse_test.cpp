// The AVI head, the index and the JPEG probe on generated clips held in
// memory, including a file that arrives a few bytes at a time.
#include "standins/media/avi_header.h"
#include "standins/media/avi_index.h"
#include "standins/media/jpeg_probe.h"

#include "tests/media/media_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vexo::media {
namespace {

using test::ChunkAt;

// Bytes in memory of which only the first `available` have "arrived".
class MemorySource : public ByteSource {
public:
    // The file counts as fully arrived until Arrived says otherwise. The size is read from bytes_
    // after the move, which works because bytes_ is declared before available_ and is therefore
    // initialised first.
    explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)), available_(bytes_.size()) {}
    // Sets the arrived length and does not add to it, so a test can also go back. Values past the
    // end are clamped to the size.
    void Arrived(uint64_t n) { available_ = std::min<uint64_t>(n, bytes_.size()); }

    uint64_t Size() override { return bytes_.size(); }
    bool Complete() override { return available_ == bytes_.size(); }
    bool Has(uint64_t offset, uint64_t length) override {
        // Compares by subtraction, since offset + length could wrap around for the huge values a
        // damaged head may hold.
        return offset <= available_ && length <= available_ - offset;
    }
    uint64_t ContiguousFrom(uint64_t offset) override {
        return offset < available_ ? available_ - offset : 0;
    }
    bool ReadAt(uint64_t offset, void* buffer, uint32_t length) override {
        // All or nothing: when a part of the range has not arrived, the buffer stays untouched.
        if (!Has(offset, length)) return false;
        std::memcpy(buffer, bytes_.data() + offset, length);
        return true;
    }
    void Refresh() override {}

private:
    std::string bytes_;
    uint64_t available_;
};

// Uses EXPECT because the fatal ASSERT macros need a function that returns void. After a failed
// write the test goes on with whatever bytes there are.
std::string ClipBytes(avigen::ClipOptions o, avigen::ClipInfo* info = nullptr) {
    std::string bytes;
    std::wstring error;
    avigen::ClipInfo ignored;
    EXPECT_TRUE(avigen::WriteClipBytes(o, &bytes, info ? info : &ignored, &error));
    return bytes;
}

// Heads and index in full, as for a local file.
struct Indexed {
    AviLayout layout;
    PlayableStreams streams;
    AviIndex index;
};
// Runs the steps in the order they depend on each other: the layout, the streams chosen from it,
// then the index reset with both.
ParseResult IndexAll(ByteSource& source, Indexed* out) {
    ParseResult r = ParseAviLayout(source, &out->layout);
    if (r != ParseResult::kOk) return r;
    if (!SelectStreams(out->layout, &out->streams, nullptr)) return ParseResult::kBad;
    out->index.Reset(out->layout, out->streams);
    // The bound turns an index that never becomes final into a failed expectation instead of a
    // hang. kOk does not promise a final index, so callers check its contents.
    for (int i = 0; i < 1000 && !out->index.Final(); ++i) out->index.Update(source);
    return ParseResult::kOk;
}

TEST(MediaAviParse, HeadOfAGeneratedClip) {
    avigen::ClipOptions o = test::SmallClip(1.0, 320, 240);
    o.audioStreams = 2;
    o.channels = 2;
    std::string bytes = ClipBytes(o);
    MemorySource source(bytes);
    AviLayout layout;
    ASSERT_EQ(ParseAviLayout(source, &layout), ParseResult::kOk);
    // One video stream and the two audio streams asked for above.
    ASSERT_EQ(layout.streams.size(), 3u);
    // The offset is that of the word "movi" itself, not of the list header in front of it.
    EXPECT_EQ(layout.moviFourcc, bytes.find("movi"));
    EXPECT_EQ(layout.riffEnd, bytes.size());

    PlayableStreams streams;
    ASSERT_TRUE(SelectStreams(layout, &streams, nullptr));
    EXPECT_EQ(streams.video, 0);
    EXPECT_EQ(streams.audio, (std::vector<int>{1, 2}));
    EXPECT_EQ(streams.width, 320);
    EXPECT_EQ(streams.height, 240);
    // Times count units of 100 ns, so 400,000 is 40 ms, or 25 pictures a second.
    EXPECT_EQ(streams.frameTime, 400'000);
    EXPECT_EQ(layout.streams[1].audio.channels, 2);
    EXPECT_EQ(layout.streams[1].audio.samplesPerSec, 22050u);
}

// One frame lasts 333,666.67 units. Rounded to 333,667 and multiplied by 30000 it would give
// 10,010,010,000, which is 1 ms too late.
TEST(MediaAviParse, FrameTimesOfAnNtscRateStayExact) {
    avigen::ClipOptions o = test::SmallClip(1.0, 64, 48);
    o.rate = {30000, 1001};
    std::string bytes = ClipBytes(o);
    MemorySource source(bytes);
    AviLayout layout;
    PlayableStreams streams;
    ASSERT_EQ(ParseAviLayout(source, &layout), ParseResult::kOk);
    ASSERT_TRUE(SelectStreams(layout, &streams, nullptr));
    // Frame 30000 starts at exactly 1001 s; rounding a per-frame time would drift.
    EXPECT_EQ(streams.FrameStart(30000), 10'010'000'000ll);
    // Frame 12345 starts at exactly 4,119,115,000 units. That instant already belongs to it, and
    // one unit earlier still belongs to frame 12344.
    EXPECT_EQ(streams.FrameAt(streams.FrameStart(12345)), 12345u);
    EXPECT_EQ(streams.FrameAt(streams.FrameStart(12345) - 1), 12344u);
}

TEST(MediaAviParse, IndexFromIdx1HonoursKeyFrameFlags) {
    avigen::ClipOptions o = test::SmallClip(2.0, 64, 48);
    o.keyFrameInterval = 5;
    o.audioStreams = 1;
    avigen::ClipInfo info;
    std::string bytes = ClipBytes(o, &info);
    MemorySource source(bytes);
    Indexed x;
    ASSERT_EQ(IndexAll(source, &x), ParseResult::kOk);
    EXPECT_TRUE(x.index.FromIdx1());
    // Two seconds at 25 pictures a second make 50 frames, which explains the ten key frames
    // expected below.
    ASSERT_EQ(x.index.Video().size(), info.frames);
    std::vector<ChunkAt> chunks = test::VideoChunks(bytes);
    ASSERT_EQ(chunks.size(), info.frames);
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Offsets point at the eight-byte chunk header, while sizes count the data alone.
        EXPECT_EQ(x.index.Video()[i].offset, chunks[i].offset) << i;
        EXPECT_EQ(x.index.Video()[i].size, chunks[i].size) << i;
    }
    EXPECT_EQ(x.index.KeyFrames(), (std::vector<uint32_t>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45}));
    // Between two key frames the earlier one counts: 13 falls back to 10, and the last frame, 49,
    // to 45.
    EXPECT_EQ(x.index.KeyFrameAtOrBefore(13), 10u);
    EXPECT_EQ(x.index.KeyFrameAtOrBefore(49), 45u);
    // Each sample takes two bytes.
    EXPECT_EQ(x.index.AudioBytes(0), info.audioSamples * 2);
}

TEST(MediaAviParse, WalkTakesOverFromAMissingOrLyingIndex) {
    struct Case {
        const char* name;
        avigen::Mutations damage;
        bool truncatedHalf;
    };
    avigen::Mutations lying;
    lying.lyingIndexFrom = 3;
    const Case cases[] = {{"lying index", lying, false}, {"no index, file cut in half", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        avigen::ClipOptions o = test::SmallClip(1.0, 64, 48);
        o.keyFrameInterval = 5;
        o.audioStreams = 1;
        o.mutations = c.damage;
        avigen::ClipInfo info;
        std::string bytes = ClipBytes(o, &info);
        // The idx1 chunk stands behind the pictures, so cutting the file in half removes it along
        // with the later pictures.
        if (c.truncatedHalf) bytes.resize(bytes.size() / 2);
        MemorySource source(bytes);
        Indexed x;
        ASSERT_EQ(IndexAll(source, &x), ParseResult::kOk);
        EXPECT_FALSE(x.index.FromIdx1());
        // Complete although the file is cut: the source reports that all of its bytes are there,
        // so the walk has nothing left to wait for.
        EXPECT_TRUE(x.index.VideoComplete());
        // Every complete picture chunk is found, and each is a key frame.
        std::vector<ChunkAt> chunks = test::VideoChunks(bytes);
        ASSERT_EQ(x.index.Video().size(), chunks.size());
        // Despite the interval of 5, the count equals that of all pictures, because a walk has no
        // idx1 flags to tell key frames by.
        EXPECT_EQ(x.index.KeyFrames().size(), chunks.size());
        if (!c.truncatedHalf) EXPECT_EQ(chunks.size(), info.frames);
        else EXPECT_LT(chunks.size(), info.frames);
        for (size_t i = 0; i < chunks.size(); ++i) EXPECT_EQ(x.index.Video()[i].offset, chunks[i].offset);
    }
}

TEST(MediaAviParse, ArrivingFileIsIndexedAsFarAsItsBytesGo) {
    avigen::ClipOptions o = test::SmallClip(1.0, 64, 48);
    o.keyFrameInterval = 5;
    avigen::ClipInfo info;
    std::string bytes = ClipBytes(o, &info);
    std::vector<ChunkAt> chunks = test::VideoChunks(bytes);
    ASSERT_EQ(chunks.size(), info.frames);
    MemorySource source(bytes);

    AviLayout layout;
    // 11 bytes are one short of the RIFF header of twelve, and the last value ends right before
    // the word "movi". More bytes may still come, so the answer is kNeedData and not kBad.
    for (uint64_t n : {0ull, 11ull, 100ull, static_cast<uint64_t>(bytes.find("movi"))}) {
        source.Arrived(n);
        EXPECT_EQ(ParseAviLayout(source, &layout), ParseResult::kNeedData) << n;
    }
    // The head is there once the movi list's own header has arrived.
    source.Arrived(bytes.find("movi") + 4);
    ASSERT_EQ(ParseAviLayout(source, &layout), ParseResult::kOk);
    PlayableStreams streams;
    ASSERT_TRUE(SelectStreams(layout, &streams, nullptr));
    AviIndex index;
    index.Reset(layout, streams);

    // Up to the header of picture 10: pictures 0..9 are known (their chunks
    // are walked past), all as key frames since the index has not come.
    source.Arrived(chunks[10].offset + 8);
    index.Update(source);
    // Picture 10 is counted as well: its header alone gives offset and size, although none of its
    // data has arrived.
    EXPECT_EQ(index.Video().size(), 11u);
    EXPECT_FALSE(index.VideoComplete());
    // The next chunk starts at an even distance, so an odd size gets one byte of padding: 1001
    // bytes of data take up 1002.
    EXPECT_EQ(index.ScanFrontier(), chunks[10].offset + 8 + chunks[10].size + (chunks[10].size & 1));

    // All but the last bytes: the walk has every picture, idx1 is still missing.
    source.Arrived(bytes.size() - 1);
    index.Update(source);
    EXPECT_EQ(index.Video().size(), info.frames);
    EXPECT_TRUE(index.VideoComplete());
    EXPECT_FALSE(index.FromIdx1());
    // Every picture is known, yet the index must stay open to change until the idx1 flags can be
    // read.
    EXPECT_FALSE(index.Final());
    EXPECT_EQ(index.KeyFrames().size(), info.frames);

    // The end arrives: the index replaces the walk and its flags count.
    source.Arrived(bytes.size());
    index.Update(source);
    EXPECT_TRUE(index.FromIdx1());
    EXPECT_TRUE(index.Final());
    EXPECT_EQ(index.KeyFrames(), (std::vector<uint32_t>{0, 5, 10, 15, 20}));
}

// Two kinds of refusal. In the first table the head parses and SelectStreams turns it down with a
// reason; the junk further down already fails in ParseAviLayout.
TEST(MediaAviParse, RefusedHeadsTable) {
    struct Case {
        const char* name;
        avigen::Mutations damage;
        const char* why;
    };
    avigen::Mutations codec, zeroRate, huge, negative;
    codec.videoCodec = "XVID";
    zeroRate.zeroFrameRate = true;
    huge.claimedSize = avigen::ClaimedSize{100000, 100000};
    negative.claimedSize = avigen::ClaimedSize{-320, 240};
    const Case cases[] = {
        {"another codec", codec, "not Motion-JPEG"},
        {"zero frame rate", zeroRate, "zero frame rate"},
        {"absurd size", huge, "absurd picture size"},
        {"negative width", negative, "absurd picture size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        avigen::ClipOptions o = test::SmallClip(0.4, 64, 48);
        o.mutations = c.damage;
        MemorySource source(ClipBytes(o));
        AviLayout layout;
        ASSERT_EQ(ParseAviLayout(source, &layout), ParseResult::kOk);
        PlayableStreams streams;
        std::string why;
        EXPECT_FALSE(SelectStreams(layout, &streams, &why));
        EXPECT_EQ(why, c.why);
    }
    // These sources are complete, so even the bare "RIFF" is kBad and not kNeedData. The last text
    // needs its length of 16 spelled out, because it contains zero bytes; it is a RIFF file of
    // another form.
    for (std::string junk : {std::string(), std::string("RIFF"), std::string(64, 'x'),
                             std::string("RIFF\x10\0\0\0WAVEfmt ", 16)}) {
        MemorySource source(junk);
        AviLayout layout;
        EXPECT_EQ(ParseAviLayout(source, &layout), ParseResult::kBad) << junk.size();
    }
}

TEST(MediaJpegProbe, SizeFromTheFrameHeaderOnly) {
    std::string bytes = ClipBytes(test::SmallClip(0.2, 200, 100));
    std::vector<ChunkAt> chunks = test::VideoChunks(bytes);
    ASSERT_FALSE(chunks.empty());
    // Skips the chunk's eight-byte header, so the text starts with the JPEG start marker.
    std::string jpeg = bytes.substr(chunks[0].offset + 8, chunks[0].size);
    auto probe = [](const std::string& j, int* w, int* h) {
        return ProbeJpegSize(reinterpret_cast<const unsigned char*>(j.data()), j.size(), w, h);
    };
    int w = 0, h = 0;
    ASSERT_TRUE(probe(jpeg, &w, &h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);

    std::string noStart = jpeg;
    // Destroys the second byte of the start marker.
    noStart[1] = 0;
    EXPECT_FALSE(probe(noStart, &w, &h));
    size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Five bytes cover the marker, the segment length and the sample precision, so the cut falls
    // right before the height.
    EXPECT_FALSE(probe(jpeg.substr(0, sof + 5), &w, &h));  // cut inside the frame header
    std::string badLength = jpeg;
    // Bytes 0 to 3 are the start marker and the first segment's marker, so 4 and 5 hold that
    // segment's length. It now reads 65535, far more than the 2000 bytes passed on.
    badLength[4] = '\xFF';  // first segment claims more bytes than there are
    badLength[5] = '\xFF';
    EXPECT_FALSE(probe(badLength.substr(0, 2000), &w, &h));
}

}  // namespace
}  // namespace vexo::media
