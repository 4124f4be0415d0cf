/*
 * Presents one AVI file as frames, times and sound bytes, combining the parsed layout, the
 * selected streams and the index over a single ByteSource. Prepare comes first and may be repeated
 * while it answers kNeedData; after it succeeds, calls such as Refresh and CheckFrame extend the
 * index as data arrives. For a picture, CheckFrame says whether its bytes are there and ReadFrame
 * then fetches them. One mutex guards this state: the calls from outside take it, while ReadChunk
 * and the methods ending in Locked expect it held, since locking it twice would deadlock.
 */
#include "standins/media/avi_media.h"

#include "standins/media/jpeg_probe.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace vexo::media {

namespace {
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// Local files are indexed in full before playing; this bounds the walk.
constexpr int kMaxIndexUpdates = 1 << 16;
}  // namespace

AviMedia::AviMedia(std::unique_ptr<ByteSource> source, int sourceKind)
    : source_(std::move(source)), sourceKind_(sourceKind) {}

ParseResult AviMedia::Prepare() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (prepared_) return ParseResult::kOk;
    source_->Refresh();
    ParseResult parsed = ParseAviLayout(*source_, &layout_);
    if (parsed != ParseResult::kOk) {
        if (parsed == ParseResult::kBad) failure_ = "not a readable AVI head";
        return parsed;
    }
    if (!SelectStreams(layout_, &streams_, &failure_)) return ParseResult::kBad;
    index_.Reset(layout_, streams_);
    // A complete source is indexed and its first picture checked before playing; with a partial
    // one a single Update is enough, and later calls grow the index.
    if (source_->Complete()) {
        for (int i = 0; i < kMaxIndexUpdates && !index_.Final(); ++i) index_.Update(*source_);
        if (index_.Video().empty()) {
            failure_ = "no video frames";
            return ParseResult::kBad;
        }
        // The first picture must be a JPEG of the size the head claims; a
        // file that fails here would only show black.
        const VideoEntry& first = index_.Video().front();
        std::string jpeg;
        int w = 0, h = 0;
        if (!ReadChunk(first.offset, first.size, kMaxChunkBytes, &jpeg) ||
            !ProbeJpegSize(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), &w, &h) ||
            w != streams_.width || h != streams_.height) {
            failure_ = "the first frame is not a JPEG of the header's size";
            return ParseResult::kBad;
        }
    } else {
        index_.Update(*source_);
    }
    prepared_ = true;
    return ParseResult::kOk;
}

void AviMedia::Refresh() {
    std::lock_guard<std::mutex> lock(mutex_);
    source_->Refresh();
    if (prepared_) index_.Update(*source_);
}

int AviMedia::Width() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.width;
}

int AviMedia::Height() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.height;
}

MediaTime AviMedia::FrameStart(uint64_t frame) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.FrameStart(frame);
}

uint64_t AviMedia::FrameAt(MediaTime time) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return streams_.FrameAt(time);
}

MediaTime AviMedia::Duration() {
    std::lock_guard<std::mutex> lock(mutex_);
    return DurationLocked();
}

MediaTime AviMedia::DurationLocked() const {
    uint64_t known = index_.Video().size();
    // Once all frames are known the count is exact. At 25 frames per second a claimed 3000 frames
    // gives 120 s while the walk runs, and 2990 frames found in the end give 119.6 s.
    if (index_.VideoComplete()) return streams_.FrameStart(known);
    // While the index grows, the head's frame count is the best guess.
    uint64_t claimed = layout_.streams.empty() ? 0 : layout_.streams[static_cast<size_t>(std::max(streams_.video, 0))].length;
    if (!claimed) claimed = layout_.totalFrames;
    // A count beyond what the index can hold is dropped, leaving the frames known so far.
    if (claimed > kMaxIndexEntries) claimed = 0;
    return streams_.FrameStart(std::max(known, claimed));
}

FrameStatus AviMedia::CheckFrame(uint64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (frame >= index_.Video().size()) index_.Update(*source_);
    const auto& video = index_.Video();
    if (frame < video.size()) {
        const VideoEntry& e = video[frame];
        if (source_->Has(e.offset, 8ull + e.size)) return FrameStatus::kReady;
        // In a complete source missing bytes will not come, so an indexed frame whose data is cut
        // off counts as past the end.
        return source_->Complete() ? FrameStatus::kPastEnd : FrameStatus::kNotYet;
    }
    return index_.VideoComplete() ? FrameStatus::kPastEnd : FrameStatus::kNotYet;
}

bool AviMedia::ReadChunk(uint64_t offset, uint32_t size, uint32_t maxBytes, std::string* data) {
    // Checked before the resize below, so maxBytes also limits the allocation.
    if (size > maxBytes) return false;
    unsigned char head[8];
    if (!source_->ReadAt(offset, head, 8)) return false;
    // The chunk must be what the index says it is: a lying index points elsewhere.
    int hi = head[0] - '0', lo = head[1] - '0';
    // Accepts the video stream's dc and db ids alike, as only the d is compared.
    if (hi < 0 || hi > 9 || lo < 0 || lo > 9 || hi * 10 + lo != streams_.video ||
        head[2] != 'd' || Le32(head + 4) != size)
        return false;
    data->resize(size);
    return size == 0 || source_->ReadAt(offset + 8, &(*data)[0], size);
}

bool AviMedia::ReadFrame(uint64_t frame, std::string* jpeg) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& video = index_.Video();
    // The index is not extended here; a frame it does not hold yet fails, so CheckFrame should
    // come first.
    if (frame >= video.size()) return false;
    const VideoEntry& e = video[frame];
    // Four bytes a pixel plus 1 MiB: a 640 x 480 picture may take up to 2277376 bytes. Large
    // pictures stay capped at kMaxChunkBytes.
    uint64_t cap = std::min<uint64_t>(kMaxChunkBytes,
                                      4ull * streams_.width * streams_.height + (1u << 20));
    return ReadChunk(e.offset, e.size, static_cast<uint32_t>(cap), jpeg);
}

uint64_t AviMedia::KeyFrameAtOrBefore(uint64_t frame) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& video = index_.Video();
    // Frames the walk has not reached yet are plain Motion-JPEG pictures.
    if (frame >= video.size()) return frame;
    return index_.KeyFrameAtOrBefore(static_cast<uint32_t>(frame));
}

void AviMedia::KeyFrames(std::vector<MediaTime>* times, bool* everyFrame) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Asked for while a download runs (or after playing ended): an index
    // that has arrived meanwhile counts.
    source_->Refresh();
    if (prepared_) index_.Update(*source_);
    times->clear();
    for (uint32_t k : index_.KeyFrames()) times->push_back(streams_.FrameStart(k));
    *everyFrame = index_.KeyFrames().size() == index_.Video().size();
}

long long AviMedia::KeyFrameOffset(MediaTime time) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& video = index_.Video();
    if (video.empty()) return -1;
    // A time past the last known frame is held to that frame, so the lookup below stays within the
    // table.
    uint64_t frame = std::min<uint64_t>(streams_.FrameAt(time), video.size() - 1);
    return static_cast<long long>(video[index_.KeyFrameAtOrBefore(static_cast<uint32_t>(frame))].offset);
}

int AviMedia::BytesPerSecondLocked() const {
    MediaTime duration = DurationLocked();
    uint64_t movi = layout_.moviEnd > layout_.moviFourcc ? layout_.moviEnd - layout_.moviFourcc : 0;
    // Average over the whole movi list, sound and chunk headers included: 30000000 bytes over 60
    // s, or 600000000 units, gives 500000. Without a duration the header's own figure is used.
    long double rate = duration > 0 ? static_cast<long double>(movi) * 10'000'000 / duration
                                     : static_cast<long double>(layout_.maxBytesPerSec);
    return static_cast<int>(std::min<long double>(rate, 0x7FFFFFFF));
}

int AviMedia::BytesPerSecond() {
    std::lock_guard<std::mutex> lock(mutex_);
    return BytesPerSecondLocked();
}

unsigned AviMedia::VideoBitsPerSecond() {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto& video = index_.Video();
    // The span covers the same indexed frames whose sizes are summed, so a partial index still
    // gives a true average for its part.
    MediaTime span = streams_.FrameStart(video.size());
    if (span <= 0) return 0;
    uint64_t bytes = 0;
    for (const VideoEntry& e : video) bytes += e.size;
    long double bits = static_cast<long double>(bytes) * 8 * 10'000'000 / span;
    return static_cast<unsigned>(std::min<long double>(bits, 0xFFFFFFFFu));
}

int AviMedia::BufferPercent(MediaTime position) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!prepared_) return 0;
    uint64_t frame = streams_.FrameAt(position);
    const auto& video = index_.Video();
    // A position the index has not reached is measured from the point where the walk stands.
    uint64_t from = frame < video.size() ? video[frame].offset : index_.ScanFrontier();
    uint64_t end = layout_.moviEnd;
    uint64_t remaining = end > from ? end - from : 0;
    uint64_t target = static_cast<uint64_t>(std::max(BytesPerSecondLocked(), 0)) * kBufferTargetSeconds;
    target = std::min(std::max(target, kMinBufferBytes), kMaxBufferBytes);
    // Near the end less than the target is left, and having all of it must count as 100.
    target = std::min(target, remaining);
    if (target == 0) return 100;
    uint64_t ahead = std::min(source_->ContiguousFrom(from), remaining);
    // With a target of 1000000 bytes and 250000 ahead this gives 25.
    return ahead >= target ? 100 : static_cast<int>(ahead * 100 / target);
}

std::vector<AudioTrack> AviMedia::AudioTracks() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<AudioTrack> tracks;
    for (size_t t = 0; t < streams_.audio.size(); ++t) {
        const AviStreamHeader& s = layout_.streams[static_cast<size_t>(streams_.audio[t])];
        AudioTrack track;
        // The stream's number in the file, which can differ from t, the track index that ReadAudio
        // takes.
        track.streamNumber = streams_.audio[t];
        track.format = s.audio;
        track.name = !s.name.empty()
                         ? s.name
                         : FormatW(L"Track %d (%lu Hz, %d ch)", static_cast<int>(t + 1),
                                   static_cast<unsigned long>(s.audio.samplesPerSec),
                                   static_cast<int>(s.audio.channels));
        tracks.push_back(std::move(track));
    }
    return tracks;
}

uint32_t AviMedia::ReadAudio(size_t track, uint64_t fromByte, uint32_t maxBytes, std::string* out,
                             bool* ended) {
    std::lock_guard<std::mutex> lock(mutex_);
    out->clear();
    *ended = false;
    if (track >= streams_.audio.size()) {
        *ended = true;
        return 0;
    }
    const auto& entries = index_.Audio(track);
    // Past the known sound, the track has ended only if the index is complete; otherwise zero
    // bytes with ended false means more may turn up later.
    if (fromByte >= index_.AudioBytes(track)) {
        *ended = index_.VideoComplete();
        return 0;
    }
    // Finds the last chunk starting at or before fromByte. With chunks of 4000 bytes, 5000 lands
    // in the second one, 1000 bytes in, and up to 3000 can be taken from it before moving on.
    auto it = std::upper_bound(entries.begin(), entries.end(), fromByte,
                               [](uint64_t at, const AudioEntry& e) { return at < e.startByte; });
    size_t i = it == entries.begin() ? 0 : static_cast<size_t>(it - entries.begin() - 1);
    uint32_t got = 0;
    while (got < maxBytes && i < entries.size()) {
        const AudioEntry& e = entries[i];
        uint64_t within = fromByte + got - e.startByte;
        // Empty chunks and chunks already used up are passed over here.
        if (within >= e.size) {
            ++i;
            continue;
        }
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(e.size - within, maxBytes - got));
        uint64_t at = e.offset + 8 + within;
        // A piece that has not fully arrived ends the read; what was gathered before it is still
        // returned.
        if (!source_->Has(at, n)) break;
        out->resize(got + n);
        if (!source_->ReadAt(at, &(*out)[got], n)) {
            out->resize(got);
            break;
        }
        got += n;
    }
    return got;
}

}  // namespace vexo::media
