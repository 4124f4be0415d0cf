/*
 * Plays a network engine from a script: each call is recorded first, then answered by the entry at
 * the same position, and refused once the script has run out. The caller's struct is filled on
 * success alone, but a scripted failure sets *resultSize too, which is how a test asks for more
 * room.
 */
#include "tests/controller_links/torrent_engine_fake.h"

#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstring>

namespace vexo::test {

int TorrentEngineFake::AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result,
                                      int* resultSize) {
    calls_.push_back({torrentPath ? torrentPath : L"", resultSize ? *resultSize : -1,
                      torrentPath ? ReadFileBytes(torrentPath) : std::string()});
    const size_t step = calls_.size() - 1;
    if (step >= script_.size() || !resultSize) return kNetAddRefused;
    const TorrentAnswer& answer = script_[step];
    if (answer.result == kEngineOk) {
        // An engine writes only into the room it was given.
        if (!result || *resultSize < static_cast<int>(sizeof(TorrentTaskResult))) return kNetAddRefused;
        // Zeroed first, so a short hash is zero-padded and the item text keeps its terminator.
        std::memset(result, 0, sizeof *result);
        std::memcpy(result->taskHash, answer.hash.data(),
                    std::min<size_t>(answer.hash.size(), kTaskHashLength));
        std::memcpy(result->finishedItem, answer.item.data(),
                    std::min<size_t>(answer.item.size(), kFinishedItemLength - 1));
    }
    *resultSize = answer.size;
    return answer.result;
}

}  // namespace vexo::test
