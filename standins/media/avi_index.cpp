/*
 * Builds the tables of video frames and sound chunks, by loading the idx1 index or by walking
 * chunk headers in the movi list. Reset must come first, since it supplies the list bounds and
 * stream numbers that the rest relies on. Update tries idx1 until that is settled, and meanwhile
 * extends the walk by a bounded batch, so a file can be used before its index has arrived. Both
 * paths file chunks through Add, and an idx1 that passes its checks replaces what the walk had
 * gathered.
 */
#include "standins/media/avi_index.h"

#include <algorithm>
#include <cstring>

namespace vexo::media {

namespace {
constexpr uint32_t kAviIndexKeyFrame = 0x10;
constexpr int kScanChunksPerUpdate = 4096;

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// "00dc" -> 0; -1 when the id does not start with two digits.
int StreamOf(uint32_t id) {
    int hi = static_cast<int>(id & 0xFF) - '0', lo = static_cast<int>((id >> 8) & 0xFF) - '0';
    if (hi < 0 || hi > 9 || lo < 0 || lo > 9) return -1;
    return hi * 10 + lo;
}
uint32_t TwoCc(uint32_t id) { return id >> 16; }
// The last two characters of a chunk id, packed as TwoCc leaves them: "01wb" is stream 1 with kind
// kWb.
constexpr uint32_t kDc = 'd' | 'c' << 8, kDb = 'd' | 'b' << 8, kWb = 'w' | 'b' << 8;
}  // namespace

void AviIndex::Reset(const AviLayout& layout, const PlayableStreams& streams) {
    *this = AviIndex{};
    moviFourcc_ = layout.moviFourcc;
    moviEnd_ = layout.moviEnd;
    riffEnd_ = layout.riffEnd;
    videoStream_ = streams.video;
    audioStreams_ = streams.audio;
    audio_.resize(audioStreams_.size());
    audioBytes_.resize(audioStreams_.size());
    // The walk begins at the first chunk, just past the four bytes of the list type.
    scanAt_ = moviFourcc_ + 4;
}

bool AviIndex::Add(uint32_t id, uint64_t offset, uint32_t size, bool key,
                   std::vector<VideoEntry>* video, std::vector<std::vector<AudioEntry>>* audio,
                   std::vector<uint64_t>* audioBytes) {
    int stream = StreamOf(id);
    // Ids without a stream number, such as JUNK, are skipped and count as success; false is kept
    // for a full table.
    if (stream < 0) return true;
    uint32_t kind = TwoCc(id);
    if (stream == videoStream_ && (kind == kDc || kind == kDb)) {
        if (video->size() >= kMaxIndexEntries) return false;
        video->push_back({offset, size, key});
        return true;
    }
    if (kind != kWb) return true;
    // startByte is the running total before this chunk, so sound chunks of 4000, 4000 and 2000
    // bytes start at 0, 4000 and 8000. ReadAudio relies on this order for its search.
    for (size_t t = 0; t < audioStreams_.size(); ++t) {
        if (audioStreams_[t] != stream) continue;
        if ((*audio)[t].size() >= kMaxIndexEntries) return false;
        (*audio)[t].push_back({offset, size, (*audioBytes)[t]});
        (*audioBytes)[t] += size;
    }
    return true;
}

void AviIndex::RebuildKeys() {
    keys_.clear();
    for (size_t i = 0; i < video_.size(); ++i)
        if (video_[i].key) keys_.push_back(static_cast<uint32_t>(i));
    // An index that flags no frame at all comes from a writer that does not
    // set the flags; every Motion-JPEG frame stands alone anyway.
    if (keys_.empty())
        for (size_t i = 0; i < video_.size(); ++i) keys_.push_back(static_cast<uint32_t>(i));
}

uint32_t AviIndex::KeyFrameAtOrBefore(uint32_t frame) const {
    // keys_ is ascending, as RebuildKeys fills it. With keys 0, 10 and 20, frame 15 finds 20 as
    // the first larger one and returns 10; a frame before the first key returns 0.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), frame);
    return after == keys_.begin() ? 0 : *(after - 1);
}

void AviIndex::Update(ByteSource& source) {
    if (Final()) return;
    if (!idx1Final_) {
        Idx1 result = TryIdx1(source);
        if (result == Idx1::kLoaded) return;
        // Settled for good: later calls go on with the walk alone.
        if (result == Idx1::kNone) idx1Final_ = true;
    }
    if (!scanDone_) Scan(source);
}

AviIndex::Idx1 AviIndex::TryIdx1(ByteSource& source) {
    auto waitOrNone = [&] { return source.Complete() ? Idx1::kNone : Idx1::kWait; };
    // The search starts behind the movi list, after a pad byte when the list ends on an odd
    // offset.
    uint64_t at = moviEnd_ + (moviEnd_ & 1);
    for (int chunks = 0; chunks < 8 && at + 8 <= riffEnd_; ++chunks) {
        unsigned char head[8];
        if (!source.Has(at, 8)) return waitOrNone();
        if (!source.ReadAt(at, head, 8)) return Idx1::kNone;
        uint32_t id = Le32(head), size = Le32(head + 4);
        if (id == FourCc("idx1")) {
            if (size / 16 > kMaxIndexEntries * (1 + audioStreams_.size()) ||
                at + 8 + size > riffEnd_)
                return Idx1::kNone;
            if (!source.Has(at + 8, size)) return waitOrNone();
            return LoadIdx1(source, at + 8, size) ? Idx1::kLoaded : Idx1::kNone;
        }
        at += 8ull + size + (size & 1);
    }
    // Leaving the loop with room still left means eight chunks went by without an idx1.
    return at + 8 <= riffEnd_ ? Idx1::kNone : waitOrNone();
}

bool AviIndex::LoadIdx1(ByteSource& source, uint64_t at, uint32_t size) {
    uint32_t count = size / 16;
    if (count == 0) return false;
    std::vector<unsigned char> raw(static_cast<size_t>(count) * 16);
    if (!source.ReadAt(at, raw.data(), static_cast<uint32_t>(raw.size()))) return false;

    // Offsets count from the 'movi' fourcc in most files and from the file
    // start in some; the first entry tells which by the id found there.
    uint32_t firstId = Le32(raw.data()), firstOffset = Le32(raw.data() + 8);
    uint64_t base = 0;
    bool found = false;
    // With the movi fourcc at 2000 and the first chunk at 2004, a relative index says 4 and
    // matches on the first try, while an absolute one says 2004 and matches with base 0, unless
    // the same id also happens to stand at 4004.
    for (uint64_t candidate : {moviFourcc_, uint64_t{0}}) {
        unsigned char id[4];
        uint64_t where = candidate + firstOffset;
        if (where + 8 > moviEnd_ || !source.Has(where, 4) || !source.ReadAt(where, id, 4)) continue;
        if (Le32(id) == firstId) {
            base = candidate;
            found = true;
            break;
        }
    }
    if (!found) return false;

    // Collected in locals and moved in only after every entry has passed, so a rejected index
    // leaves the walk's tables untouched.
    std::vector<VideoEntry> video;
    std::vector<std::vector<AudioEntry>> audio(audioStreams_.size());
    std::vector<uint64_t> audioBytes(audioStreams_.size());
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = raw.data() + 16ull * i;
        uint32_t id = Le32(e), flags = Le32(e + 4), size = Le32(e + 12);
        uint64_t chunk = base + Le32(e + 8);
        // An entry outside the movi list means the index lies; the walk is
        // then the better source of truth.
        if (chunk < moviFourcc_ + 4 || size > kMaxChunkBytes || chunk + 8 + size > moviEnd_)
            return false;
        if (!Add(id, chunk, size, (flags & kAviIndexKeyFrame) != 0, &video, &audio, &audioBytes))
            return false;
    }
    if (video.empty()) return false;
    video_ = std::move(video);
    audio_ = std::move(audio);
    audioBytes_ = std::move(audioBytes);
    RebuildKeys();
    fromIdx1_ = true;
    idx1Final_ = true;
    return true;
}

void AviIndex::Scan(ByteSource& source) {
    bool grew = false;
    for (int chunks = 0; chunks < kScanChunksPerUpdate; ++chunks) {
        if (scanAt_ + 8 > moviEnd_) {
            scanDone_ = true;
            break;
        }
        unsigned char head[12];
        if (!source.Has(scanAt_, 8)) {
            if (source.Complete()) scanDone_ = true;
            break;
        }
        if (!source.ReadAt(scanAt_, head, 8)) {
            scanDone_ = true;
            break;
        }
        uint32_t id = Le32(head), size = Le32(head + 4);
        if (id == FourCc("LIST")) {
            if (!source.Has(scanAt_ + 8, 4)) break;
            if (!source.ReadAt(scanAt_ + 8, head + 8, 4)) {
                scanDone_ = true;
                break;
            }
            // 'rec ' lists group the chunks of one moment: walk into them.
            if (Le32(head + 8) == FourCc("rec ")) {
                // Steps over the list header and type only; its chunks are then read as if they
                // lay directly in movi.
                scanAt_ += 12;
                continue;
            }
            scanAt_ += 8ull + size + (size & 1);
            continue;
        }
        // A chunk that passes the list's end: a truncated or damaged file.
        if (size > kMaxChunkBytes || scanAt_ + 8 + size > moviEnd_) {
            scanDone_ = true;
            break;
        }
        // Motion JPEG has no inter frames: every picture found is a key frame.
        if (!Add(id, scanAt_, size, true, &video_, &audio_, &audioBytes_)) {
            scanDone_ = true;
            break;
        }
        grew = true;
        // Only the chunk header had to be present to get this far. The data being skipped may
        // still be missing, which CheckFrame tests for a picture.
        scanAt_ += 8ull + size + (size & 1);
    }
    if (grew || scanDone_) RebuildKeys();
}

}  // namespace vexo::media
