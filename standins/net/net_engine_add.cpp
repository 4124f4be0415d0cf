// The engine's slots that add tasks: product and http links, torrents and
// live channels.
#include "standins/net/net_engine.h"

#include "platform/text.h"
#include "standins/common/net_task_file.h"
#include "standins/net/engine_slot_support.h"
#include "standins/net/http_url.h"
#include "standins/net/seed_manifest.h"
#include "standins/net/task_link.h"
#include "standins/net/torrent_file.h"

#include <cstring>

namespace vexo::net {

namespace {

constexpr size_t kMaxTasks = 256;  // a player has a few; this bounds a runaway caller

// Names a server by host and port, so that all addresses on it share one key: host "localhost"
// with port 8080 gives "localhost:8080". An address that does not parse is its own key.
std::string ServerOf(const std::string& url) {
    HttpUrl parsed;
    if (!ParseHttpUrl(url, &parsed)) return url;
    return parsed.host + ":" + std::to_string(parsed.port);
}

// A source only when it is an http address on this machine: the engine
// contacts nothing else.
bool LoopbackAddress(const std::string& url) {
    HttpUrl parsed;
    return ParseHttpUrl(url, &parsed) && IsLoopbackHost(parsed.host);
}

// An empty manifestUrl marks a source without a manifest, as for http links and torrents. The
// server is taken from the data address.
TaskSource SourceFor(const std::string& dataUrl, const std::string& manifestUrl) {
    TaskSource source;
    source.dataUrl = dataUrl;
    source.manifestUrl = manifestUrl;
    source.server = ServerOf(dataUrl);
    return source;
}

}  // namespace

// Every check that needs no task comes first, then the folder, and the board is locked only for
// the lookup and the insertion. The hash is written to taskHash for a new task and for one already
// on the board, but not on a refusal.
int NetEngine::DoAddTask(const char* link, char* taskHash) {
    if (!link || !taskHash) return kNetAddRefused;
    NetConfig config;
    {
        // The configuration is copied so that control_ is free again before the link is parsed,
        // folders are made and the board is locked.
        std::lock_guard<std::mutex> hold(control_);
        if (int refusal = CanAdd()) return refusal;
        config = config_;
    }
    TaskLink parsed;
    // At most kMaxLinkBytes are read, so a longer link is cut there before it is parsed.
    if (!ParseTaskLink(std::string(link, strnlen(link, kMaxLinkBytes)), &parsed))
        return kNetAddRefused;
    if (parsed.source == LinkSource::Http && !LoopbackAddress(parsed.url))
        return kNetAddUnavailable;
    if (parsed.source == LinkSource::Seeds && config.seeds.empty()) return kNetAddUnavailable;
    if (!MakeFolders(config.downloadsFolder)) return kNetAddUnavailable;

    // Held from the lookup to AddLocked: two calls with the same link cannot both add it, and the
    // name from UniqueNameLocked stays unique.
    auto lock = board_.Lock();
    if (TaskPtr existing = board_.FindLocked(parsed.hash)) {
        WriteHash(taskHash, parsed.hash);
        // Tested before `stopped`, so a finished task is not set going again.
        if (existing->complete) return kNetTaskKnown;
        if (existing->stopped) {  // added again after StopTask: it runs again
            // Both flags were set by StopTask and both have to be cleared. The pause flag is left
            // as it was.
            existing->stopped = false;
            existing->cancel = false;
            board_.WakeLocked();
            return kNetTaskKnown;
        }
        return kNetTaskRunning;
    }
    // Checked after the lookup, so a task already on the board is still found when the board is
    // full.
    if (board_.TasksLocked().size() >= kMaxTasks) return kNetAddUnavailable;
    TaskKind kind = parsed.source == LinkSource::Seeds ? TaskKind::Seeded : TaskKind::Http;
    auto task = std::make_shared<DownloadTask>(parsed.hash, kind, config.downloadsFolder,
                                               UniqueNameLocked(parsed.name, parsed.hash));
    // The query slots take a size of 0 as not known yet.
    task->expectedSize = parsed.size;
    if (kind == TaskKind::Seeded) {
        for (const std::string& seed : config.seeds) {
            // Seeds are taken in their configured order; those beyond kMaxSources are left out.
            if (task->sources.size() == kMaxSources) break;
            TaskSource source =
                SourceFor(SeedFileUrl(seed, parsed.hash), ManifestUrl(seed, VEXO_NET_PIECE_SIZE));
            // A seed on another machine stays in the list but is marked, so source i still belongs
            // to seed i. The torrent path leaves such addresses out instead.
            source.unusable = !LoopbackAddress(source.dataUrl);
            task->sources.push_back(source);
        }
    } else {
        task->sources.push_back(SourceFor(parsed.url, std::string()));
    }
    board_.AddLocked(task);
    WriteHash(taskHash, parsed.hash);
    return kEngineOk;
}

int NetEngine::AddTask(const char* link, char* taskHash, const char* pageAddress, int flag) {
    return Guarded([&] {
        int result = DoAddTask(link, taskHash);
        auto line = log_.Line("AddTask");
        AddAnsi(line, "link", link, kMaxLinkBytes);
        AddAnsi(line, "page", pageAddress, kMaxLinkBytes);
        line.Int("flag", flag);
        // This reads a full hash from the caller's buffer, so it may happen only for results that
        // come with a written hash; after a refusal taskHash can be null.
        if (Added(result)) line.Text("hash", std::string(taskHash, kTaskHashLength));
        log_.Write(line, result);
        return result;
    });
}

// Callers may ask twice: a null or short `result` gets the needed size in *resultSize and adds
// nothing, and the call with enough room adds the task. The torrent is read from disk both times.
int NetEngine::DoAddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result,
                                int* resultSize) {
    if (!torrentPath || !resultSize) return kNetAddRefused;
    NetConfig config;
    {
        std::lock_guard<std::mutex> hold(control_);
        if (int refusal = CanAdd()) return refusal;
        config = config_;
    }
    TorrentFile torrent;
    if (LoadTorrent(torrentPath, &torrent) != TorrentError::None) return kNetAddRefused;
    unsigned int unitSize = UnitSizeForHashSpan(torrent.pieceLength);
    if (unitSize == 0) return kNetAddRefused;
    std::vector<TaskSource> sources;
    for (const std::string& url : torrent.webSeeds)
        if (LoopbackAddress(url) && sources.size() < kMaxSources)
            sources.push_back(SourceFor(url, std::string()));
    // This answer comes before the size answer, so a torrent without a usable source is refused
    // even when only the size is asked.
    if (sources.empty()) return kNetAddUnavailable;  // no web seed we may use

    // The name is returned with its terminating zero: 10 characters take 22 bytes, as wchar_t has
    // 2 bytes on Windows.
    size_t nameBytes = (torrent.name.size() + 1) * sizeof(wchar_t);
    int needed = static_cast<int>(sizeof(TorrentTaskResult) + nameBytes);
    if (!result || *resultSize < needed) {
        *resultSize = needed;
        return kNetBufferTooSmall;
    }
    if (!MakeFolders(config.downloadsFolder)) return kNetAddUnavailable;

    auto lock = board_.Lock();
    if (TaskPtr existing = board_.FindLocked(torrent.infoHashHex)) {
        // A torrent already on the board also ends in kEngineOk with a filled result, unlike a
        // link in DoAddTask. It keeps its own sources and file name.
        if (existing->stopped && !existing->complete) {
            existing->stopped = false;
            existing->cancel = false;
            board_.WakeLocked();
        }
    } else {
        if (board_.TasksLocked().size() >= kMaxTasks) return kNetAddUnavailable;
        auto task = std::make_shared<DownloadTask>(
            torrent.infoHashHex, TaskKind::Torrent, config.downloadsFolder,
            UniqueNameLocked(CleanFileName(torrent.name), torrent.infoHashHex));
        task->sources = std::move(sources);
        task->expectedSize = torrent.length;
        // The torrent brings its own size and piece hashes, so the layout is set before the task
        // joins the board and no manifest is needed.
        board_.ApplyLayoutLocked(*task, ContentLayout(torrent.length, unitSize, torrent.pieceLength,
                                                      std::move(torrent.pieces)));
        board_.AddLocked(task);
    }
    // The head, then the one item's name.
    std::memset(result, 0, static_cast<size_t>(needed));
    // A torrent is handled as one item, so the task and its item carry the same hash.
    WriteHash(result->taskHash, torrent.infoHashHex);
    WriteHash(result->finishedItem, torrent.infoHashHex);
    result->itemCount = 1;
    // The name follows the structure directly and is the torrent's own, not the cleaned one used
    // on disk. Only `pieces` was moved out of `torrent`, so the name is still intact.
    std::memcpy(reinterpret_cast<unsigned char*>(result) + sizeof(TorrentTaskResult),
                torrent.name.c_str(), nameBytes);
    *resultSize = needed;
    return kEngineOk;
}

int NetEngine::AddTorrentTask(const wchar_t* torrentPath, TorrentTaskResult* result,
                              int* resultSize) {
    return Guarded([&] {
        // Read before the call, because DoAddTorrentTask overwrites *resultSize; -1 in the log
        // stands for a null pointer.
        int size = resultSize ? *resultSize : -1;
        int outcome = DoAddTorrentTask(torrentPath, result, resultSize);
        auto line = log_.Line("AddTorrentTask");
        if (torrentPath)
            line.Wide("path", torrentPath);
        else
            line.Null("path");
        line.Int("size", size).Int("sizeOut", resultSize ? *resultSize : -1);
        if (outcome == kEngineOk) line.Text("hash", std::string(result->taskHash, kTaskHashLength));
        log_.Write(line, outcome);
        return outcome;
    });
}

// taskHash is read as well as written: it may bring an identifier in and carries the task's hash
// out. The task gets no sources and no folder is made; GetTaskInfo works out its progress from
// liveRate and the time passed.
int NetEngine::DoAddLiveTask(const char* channel, char* taskHash) {
    if (!channel || !*channel || !taskHash) return kNetAddRefused;
    NetConfig config;
    {
        std::lock_guard<std::mutex> hold(control_);
        if (int refusal = CanAdd()) return refusal;
        config = config_;
    }
    std::string channelText(channel, strnlen(channel, kMaxLinkBytes));
    // The player's live identifier names the task when it looks like a task
    // hash; otherwise the channel does.
    std::string id = ReadHashArgument(taskHash);
    // The SHA-1 of the channel text is the same at each call, so the same channel leads back to
    // the same task.
    if (!IsTaskHashText(id)) id = Sha1Hex(channelText.data(), channelText.size());
    if (id.empty()) return kNetAddUnavailable;

    auto lock = board_.Lock();
    // Written before the lookup, so the caller also has the hash when the task is already there.
    WriteHash(taskHash, id);
    if (board_.FindLocked(id)) return kNetTaskRunning;
    if (board_.TasksLocked().size() >= kMaxTasks) return kNetAddUnavailable;
    auto task = std::make_shared<DownloadTask>(id, TaskKind::Live, config.downloadsFolder,
                                               CleanFileName(ToWide(channelText)));
    task->liveRate = config.liveRate;
    board_.AddLocked(task);
    return kEngineOk;
}

int NetEngine::AddLiveTask(const char* channel, char* taskHash, int flag) {
    return Guarded([&] {
        // DoAddLiveTask overwrites this buffer, so the identifier that came in is copied first for
        // the log.
        std::string before =
            taskHash ? std::string(taskHash, strnlen(taskHash, kTaskHashLength)) : "";
        int result = DoAddLiveTask(channel, taskHash);
        auto line = log_.Line("AddLiveTask");
        AddAnsi(line, "channel", channel, kMaxLinkBytes);
        line.Text("id", before).Int("flag", flag);
        if (Added(result)) line.Text("hash", std::string(taskHash, kTaskHashLength));
        log_.Write(line, result);
        return result;
    });
}

}  // namespace vexo::net
