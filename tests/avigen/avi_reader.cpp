/*
 * Turns an AVI held in memory into a tree of chunks and then into header, stream and index fields,
 * stopping with a reason at the first inconsistency. ReadAvi runs ParseRiff first, which proves
 * that each chunk lies within its parent, and then reads fields at fixed offsets. The order
 * matters, because those reads have no bounds checks of their own and rely on the tree and on
 * minimum chunk sizes. Sample and picture data are not copied; ChunkData cuts them from the same
 * byte string later.
 */
#include "tests/avigen/avi_reader.h"

namespace vexo::test {

uint32_t Le32(const std::string& b, uint64_t at) {
    uint32_t v = 0;
    // Starts at the highest byte, so 2C 01 00 00 gives 300. Without the cast, bytes from 0x80 up
    // could be sign-extended and spoil the value.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

uint16_t Le16(const std::string& b, uint64_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}

const RiffChunk* RiffChunk::Child(const std::string& name, int nth) const {
    for (const RiffChunk& c : children) {
        // nth goes down only on a match, so Child("strl", 1) is the second strl list. Only direct
        // children are searched.
        if ((c.id == name || (!c.listType.empty() && c.listType == name)) && nth-- == 0) return &c;
    }
    return nullptr;
}

namespace {
bool Fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
}

bool ParseChildren(const std::string& b, RiffChunk* parent, uint64_t from, uint64_t end,
                   std::string* why) {
    uint64_t at = from;
    while (at < end) {
        if (at % 2) return Fail(why, "chunk at odd offset " + std::to_string(at));
        if (at + 8 > end) return Fail(why, "chunk header passes its parent at " + std::to_string(at));
        RiffChunk c;
        c.at = at;
        c.id = b.substr(at, 4);
        c.size = Le32(b, at + 4);
        // Data of odd length is followed by a pad byte that its size does not count: a chunk at 12
        // with 5 bytes of data puts the next one at 26.
        uint64_t next = at + 8 + c.size + c.size % 2;
        if (at + 8 + c.size > end) return Fail(why, c.id + " passes its parent");
        if (c.id == "LIST") {
            if (c.size < 4) return Fail(why, "LIST without a type");
            c.listType = b.substr(at + 8, 4);
            // A list's children start 12 bytes in, after the id, the size and the list type.
            if (!ParseChildren(b, &c, at + 12, at + 8 + c.size, why)) return false;
        }
        parent->children.push_back(std::move(c));
        at = next;
    }
    // Reached when the last child's pad byte lies beyond the parent's end.
    if (at != end) return Fail(why, "children of " + parent->id + " do not add up");
    return true;
}

bool ReadStream(const std::string& b, const RiffChunk& strl, AviStream* s, std::string* why) {
    const RiffChunk* strh = strl.Child("strh");
    const RiffChunk* strf = strl.Child("strf");
    // The 56 bytes reach to the end of rcFrame, the last field read below.
    if (!strh || !strf || strh->size < 56) return Fail(why, "strl without strh/strf");
    uint64_t h = strh->data(), f = strf->data();
    s->type = b.substr(h, 4);
    s->handler = b.substr(h + 4, 4);
    s->handlerAt = h + 4;
    s->scale = Le32(b, h + 20);
    s->rate = Le32(b, h + 24);
    s->length = Le32(b, h + 32);
    s->suggestedBuffer = Le32(b, h + 36);
    s->sampleSize = Le32(b, h + 44);
    s->frameRight = static_cast<int16_t>(Le16(b, h + 52));
    s->frameBottom = static_cast<int16_t>(Le16(b, h + 54));
    if (s->type == "vids") {
        if (strf->size < 40 || Le32(b, f) != 40) return Fail(why, "video strf is no BITMAPINFOHEADER");
        // Signed, because a bitmap header may hold a negative height.
        s->biWidth = static_cast<int32_t>(Le32(b, f + 4));
        s->biHeight = static_cast<int32_t>(Le32(b, f + 8));
        s->biCompression = b.substr(f + 16, 4);
        s->biCompressionAt = f + 16;
    } else if (s->type == "auds") {
        // 16 bytes cover the fields up to bitsPerSample, which are the ones read here.
        if (strf->size < 16) return Fail(why, "audio strf is no WAVEFORMATEX");
        s->formatTag = Le16(b, f);
        s->channels = Le16(b, f + 2);
        s->samplesPerSec = Le32(b, f + 4);
        s->avgBytesPerSec = Le32(b, f + 8);
        s->blockAlign = Le16(b, f + 12);
        s->bitsPerSample = Le16(b, f + 14);
    } else {
        return Fail(why, "unknown stream type " + s->type);
    }
    return true;
}
}  // namespace

bool ParseRiff(const std::string& b, RiffChunk* root, std::string* why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return Fail(why, "no RIFF header");
    root->id = "RIFF";
    root->at = 0;
    root->size = Le32(b, 4);
    root->listType = b.substr(8, 4);
    // The size field leaves out the first 8 bytes. Widening it first keeps the sum from wrapping
    // near 2^32.
    if (uint64_t{root->size} + 8 != b.size())
        return Fail(why, "RIFF size " + std::to_string(root->size) + " for a file of " +
                             std::to_string(b.size()));
    return ParseChildren(b, root, 12, b.size(), why);
}

bool ReadAvi(const std::string& b, Avi* avi, std::string* why) {
    if (!ParseRiff(b, &avi->root, why)) return false;
    if (avi->root.listType != "AVI ") return Fail(why, "form is not AVI");
    const RiffChunk* hdrl = avi->root.Child("hdrl");
    const RiffChunk* movi = avi->root.Child("movi");
    const RiffChunk* idx1 = avi->root.Child("idx1");
    if (!hdrl || !movi || !idx1) return Fail(why, "hdrl, movi or idx1 missing");
    const RiffChunk* avih = hdrl->Child("avih");
    if (!avih || avih->size < 56) return Fail(why, "no avih");
    uint64_t a = avih->data();
    avi->microSecPerFrame = Le32(b, a);
    avi->flags = Le32(b, a + 12);
    avi->totalFrames = Le32(b, a + 16);
    avi->streams = Le32(b, a + 24);
    avi->suggestedBuffer = Le32(b, a + 28);
    avi->width = Le32(b, a + 32);
    avi->height = Le32(b, a + 36);
    // Ends when Child finds no further strl, so streams keep their file order.
    for (int i = 0; const RiffChunk* strl = hdrl->Child("strl", i); ++i) {
        AviStream s;
        if (!ReadStream(b, *strl, &s, why)) return false;
        avi->stream.push_back(s);
    }
    avi->moviFourcc = movi->at + 8;
    // These pointers lead into root's tree, which is complete by now and must not change
    // afterwards.
    for (const RiffChunk& c : movi->children) avi->movi.push_back(&c);
    if (idx1->size % 16) return Fail(why, "idx1 size is not a multiple of 16");
    // Each entry is 16 bytes: id, flags, offset and size.
    for (uint64_t at = idx1->data(); at < idx1->data() + idx1->size; at += 16)
        avi->index.push_back({b.substr(at, 4), Le32(b, at + 4), Le32(b, at + 8), Le32(b, at + 12)});
    return true;
}

std::string ChunkData(const std::string& bytes, const Avi& avi, const std::string& id, size_t n) {
    for (const RiffChunk* c : avi.movi) {
        // n counts down on matching ids only. A chunk without data gives the same empty string as
        // a missing one.
        if (c->id == id && n-- == 0) return bytes.substr(c->data(), c->size);
    }
    return {};
}

}  // namespace vexo::test
