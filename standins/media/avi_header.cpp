/*
 * Turns the first bytes of an AVI file into an AviLayout and then picks what can be played from
 * it. ParseAviLayout walks the top-level chunks through the ByteSource, copies the header list
 * into memory and hands it to the nested list parsers, which share ForEachChunk for their bounds
 * checks. To succeed it must reach a movi list after the header list. SelectStreams then works on
 * the finished layout alone, and the rate fraction it stores is what FrameStart and FrameAt use to
 * convert between frame numbers and 100 ns times.
 */
#include "standins/media/avi_header.h"

#include <algorithm>
#include <cstring>

namespace vexo::media {

namespace {
// Assembles the bytes by hand so that neither host byte order nor alignment matters. The casts
// come before the shifts because a top byte of 0x80 or more, shifted as a signed int, would reach
// the sign bit.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A view of a chunk's data held in memory.
struct Span {
    const unsigned char* data;
    uint32_t size;
};

// Calls visit(id, listType or 0, data) for each chunk inside span; false when
// a chunk claims more than its parent holds.
template <typename Visit>
bool ForEachChunk(Span span, Visit visit) {
    uint32_t at = 0;
    // The subtraction cannot wrap: at starts at 0 and the loop is left as soon as it passes
    // span.size. Fewer than 8 bytes left over cannot hold a chunk header and are ignored.
    while (span.size - at >= 8) {
        uint32_t id = Le32(span.data + at), size = Le32(span.data + at + 4);
        // Compared by subtraction, since at + 8 + size could wrap in 32 bits with a huge size.
        if (size > span.size - at - 8) return false;
        Span body{span.data + at + 8, size};
        uint32_t listType = 0;
        if (id == FourCc("LIST")) {
            if (size < 4) return false;
            listType = Le32(body.data);
            body = Span{body.data + 4, size - 4};
        }
        if (!visit(id, listType, body)) return false;
        // Chunks are aligned to even offsets and the pad byte is not counted in size: a chunk of 5
        // bytes advances at by 8 + 5 + 1 = 14. For a LIST the full size is used here, not the body
        // shortened by its type.
        at += 8 + size + (size & 1);
        if (at > span.size) break;  // a pad byte missing at the very end is harmless
    }
    return true;
}

bool ParseStreamList(Span list, AviStreamHeader* stream) {
    bool haveHeader = false;
    // strh has to come before strf, because the type it stores decides how the strf bytes are
    // read. A strf seen first matches neither type and leaves hasFormat false.
    bool ok = ForEachChunk(list, [&](uint32_t id, uint32_t, Span body) {
        if (id == FourCc("strh")) {
            if (body.size < 36) return false;
            stream->type = Le32(body.data);
            stream->handler = Le32(body.data + 4);
            stream->scale = Le32(body.data + 20);
            stream->rate = Le32(body.data + 24);
            stream->length = Le32(body.data + 32);
            haveHeader = true;
        } else if (id == FourCc("strf")) {
            if (stream->type == FourCc("vids") && body.size >= 40) {
                stream->width = static_cast<int32_t>(Le32(body.data + 4));
                stream->height = static_cast<int32_t>(Le32(body.data + 8));
                stream->compression = Le32(body.data + 16);
                stream->hasFormat = true;
            } else if (stream->type == FourCc("auds") && body.size >= 16) {
                AviPcmFormat& a = stream->audio;
                a.formatTag = Le16(body.data);
                a.channels = Le16(body.data + 2);
                a.samplesPerSec = Le32(body.data + 4);
                a.avgBytesPerSec = Le32(body.data + 8);
                a.blockAlign = Le16(body.data + 12);
                a.bitsPerSample = Le16(body.data + 14);
                stream->hasFormat = true;
            }
        } else if (id == FourCc("strn")) {
            size_t n = std::min<size_t>(strnlen(reinterpret_cast<const char*>(body.data), body.size), 127);
            stream->name.assign(body.data, body.data + n);  // ASCII names; wider bytes pass as Latin-1
        }
        return true;
    });
    return ok && haveHeader;
}

bool ParseHeaderList(Span list, AviLayout* layout) {
    bool haveMain = false;
    bool ok = ForEachChunk(list, [&](uint32_t id, uint32_t listType, Span body) {
        if (id == FourCc("avih")) {
            if (body.size < 40) return false;
            layout->microSecPerFrame = Le32(body.data);
            layout->maxBytesPerSec = Le32(body.data + 4);
            layout->totalFrames = Le32(body.data + 16);
            haveMain = true;
        } else if (id == FourCc("LIST") && listType == FourCc("strl")) {
            if (layout->streams.size() >= kMaxStreams) return false;
            AviStreamHeader stream;
            if (!ParseStreamList(body, &stream)) return false;
            layout->streams.push_back(std::move(stream));
        }
        return true;
    });
    return ok && haveMain && !layout->streams.empty();
}
}  // namespace

ParseResult ParseAviLayout(ByteSource& source, AviLayout* layout) {
    *layout = AviLayout{};
    unsigned char head[12];
    // Missing bytes are a final failure only once the source is complete; before that the caller
    // gets kNeedData and can call again, which starts over from an empty layout.
    if (!source.Has(0, sizeof head)) return source.Complete() ? ParseResult::kBad : ParseResult::kNeedData;
    if (!source.ReadAt(0, head, sizeof head)) return ParseResult::kBad;
    if (Le32(head) != FourCc("RIFF") || Le32(head + 8) != FourCc("AVI ")) return ParseResult::kBad;
    uint64_t riffEnd = 8ull + Le32(head + 4);
    // A Size() of 0 leaves the header's own claim in force; otherwise the end is cut to the real
    // length, so a truncated file still gives a usable range.
    if (uint64_t size = source.Size()) riffEnd = std::min(riffEnd, size);
    layout->riffEnd = riffEnd;

    bool haveHeader = false;
    uint64_t at = 12;
    for (int chunks = 0; chunks < 64 && at + 12 <= riffEnd; ++chunks) {
        unsigned char chunk[12];
        if (!source.Has(at, sizeof chunk)) return source.Complete() ? ParseResult::kBad : ParseResult::kNeedData;
        if (!source.ReadAt(at, chunk, sizeof chunk)) return ParseResult::kBad;
        uint32_t id = Le32(chunk), size = Le32(chunk + 4);
        if (id == FourCc("LIST") && Le32(chunk + 8) == FourCc("hdrl")) {
            // Checked before the vector is allocated, so a damaged size cannot request more than
            // kMaxHeaderListBytes. The lower bound keeps size - 4 from wrapping.
            if (size < 4 || size > kMaxHeaderListBytes || at + 8 + size > riffEnd) return ParseResult::kBad;
            if (!source.Has(at + 12, size - 4))
                return source.Complete() ? ParseResult::kBad : ParseResult::kNeedData;
            std::vector<unsigned char> list(size - 4);
            if (!list.empty() && !source.ReadAt(at + 12, list.data(), size - 4)) return ParseResult::kBad;
            if (!ParseHeaderList(Span{list.data(), size - 4}, layout)) return ParseResult::kBad;
            haveHeader = true;
        } else if (id == FourCc("LIST") && Le32(chunk + 8) == FourCc("movi")) {
            if (!haveHeader || size < 4) return ParseResult::kBad;
            layout->moviFourcc = at + 8;
            // A truncated file ends its movi list early; what is there still plays.
            layout->moviEnd = std::min(at + 8 + size, riffEnd);
            return ParseResult::kOk;
        }
        at += 8ull + size + (size & 1);
    }
    return ParseResult::kBad;
}

MediaTime PlayableStreams::FrameStart(uint64_t frame) const {
    if (!rate) return 0;
    // With scale 1001 and rate 30000, frame 1 is 333666.67 units and rounds to 333667;
    // FrameAt(333667) then computes about 1.0000025 and gives frame 1 back.
    return static_cast<MediaTime>(static_cast<long double>(frame) * scale * 10'000'000 / rate + 0.5L);
}

uint64_t PlayableStreams::FrameAt(MediaTime time) const {
    if (!scale || time <= 0) return 0;
    // The small bias keeps a time produced by FrameStart on its own frame.
    return static_cast<uint64_t>((static_cast<long double>(time) + 0.5L) * rate /
                                 (static_cast<long double>(scale) * 10'000'000));
}

bool SelectStreams(const AviLayout& layout, PlayableStreams* out, std::string* why) {
    *out = PlayableStreams{};
    for (size_t i = 0; i < layout.streams.size(); ++i) {
        const AviStreamHeader& s = layout.streams[i];
        if (s.type == FourCc("vids") && out->video < 0) out->video = static_cast<int>(i);
        if (s.type != FourCc("auds") || !s.hasFormat) continue;
        const AviPcmFormat& a = s.audio;
        bool pcm = a.formatTag == 1 && (a.bitsPerSample == 8 || a.bitsPerSample == 16) &&
                   a.channels >= 1 && a.channels <= 8 && a.samplesPerSec >= 1000 &&
                   a.samplesPerSec <= 384000 && a.blockAlign == a.channels * a.bitsPerSample / 8;
        if (pcm) out->audio.push_back(static_cast<int>(i));
    }
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (out->video < 0) return fail("no video stream");
    const AviStreamHeader& v = layout.streams[static_cast<size_t>(out->video)];
    if (!v.hasFormat) return fail("no video format");
    if (v.compression != FourCc("MJPG") && v.compression != FourCc("mjpg"))
        return fail("not Motion-JPEG");
    // A negative height marks a top-down bitmap, so only its magnitude counts. Widening first
    // keeps the negation of the lowest int32_t from overflowing.
    int64_t width = v.width, height = v.height < 0 ? -static_cast<int64_t>(v.height) : v.height;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        return fail("absurd picture size");
    // The stream's own fraction wins; without it, 40000 microseconds per frame becomes 40000 /
    // 1000000, which is 25 frames per second and a frameTime of 400000.
    if (v.scale && v.rate) {
        out->scale = v.scale;
        out->rate = v.rate;
    } else if (layout.microSecPerFrame) {
        out->scale = layout.microSecPerFrame;
        out->rate = 1'000'000;
    } else {
        return fail("zero frame rate");
    }
    MediaTime frameTime = out->FrameStart(1);
    if (frameTime < kMinFrameTime || frameTime > kMaxFrameTime) return fail("absurd frame rate");
    out->frameTime = frameTime;
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    return true;
}

}  // namespace vexo::media
