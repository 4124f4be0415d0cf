// Small helpers the media tests share: clips written with the avigen library,
// chunk positions found by an independent walk of the file, snapshots taken
// and decoded, and bounded waits.
#pragma once

#include "tools/avigen/avi_clip.h"

#include "controller/engine_interfaces.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexo::test {

struct Clip {
    std::wstring path;
    avigen::ClipInfo info;
    std::string bytes;
};

// Writes the clip to path and keeps its bytes; false (with the reason on
// stderr) when avigen refuses.
bool MakeClip(const std::wstring& path, const avigen::ClipOptions& options, Clip* clip);
avigen::ClipOptions SmallClip(double seconds = 1.0, int width = 320, int height = 240);

// A chunk of the movi list: where its header starts and its data size.
struct ChunkAt {
    std::string id;
    uint64_t offset;
    uint32_t size;
};
// The chunks of the movi list in file order (empty when the walk fails).
std::vector<ChunkAt> MoviChunks(const std::string& bytes);
std::vector<ChunkAt> VideoChunks(const std::string& bytes);

struct Snapshot {
    bool ok = false;
    BITMAPINFOHEADER info{};
    int size = 0;
    std::vector<uint8_t> bits;  // the pixel rows as handed out (bottom row first)
    MediaTime position = -1;
    int mark = -1;  // the frame number drawn into the picture, -1 when unreadable
};
Snapshot TakeSnapshot(IMediaEngine* engine);

// Polls until done() holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

MediaTime PositionOf(IMediaEngine* engine);
int StateOf(IMediaEngine* engine);

// 100 ns units of frame n at 25 frames per second.
constexpr MediaTime FrameTime25(int n) { return static_cast<MediaTime>(n) * 400'000; }

// The Windows form (Z:\...) of a Unix path.
std::wstring WindowsPathOf(const std::string& unixPath);

}  // namespace vexo::test
