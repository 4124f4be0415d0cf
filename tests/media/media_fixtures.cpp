/*
 * Writes generated clips to disk, finds chunks in their bytes, and reads pictures, position and
 * state back from an engine for the tests to compare. The chunk walk works on the bytes MakeClip
 * keeps in memory, so tests can relate a picture to its file offset without asking the engine. The
 * engine readers report trouble through the values they return, such as -1 or a Snapshot whose ok
 * is false, and leave the assertion to the caller.
 */
#include "tests/media/media_fixtures.h"

#include "tools/avigen/frame_mark.h"

#include "platform/text.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstring>

namespace vexo::test {

namespace {
uint32_t Le32(const std::string& b, uint64_t at) {
    // A read that would pass the end gives 0 instead of touching memory outside the string.
    if (at + 4 > b.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

bool MakeClip(const std::wstring& path, const avigen::ClipOptions& options, Clip* clip) {
    std::wstring error;
    if (!avigen::WriteClipBytes(options, &clip->bytes, &clip->info, &error)) {
        std::fprintf(stderr, "avigen: %s\n", ToBytes(error, CP_UTF8).c_str());
        return false;
    }
    clip->path = path;
    return WriteFileBytes(path, clip->bytes);
}

avigen::ClipOptions SmallClip(double seconds, int width, int height) {
    avigen::ClipOptions o;
    o.seconds = seconds;
    o.width = width;
    o.height = height;
    return o;
}

// Starts at 12, past the RIFF tag, size and form type. The first movi list found ends the search,
// and lists nested inside it are not entered.
std::vector<ChunkAt> MoviChunks(const std::string& bytes) {
    std::vector<ChunkAt> chunks;
    // Top level: find the movi list, then walk its chunks one after another.
    uint64_t at = 12;
    while (at + 12 <= bytes.size()) {
        uint32_t size = Le32(bytes, at + 4);
        if (bytes.compare(at, 4, "LIST") == 0 && bytes.compare(at + 8, 4, "movi") == 0) {
            // A list's size counts its four-byte type, so the list ends at at + 8 + size while its
            // first chunk starts at at + 12. The end is clamped for a file shorter than its header
            // says.
            uint64_t end = std::min<uint64_t>(at + 8 + size, bytes.size());
            for (uint64_t c = at + 12; c + 8 <= end;) {
                uint32_t n = Le32(bytes, c + 4);
                // A chunk that runs past the list ends the walk; those found before it are kept.
                if (c + 8 + n > end) break;
                chunks.push_back({bytes.substr(c, 4), c, n});
                // Chunks are padded to even length: 5 data bytes advance by 8 + 5 + 1 = 14.
                c += 8ull + n + (n & 1);
            }
            return chunks;
        }
        at += 8ull + size + (size & 1);
    }
    return chunks;
}

std::vector<ChunkAt> VideoChunks(const std::string& bytes) {
    std::vector<ChunkAt> video;
    for (const ChunkAt& c : MoviChunks(bytes))
        if (c.id == "00dc") video.push_back(c);
    return video;
}

Snapshot TakeSnapshot(IMediaEngine* engine) {
    Snapshot s;
    unsigned char* block = nullptr;
    int size = 0;
    if (engine->GetSnapshot(&block, 0, &size) != kEngineOk || !block) return s;
    s.size = size;
    std::memcpy(&s.info, block, sizeof s.info);
    uint32_t pixels = s.info.biSizeImage;
    // The block is the header, the pixels, then the position. Its size must match exactly before
    // anything behind the header is read; otherwise ok stays false.
    if (static_cast<uint32_t>(size) == SnapshotBlockSize(pixels)) {
        s.bits.assign(block + kSnapshotPixelOffset, block + kSnapshotPixelOffset + pixels);
        std::memcpy(&s.position, block + kSnapshotPixelOffset + pixels, sizeof s.position);
        s.ok = true;
        int w = s.info.biWidth, h = s.info.biHeight;
        // Rows are rounded up to 4 bytes: a width of 250 gives 750, stored as 752. The mark reader
        // starts at the last stored row, the top of the picture, and steps back with a negative
        // stride.
        ptrdiff_t stride = ((w * 3 + 3) & ~3);
        if (h > 0 && s.bits.size() >= static_cast<size_t>(stride) * h)
            s.mark = avigen::ReadFrameMark(s.bits.data() + stride * (h - 1), -stride, w, h, 3);
    }
    ::CoTaskMemFree(block);
    return s;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (::GetTickCount() - start > timeoutMs) return false;
        ::Sleep(10);
    }
    return true;
}

MediaTime PositionOf(IMediaEngine* engine) {
    MediaTime p = -1;
    engine->GetPosition(&p);
    return p;
}

int StateOf(IMediaEngine* engine) {
    int s = -1;
    engine->GetState(&s);
    return s;
}

std::wstring WindowsPathOf(const std::string& unixPath) {
    std::wstring out = L"Z:";
    for (char c : unixPath) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

}  // namespace vexo::test
