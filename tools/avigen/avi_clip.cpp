/*
 * Builds an AVI clip front to back into a ByteSink. The options are checked and turned into frame
 * and sample counts, a provisional header goes out, and then each painted and encoded frame is
 * followed by its slice of tone for every audio stream. The index comes last, after which the
 * sizes and the header are overwritten in place with the final numbers. That works because the
 * header's length depends on the options and not on the totals. The file and memory entry points
 * share this path and differ in their sink and in how they clean up.
 */
#include "tools/avigen/avi_clip.h"

#include "tools/avigen/byte_sink.h"
#include "tools/avigen/frame_painter.h"
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "tools/avigen/pcm_tone.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexo::avigen {

namespace {
constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAvifIsInterleaved = 0x100;
// Has the same value as kAvifHasIndex but belongs to the flags of an idx1 entry, not to those of
// avih.
constexpr uint32_t kAviifKeyFrame = 0x10;
// Indexed by audio stream, so allowing more streams in CheckOptions needs more entries here.
constexpr uint32_t kToneHz[] = {440, 660};
constexpr uint64_t kMaxFrames = 10'000'000;

// Little-endian field writer for headers and chunks.
class Le {
public:
    Le& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) s_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Le& U16(uint16_t v) {
        s_.push_back(static_cast<char>(v & 0xFF));
        s_.push_back(static_cast<char>(v >> 8));
        return *this;
    }
    // Copies exactly four characters and needs no terminator, which lets it take IndexEntry::id as
    // well as a literal.
    Le& Id(const char* fourcc) {
        s_.append(fourcc, 4);
        return *this;
    }
    Le& Bytes(const std::string& bytes) {
        s_ += bytes;
        return *this;
    }
    const std::string& str() const { return s_; }

private:
    std::string s_;
};

// A chunk: id, size, data and the pad byte that keeps the next one word-aligned.
std::string Chunk(const char* id, const std::string& data) {
    Le c;
    // The size field leaves out the pad byte: 5 bytes of data store a size of 5 but take 8 + 5 + 1
    // = 14 bytes.
    c.Id(id).U32(static_cast<uint32_t>(data.size())).Bytes(data);
    std::string out = c.str();
    if (data.size() % 2) out.push_back('\0');
    return out;
}

// The size of a list counts its type fourcc, hence the 4 extra. No pad is added, as the bodies are
// built from chunks that already have an even length.
std::string List(const char* type, const std::string& body) {
    return Le().Id("LIST").U32(static_cast<uint32_t>(body.size() + 4)).Id(type).Bytes(body).str();
}

// The length Chunk produces for this much data. The size budget in Write relies on the two
// agreeing.
uint64_t PaddedChunk(uint64_t dataBytes) { return 8 + dataBytes + dataBytes % 2; }

// Numbers that follow from the options alone.
struct Plan {
    uint32_t frames = 0;
    uint64_t samples = 0;  // per audio stream
    uint16_t blockAlign = 0;
    uint32_t entries = 0;  // idx1 entries

    // Audio sample frames that belong before video frame `frame`.
    uint64_t SamplesBefore(uint64_t frame, const ClipOptions& o) const {
        // Multiplies before dividing and starts from frame 0 each time, so rounding never adds up.
        // At 22050 Hz and 30000/1001 the results for frames 1 and 2 are 735 and 1471, which gives
        // chunks of 735 and 736 sample frames.
        return frame * o.sampleRate * o.rate.den / o.rate.num;
    }
};

// Sizes known only once every frame has been encoded.
struct Totals {
    uint32_t largestVideo = 0;
    uint32_t largestAudio = 0;
};

Plan MakePlan(const ClipOptions& o) {
    Plan p;
    p.frames = static_cast<uint32_t>(std::llround(o.seconds * o.rate.PerSecond()));
    p.samples = p.SamplesBefore(p.frames, o);
    // Two bytes per channel, matching the 16 bits per sample written into the audio format.
    p.blockAlign = static_cast<uint16_t>(o.channels * 2);
    p.entries = p.frames * (1 + static_cast<uint32_t>(o.audioStreams));
    return p;
}

// Called once with zero totals to reserve the space and once with the real ones to fill it. Both
// results must have the same length, or the second would run into the movi list or leave old bytes
// behind; so the totals may change values but never add or drop a field.
std::string HeaderList(const ClipOptions& o, const Plan& p, const Totals& t) {
    const Mutations& m = o.mutations;
    int32_t width = m.claimedSize ? m.claimedSize->width : o.width;
    int32_t height = m.claimedSize ? m.claimedSize->height : o.height;
    uint32_t bytesPerSecAudio = o.sampleRate * p.blockAlign;
    // Rounded to whole microseconds: 25/1 gives 40000 and 30000/1001 gives 33367. The exact
    // fraction is kept in the video stream header.
    uint32_t microSec = m.zeroFrameRate
                            ? 0
                            : static_cast<uint32_t>(std::llround(1e6 * o.rate.den / o.rate.num));
    // An upper estimate that treats every frame as being as large as the largest one, plus the
    // steady rate of the audio streams.
    uint32_t maxBytesPerSec = static_cast<uint32_t>(
        std::ceil(t.largestVideo * o.rate.PerSecond()) + bytesPerSecAudio * o.audioStreams);

    Le avih;
    avih.U32(microSec).U32(maxBytesPerSec).U32(0).U32(kAvifHasIndex | kAvifIsInterleaved);
    avih.U32(p.frames).U32(0).U32(1 + static_cast<uint32_t>(o.audioStreams));
    avih.U32(std::max(t.largestVideo, t.largestAudio));
    avih.U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height));
    avih.U32(0).U32(0).U32(0).U32(0);

    // The name goes into both the stream handler and the bitmap header, so the two agree even when
    // it is replaced.
    const char* codec = m.videoCodec.size() == 4 ? m.videoCodec.c_str() : "MJPG";
    Le vstrh;
    vstrh.Id("vids").Id(codec).U32(0).U16(0).U16(0).U32(0);
    vstrh.U32(o.rate.den).U32(m.zeroFrameRate ? 0 : o.rate.num).U32(0).U32(p.frames);
    vstrh.U32(t.largestVideo).U32(0xFFFFFFFFu).U32(0);
    vstrh.U16(0).U16(0).U16(static_cast<uint16_t>(width)).U16(static_cast<uint16_t>(height));
    Le vstrf;  // BITMAPINFOHEADER
    vstrf.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height));
    vstrf.U16(1).U16(24).Id(codec);
    // Multiplied as unsigned values, so a negative or huge claimed size wraps around instead of
    // overflowing a signed integer.
    vstrf.U32(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 3);
    vstrf.U32(0).U32(0).U32(0).U32(0);
    std::string body = Chunk("avih", avih.str()) +
                       List("strl", Chunk("strh", vstrh.str()) + Chunk("strf", vstrf.str()));

    for (int s = 0; s < o.audioStreams; ++s) {
        Le astrh;
        astrh.Id("auds").U32(0).U32(0).U16(0).U16(0).U32(0);
        // Rate divided by scale gives the sample rate: for 22050 Hz mono, 44100 / 2 = 22050. The
        // stream length is therefore counted in sample frames.
        astrh.U32(p.blockAlign).U32(bytesPerSecAudio).U32(0);
        astrh.U32(static_cast<uint32_t>(p.samples));
        astrh.U32(t.largestAudio).U32(0xFFFFFFFFu).U32(p.blockAlign);
        astrh.U16(0).U16(0).U16(0).U16(0);
        Le astrf;  // WAVEFORMATEX, PCM
        astrf.U16(1).U16(static_cast<uint16_t>(o.channels)).U32(o.sampleRate);
        astrf.U32(bytesPerSecAudio).U16(p.blockAlign).U16(16).U16(0);
        body += List("strl", Chunk("strh", astrh.str()) + Chunk("strf", astrf.str()));
    }
    return List("hdrl", body);
}

struct IndexEntry {
    char id[4];
    uint32_t flags;
    uint32_t offset;  // of the chunk header, from the 'movi' fourcc
    uint32_t size;
};

// On failure the sink may already hold part of a clip, and dropping it is left to the caller. The
// error pointer must be valid, while info may be null.
bool Write(ByteSink& sink, const ClipOptions& o, ClipInfo* info, std::wstring* error) {
    if (std::wstring why = CheckOptions(o); !why.empty()) {
        *error = why;
        return false;
    }
    const Plan plan = MakePlan(o);

    // What must still be written besides the JPEG data, to refuse early and
    // to notice mid-way that the clip will not fit.
    uint64_t audioLeft = 0;
    for (uint32_t f = 0; f < plan.frames; ++f) {
        // The difference of two running totals, so the slices of all frames add up to exactly
        // plan.samples.
        uint64_t n = plan.SamplesBefore(f + 1, o) - plan.SamplesBefore(f, o);
        audioLeft += PaddedChunk(n * plan.blockAlign) * o.audioStreams;
    }
    const uint64_t indexBytes = 8 + 16ull * plan.entries;
    Totals totals;
    const std::string provisional = HeaderList(o, plan, totals);
    // Adds up the RIFF header, the stream headers, the movi list header, 8 bytes of chunk header
    // per video frame, all audio and the index. Only the JPEG data is missing, as its size is not
    // known yet.
    uint64_t mustFollow = 12 + provisional.size() + 12 + 8ull * plan.frames + audioLeft + indexBytes;
    auto tooBig = [&] {
        *error = FormatW(L"the clip would be bigger than the RIFF limit of %llu bytes",
                         static_cast<unsigned long long>(o.sizeLimit));
        return false;
    };
    if (mustFollow > o.sizeLimit) return tooBig();

    // Declared before the painter and so destroyed after it, which keeps GDI+ running for the
    // painter's whole life.
    GdiplusSession session;
    if (!session.Start()) {
        *error = L"GDI+ did not start";
        return false;
    }
    FramePainter painter(o.width, o.height, o.rate);
    if (!painter.Init(error)) return false;

    auto failedIo = [&] {
        *error = L"cannot write the clip";
        return false;
    };
    // The zero size is a placeholder, as is the one of the movi list; both are overwritten once
    // the end is known.
    if (!sink.Append(Le().Id("RIFF").U32(0).Id("AVI ").str())) return failedIo();
    const uint64_t headerAt = sink.Size();
    if (!sink.Append(provisional)) return failedIo();
    const uint64_t moviAt = sink.Size();
    if (!sink.Append(Le().Id("LIST").U32(0).Id("movi").str())) return failedIo();
    const uint64_t moviFourcc = moviAt + 8;
    // Everything up to the movi fourcc is now in the sink, so the budget keeps just the video
    // chunk headers, the audio and the index.
    mustFollow -= sink.Size();

    std::vector<IndexEntry> index;
    index.reserve(plan.entries);
    auto put = [&](const char* id, uint32_t flags, const std::string& data) {
        // The entry must be made before the append, while the sink's size is still the position
        // where the chunk will start. The first chunk gets offset 4, right behind the movi fourcc.
        index.push_back({{id[0], id[1], id[2], id[3]}, flags,
                         static_cast<uint32_t>(sink.Size() - moviFourcc),
                         static_cast<uint32_t>(data.size())});
        return sink.Append(Chunk(id, data));
    };
    std::string jpeg, pcm;
    for (uint32_t f = 0; f < plan.frames; ++f) {
        painter.Paint(f);
        if (!painter.Encode(o.jpegQuality, &jpeg)) {
            *error = FormatW(L"GDI+ could not encode frame %lu", static_cast<unsigned long>(f));
            return false;
        }
        // PaddedChunk below includes this frame's 8 header bytes, so they leave the budget first
        // to avoid being counted twice.
        mustFollow -= 8;
        // Tested before the frame is written and with all later audio and the index included, so a
        // clip that passes can always be finished within the limit.
        if (sink.Size() + PaddedChunk(jpeg.size()) + mustFollow > o.sizeLimit) return tooBig();
        uint32_t flags = f % o.keyFrameInterval == 0 ? kAviifKeyFrame : 0;
        if (!put("00dc", flags, jpeg)) return failedIo();
        totals.largestVideo = std::max(totals.largestVideo, static_cast<uint32_t>(jpeg.size()));

        uint64_t first = plan.SamplesBefore(f, o);
        auto count = static_cast<uint32_t>(plan.SamplesBefore(f + 1, o) - first);
        for (int s = 0; s < o.audioStreams; ++s) {
            pcm.clear();
            AppendTone(&pcm, kToneHz[s], o.sampleRate, o.channels, first, count);
            const char* id = s == 0 ? "01wb" : "02wb";
            if (!put(id, kAviifKeyFrame, pcm)) return failedIo();
            // These bytes now count in the sink's size. After the last frame the budget is down to
            // the index alone.
            mustFollow -= PaddedChunk(pcm.size());
            totals.largestAudio = std::max(totals.largestAudio, static_cast<uint32_t>(pcm.size()));
        }
    }
    const uint64_t moviEnd = sink.Size();
    // The index is not written yet, but its length is known, and the false offsets below need the
    // final end of the file.
    const uint64_t fileEnd = moviEnd + indexBytes;

    Le idx1;
    idx1.Id("idx1").U32(16 * plan.entries);
    uint32_t videoFrame = 0;
    for (const IndexEntry& e : index) {
        uint32_t offset = e.offset;
        // The third character separates video from audio: d in 00dc, w in 01wb.
        if (e.id[2] == 'd') {
            if (o.mutations.lyingIndexFrom && videoFrame >= *o.mutations.lyingIndexFrom)
                offset = static_cast<uint32_t>(fileEnd - moviFourcc + 16ull * (videoFrame + 1));
            ++videoFrame;
        }
        idx1.Id(e.id).U32(e.flags).U32(offset).U32(e.size);
    }
    // The movi size runs from its fourcc to the last chunk, and the RIFF size leaves out its own
    // first 8 bytes.
    if (!sink.Append(idx1.str()) ||
        !sink.Overwrite(moviAt + 4, Le().U32(static_cast<uint32_t>(moviEnd - moviFourcc)).str()) ||
        !sink.Overwrite(4, Le().U32(static_cast<uint32_t>(fileEnd - 8)).str()) ||
        !sink.Overwrite(headerAt, HeaderList(o, plan, totals)))
        return failedIo();
    // Must come last: the sizes and the index then still describe the whole clip, and overwriting
    // needs the bytes to be there.
    if (o.mutations.truncateAt && !sink.Truncate(*o.mutations.truncateAt)) return failedIo();

    if (info) {
        // Frames, samples and duration describe the clip as planned, even if it was cut; only the
        // byte count reflects the cut.
        info->frames = plan.frames;
        info->audioSamples = o.audioStreams ? plan.samples : 0;
        info->duration100ns = static_cast<int64_t>(
            std::llround(plan.frames * 1e7 * o.rate.den / o.rate.num));
        info->fileBytes = sink.Size();
        info->largestVideoChunk = totals.largestVideo;
    }
    return true;
}
}  // namespace

// Returns the first problem found. The rate is checked before the duration because the duration
// check multiplies by it.
std::wstring CheckOptions(const ClipOptions& o) {
    if (o.width < 64 || o.width > 4096 || o.height < 48 || o.height > 4096)
        return FormatW(L"size %dx%d is outside 64x48 .. 4096x4096", o.width, o.height);
    // The cap on the denominator keeps SamplesBefore within 64 bits: ten million frames x 96000 x
    // 1,000,000 is 9.6e17.
    if (o.rate.num == 0 || o.rate.den == 0 || o.rate.den > 1'000'000 ||
        o.rate.PerSecond() < 0.5 || o.rate.PerSecond() > 240)
        return FormatW(L"frame rate %lu/%lu is outside 0.5 .. 240 per second",
                       static_cast<unsigned long>(o.rate.num),
                       static_cast<unsigned long>(o.rate.den));
    // Written as a negation so that NaN is refused too; a plain test for zero or less would let it
    // through.
    if (!(o.seconds > 0) || o.seconds * o.rate.PerSecond() > kMaxFrames)
        return L"the duration must be positive and below ten million frames";
    // For example, 0.01 seconds at 25 frames per second is 0.25 frames, which rounds to none.
    if (std::llround(o.seconds * o.rate.PerSecond()) < 1)
        return L"the duration is shorter than one frame";
    if (o.keyFrameInterval < 1) return L"the key-frame interval must be at least 1";
    if (o.audioStreams < 0 || o.audioStreams > 2) return L"audio streams must be 0, 1 or 2";
    if (o.sampleRate < 8000 || o.sampleRate > 96000)
        return L"the sample rate must be 8000 .. 96000 Hz";
    if (o.channels != 1 && o.channels != 2) return L"channels must be 1 or 2";
    if (o.jpegQuality < 1 || o.jpegQuality > 100) return L"JPEG quality must be 1 .. 100";
    if (!o.mutations.videoCodec.empty() && o.mutations.videoCodec.size() != 4)
        return L"a replacement codec must be 4 characters";
    if (o.sizeLimit > kRiffSizeLimit) return L"the size limit cannot pass the RIFF limit";
    return {};
}

bool WriteClipFile(const std::wstring& path, const ClipOptions& options, ClipInfo* info,
                   std::wstring* error) {
    FileSink sink(path);
    if (!sink.ok()) {
        *error = FormatW(L"cannot create %ls", path.c_str());
        return false;
    }
    if (Write(sink, options, info, error)) return true;
    // The file was created before the options were checked, so even a bad option ends here and
    // must remove it.
    sink.Discard();
    return false;
}

bool WriteClipBytes(const ClipOptions& options, std::string* bytes, ClipInfo* info,
                    std::wstring* error) {
    MemorySink sink;
    if (!Write(sink, options, info, error)) return false;
    *bytes = std::move(sink.bytes());
    return true;
}

}  // namespace vexo::avigen
