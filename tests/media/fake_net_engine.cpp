/*
 * Plays a download whose pieces arrive on demand. Write puts a piece into the partial file, then
 * marks it in the piece map and adds to the byte count, and the last piece triggers the rename.
 * The media engine sees this through GetPieceMap, GetTaskInfo and the exported path function,
 * which finds the live object through g_current. mutex_ guards the progress of one object, g_mutex
 * the global pointer.
 */
#include "tests/media/fake_net_engine.h"

#include "platform/handle.h"
#include "platform/text.h"

#include <cstring>
#include <cwchar>

namespace vexo::test {

namespace {
std::mutex g_mutex;
FakeNetEngine* g_current = nullptr;
}  // namespace

}  // namespace vexo::test

// Where the media engine asks for the task's file when no VexoNet.dll is loaded.
extern "C" __declspec(dllexport) int __cdecl VexoNet_TaskFilePath(const char* taskHash, wchar_t* path,
                                                                 int chars) {
    using namespace vexo::test;
    // Held until the path is copied, so the destructor, which needs the same lock, cannot finish
    // while the object is in use. CurrentPath takes mutex_ inside g_mutex; nothing takes them in
    // the opposite order.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_current || !taskHash || std::strncmp(taskHash, FakeNetEngine::kHash, 40) != 0) return -1;
    std::wstring current = g_current->CurrentPath();
    // chars must also cover the ending null: a path of 10 characters needs 11.
    if (static_cast<int>(current.size()) + 1 > chars) return -15;
    std::wmemcpy(path, current.c_str(), current.size() + 1);
    return 0;
}

namespace vexo::test {

// The piece count rounds up so that a short last piece counts: 250 bytes in pieces of 100 give
// (250 + 99) / 100 = 3. The initializers build on one another, so the members must stay declared
// in this order.
FakeNetEngine::FakeNetEngine(std::wstring finalPath, std::string bytes, uint32_t pieceSize)
    : finalPath_(std::move(finalPath)),
      partialPath_(finalPath_ + L".!mv"),
      bytes_(std::move(bytes)),
      pieceSize_(pieceSize),
      pieceCount_(static_cast<uint32_t>((bytes_.size() + pieceSize - 1) / pieceSize)),
      bits_(PieceMapBitBytes(pieceCount_)) {
    // The download's file has its full size from the start; pieces not yet
    // arrived read as zeros.
    UniqueFile file(::CreateFileW(partialPath_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(bytes_.size());
    ::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN);
    ::SetEndOfFile(file.get());
    std::lock_guard<std::mutex> lock(g_mutex);
    // Registered last, after the file has been set up; a newer object takes the place of an older
    // one.
    g_current = this;
}

FakeNetEngine::~FakeNetEngine() {
    // Set before Join, or the destructor would wait for all the remaining pieces. The thread uses
    // the members, so it must end before they go.
    stopTrickle_ = true;
    trickle_.Join();
    std::lock_guard<std::mutex> lock(g_mutex);
    // An older object must not unregister a newer one that has replaced it.
    if (g_current == this) g_current = nullptr;
}

std::wstring FakeNetEngine::Link() const { return L"hash://" + ToWide(kHash) + L"|0|"; }

std::wstring FakeNetEngine::CurrentPath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return renamed_ ? finalPath_ : partialPath_;
}

bool FakeNetEngine::Complete() {
    std::lock_guard<std::mutex> lock(mutex_);
    return complete_;
}

void FakeNetEngine::Write(uint32_t piece) {
    if (piece >= pieceCount_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Writing a piece twice would count its bytes twice and reach completion too early.
    if (PieceMapHasPiece(bits_.data(), piece) || complete_) return;
    uint64_t at = static_cast<uint64_t>(piece) * pieceSize_;
    // The last piece may be short: with 250 bytes and pieces of 100, piece 2 starts at 200 and has
    // min(100, 50) = 50 bytes.
    uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(pieceSize_, bytes_.size() - at));
    {
        // The inner block ends this handle's life before the rename below.
        UniqueFile file(::CreateFileW(partialPath_.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        DWORD done = 0;
        ::WriteFile(file.get(), bytes_.data() + at, n, &done, &where);
    }
    PieceMapSetPiece(bits_.data(), piece);
    written_ += n;
    if (written_ == bytes_.size()) {
        // Complete: the file gets its final name, as the network engine does.
        complete_ = true;
        // complete_ can be true with renamed_ false when the move fails; CurrentPath then keeps
        // giving the partial name.
        renamed_ = ::MoveFileExW(partialPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
}

void FakeNetEngine::WriteRange(uint32_t first, uint32_t last) {
    for (uint32_t p = first; p <= last && p < pieceCount_; ++p) Write(p);
}

void FakeNetEngine::Trickle(uint32_t first, uint32_t last, DWORD intervalMs) {
    // Waits for an earlier trickle to end, so two never overlap.
    trickle_.Join();
    trickle_.Start([this, first, last, intervalMs] {
        for (uint32_t p = first; p <= last && p < pieceCount_ && !stopTrickle_; ++p) {
            // Locks for one piece at a time, so the engine can read the map during the sleep.
            Write(p);
            ::Sleep(intervalMs);
        }
        return DWORD{0};
    });
}

void FakeNetEngine::WaitTrickle() { trickle_.Join(); }

bool FakeNetEngine::IsOurs(const char* taskHash) const {
    return taskHash && std::strncmp(taskHash, kHash, 40) == 0;
}

int FakeNetEngine::GetPieceMap(const char* taskHash, unsigned char* buffer, int* bufferSize) {
    ++pieceMapCalls;
    if (!IsOurs(taskHash) || !bufferSize) return kNetNotReady;
    int need = static_cast<int>(PieceMapBufferSize(pieceCount_));
    // A call with a null or short buffer learns the needed size from bufferSize and can try again
    // with that much room.
    if (*bufferSize < need || !buffer) {
        *bufferSize = need;
        return kNetBufferTooSmall;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    PieceMapHeader head{pieceSize_, pieceCount_};
    std::memcpy(buffer, &head, sizeof head);
    std::memcpy(buffer + sizeof head, bits_.data(), bits_.size());
    *bufferSize = need;
    return kEngineOk;
}

int FakeNetEngine::GetTaskInfo(const char* taskHash, TaskInfo* info) {
    if (!IsOurs(taskHash) || !info) return kNetNotReady;
    std::lock_guard<std::mutex> lock(mutex_);
    *info = TaskInfo{};
    info->totalSize = bytes_.size();
    info->downloadedSize = written_;
    // Rounds down, so 1000 appears only when every byte is written; 100 of 250 bytes give 400.
    info->progressPermille = static_cast<unsigned>(written_ * 1000 / bytes_.size());
    info->downloadRate = 100000;
    info->fileCount = 1;
    return kEngineOk;
}

}  // namespace vexo::test
