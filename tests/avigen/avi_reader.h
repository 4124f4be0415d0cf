// A small AVI reader of the tests' own, written from the file format rather
// than from the writer, to check what the writer produced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexo::test {

uint32_t Le32(const std::string& bytes, uint64_t at);
uint16_t Le16(const std::string& bytes, uint64_t at);

struct RiffChunk {
    std::string id;        // "RIFF", "LIST" or a chunk id
    std::string listType;  // for RIFF and LIST
    uint64_t at = 0;       // offset of the id
    uint32_t size = 0;     // the size field
    std::vector<RiffChunk> children;

    uint64_t data() const { return at + 8; }
    const RiffChunk* Child(const std::string& idOrListType, int nth = 0) const;
};

// Walks the whole file; false with the first inconsistency (a child passing
// its parent, an odd offset, a size that does not add up).
bool ParseRiff(const std::string& bytes, RiffChunk* root, std::string* why);

struct AviStream {
    std::string type, handler;
    uint32_t scale = 0, rate = 0, length = 0, suggestedBuffer = 0, sampleSize = 0;
    int16_t frameRight = 0, frameBottom = 0;  // rcFrame
    uint64_t handlerAt = 0;                   // file offset of fccHandler
    // strf: BITMAPINFOHEADER for video, WAVEFORMATEX for audio
    int32_t biWidth = 0, biHeight = 0;
    std::string biCompression;
    uint64_t biCompressionAt = 0;
    uint16_t formatTag = 0, channels = 0, blockAlign = 0, bitsPerSample = 0;
    uint32_t samplesPerSec = 0, avgBytesPerSec = 0;
};

struct IndexEntry {
    std::string id;
    uint32_t flags = 0, offset = 0, size = 0;
};

struct Avi {
    RiffChunk root;
    uint32_t microSecPerFrame = 0, flags = 0, totalFrames = 0, streams = 0;
    uint32_t suggestedBuffer = 0, width = 0, height = 0;
    std::vector<AviStream> stream;
    uint64_t moviFourcc = 0;  // where idx1 offsets count from
    std::vector<const RiffChunk*> movi;
    std::vector<IndexEntry> index;
};

// ParseRiff plus the AVI structure: hdrl with avih and one strl per stream,
// movi, idx1. `avi` points into itself; do not copy it.
bool ReadAvi(const std::string& bytes, Avi* avi, std::string* why);

// The data of the n-th movi chunk with this id ("00dc", "01wb"), or empty.
std::string ChunkData(const std::string& bytes, const Avi& avi, const std::string& id, size_t n);

}  // namespace vexo::test
