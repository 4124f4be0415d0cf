// VexoNet.dll downloading for real: loaded from an install folder, started
// with the terminal running, fed links as the player feeds them, against
// seed servers on this machine that throttle, corrupt, drop and stall.
#include "platform/text.h"
#include "standins/net/sha1.h"
#include "tests/desktop_player/json_reader.h"
#include "tests/net/download_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace vexo::test {
namespace {

// The fixture's file is 12 * 262144 + 54321 = 3200049 bytes, which makes 13 pieces, the last one
// short.
constexpr unsigned kPiece = 262144;
// Upper limit for one watched download; a task that finishes sooner ends the watch with
// `completed` set.
constexpr unsigned kWatchMs = 120000;

// A missing or empty file gives an empty string, which cannot equal a real SHA-1 text, so
// comparisons fail instead of passing by accident.
std::string FileSha1(const std::wstring& path) {
    std::string bytes = ReadFileBytes(path);
    return bytes.empty() ? std::string() : net::Sha1Hex(bytes.data(), bytes.size());
}

// Every range a seed served is one whole piece of the task.
void ExpectPieceRanges(const std::vector<SeedRequest>& requests, size_t size) {
    for (const SeedRequest& r : requests) {
        // Answers other than 206 (partial content) carry no range to check.
        if (r.status != 206) continue;
        EXPECT_EQ(r.first % kPiece, 0) << r.first;
        // `last` is inclusive, hence the + 1. The final piece starts at 3145728; a full piece
        // would end at 3407872, so the end is capped at the file size, 3200049.
        EXPECT_EQ(static_cast<size_t>(r.last + 1), std::min<size_t>(r.first + kPiece, size))
            << r.first;
    }
}

// Numbers of the pieces a seed delivered completely: request finished, no fault applied, and as
// many bytes sent as the range holds. Being a set, it counts a piece served twice once.
std::set<long long> CleanPieces(const std::vector<SeedRequest>& requests) {
    std::set<long long> pieces;
    for (const SeedRequest& r : requests)
        if (r.status == 206 && r.done && r.faults.empty() && r.bytesSent == r.last - r.first + 1)
            pieces.insert(r.first / kPiece);
    return pieces;
}

using NetDownload = DownloadTest;

// Two seeds at 1000000 bytes a second need at least about 1.6 seconds for the file, long enough
// for the watcher to see it unfinished and for both seeds to be used.
TEST_F(NetDownload, FillsThePieceMapFromBothSeedsAndRenamesTheFinishedFile) {
    seed::SeedServer* a = StartSeed(1000000);
    seed::SeedServer* b = StartSeed(1000000);
    ASSERT_TRUE(a && b);
    StartEngine(SeedsSection(a->BaseUrl(), b->BaseUrl()));

    std::string hash;
    ASSERT_EQ(Add(link(), &hash), 0);
    EXPECT_EQ(hash, hash_);
    // While it runs the file carries the partial name; the map's size is
    // known from the link.
    EXPECT_EQ(install_.TaskFile(hash_), PartialPath());
    // 8 bytes of header plus one bit per piece: 13 pieces need 2 bytes, so 10 in all.
    std::vector<unsigned char> map(8 + 2);
    int size = static_cast<int>(map.size());
    ASSERT_EQ(engine()->GetPieceMap(hash_.c_str(), map.data(), &size), 0);
    EXPECT_EQ(size, 10);
    PieceMapHeader head;
    std::memcpy(&head, map.data(), sizeof head);
    EXPECT_EQ(head.pieceSize, kPiece);
    EXPECT_EQ(head.pieceCount, 13u);

    bool sawPartialFile = false;
    // The watcher runs this on the task infos it reads. One sample with data on disk under the
    // partial name, and no file under the final name, is enough.
    TaskWatchReport report = WatchTask(engine(), hash_, kWatchMs, [&](const TaskInfo& info) {
        if (info.progressPermille < 1000 && info.downloadedSize > 0 && FileExists(PartialPath()) &&
            !FileExists(FinalPath()))
            sawPartialFile = true;
    });
    ASSERT_TRUE(report.completed);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(report.violations.empty()) << report.violations.front();
    EXPECT_TRUE(AllPieces(report));
    EXPECT_GT(report.partialMaps, 0u);
    EXPECT_TRUE(sawPartialFile);
    EXPECT_EQ(report.last.totalSize, content_.size());
    EXPECT_EQ(report.last.fileCount, 1u);

    EXPECT_EQ(ReadFileBytes(FinalPath()), content_);
    EXPECT_FALSE(FileExists(PartialPath()));
    EXPECT_EQ(install_.TaskFile(hash_), FinalPath());

    // Both seeds served whole pieces, and together every piece.
    std::vector<SeedRequest> fromA = Requests(*a), fromB = Requests(*b);
    EXPECT_FALSE(CleanPieces(fromA).empty());
    EXPECT_FALSE(CleanPieces(fromB).empty());
    ExpectPieceRanges(fromA, content_.size());
    ExpectPieceRanges(fromB, content_.size());
    // Joins the pieces both seeds delivered; 13 distinct numbers mean the seeds' clean answers
    // alone cover the whole file.
    std::set<long long> all = CleanPieces(fromA);
    for (long long p : CleanPieces(fromB)) all.insert(p);
    EXPECT_EQ(all.size(), 13u);

    // Adding the finished task again is "known"; the call log has it all.
    EXPECT_EQ(Add(link()), kNetTaskKnown);
    JsonLines log = ReadJsonLines(media_.File(L"net_log.jsonl"));
    EXPECT_EQ(log.bad, 0);
    int adds = 0;
    for (const JsonValue& line : log.lines)
        if (line["call"].str() == "AddTask" && line["hash"].str() == hash_) ++adds;
    // Both calls are logged, the one that created the task and the one answered with "known".
    EXPECT_EQ(adds, 2);
}

// One way for a seed to misbehave. The name has to match the seed's log, and it also becomes part
// of the test name, so it is limited to letters, digits and underscores.
struct Fault {
    const char* name;     // as the seed logs it
    const char* control;  // the seed's /control body
};

// googletest finds this by argument lookup and prints the name; otherwise it would dump the raw
// bytes of the two pointers.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class NetFaultySeed : public DownloadTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(NetFaultySeed, PiecesComeFromTheOtherSeedAndTheFileIsExact) {
    seed::SeedServer* faulty = StartSeed();
    seed::SeedServer* good = StartSeed();
    ASSERT_TRUE(faulty && good);
    // The fault is switched on before the engine starts, so even its first request to this seed
    // meets it.
    ASSERT_TRUE(ControlSeed(faulty->port(), GetParam().control));
    StartEngine(SeedsSection(faulty->BaseUrl(), good->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);

    TaskWatchReport report = WatchTask(engine(), hash_, kWatchMs);
    ASSERT_TRUE(report.completed);
    EXPECT_TRUE(report.violations.empty()) << report.violations.front();
    // Compares the file on disk with the generated content, so damaged data that had been kept
    // would show here even though the task reported completion.
    EXPECT_EQ(FileSha1(FinalPath()), net::Sha1Hex(content_.data(), content_.size()));

    // The faulty seed was asked and failed; each piece it failed came whole
    // from the good one.
    std::vector<SeedRequest> bad = Requests(*faulty);
    std::set<long long> good_pieces = CleanPieces(Requests(*good));
    int faulted = 0;
    for (const SeedRequest& r : bad) {
        // Requests without this fault are skipped. For the others the good seed must have a clean
        // delivery of the same piece.
        if (!r.Has(GetParam().name)) continue;
        ++faulted;
        EXPECT_TRUE(good_pieces.count(r.first / kPiece)) << "piece " << r.first / kPiece;
    }
    // Without this the test would also pass if the engine had not met the fault at all and the
    // loop had checked nothing.
    EXPECT_GT(faulted, 0);
    ASSERT_TRUE(ControlSeed(faulty->port(), R"({"clear_faults": true})"));
}

// The last argument names the cases after their fault, so one of them ends in "/stall" instead of
// a number.
INSTANTIATE_TEST_SUITE_P(
    Faults, NetFaultySeed,
    ::testing::Values(Fault{"corrupt", R"({"faults": {"corrupt": true}})"},
                      Fault{"drop_after", R"({"faults": {"drop_after": 100000}})"},
                      Fault{"short", R"({"faults": {"short": 1000}})"},
                      Fault{"stall", R"({"faults": {"stall": {"after": 50000}}})"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(NetDownload, AThrottledSeedShowsItsRateInTheTaskInfo) {
    // At this rate the 3200049 bytes take about 4 seconds, leaving time for several readings of
    // the rate.
    constexpr unsigned kRate = 800000;  // bytes per second over all connections
    seed::SeedServer* slow = StartSeed(kRate);
    ASSERT_TRUE(slow);
    StartEngine(SeedsSection(slow->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);

    unsigned runningRates = 0;
    unsigned overstated = 0;
    TaskWatchReport report = WatchTask(engine(), hash_, kWatchMs, [&](const TaskInfo& info) {
        // Counts readings taken in mid-download, after more than one piece has arrived, when a
        // rate above zero is meaningful.
        if (info.progressPermille < 1000 && info.downloadedSize > kPiece && info.downloadRate > 0)
            ++runningRates;
        // Twice the limit, 1600000, leaves room for bursts in a short measuring interval.
        if (info.downloadRate > 2 * kRate) ++overstated;
    });
    ASSERT_TRUE(report.completed);
    EXPECT_GT(runningRates, 0u);
    EXPECT_EQ(overstated, 0u) << "the engine reported more than the seed sends";
    // The highest rate seen must exceed 266666 bytes a second, a loose lower bound that a slow
    // machine can still meet.
    EXPECT_GT(report.maxRate, kRate / 3);
    EXPECT_EQ(ReadFileBytes(FinalPath()), content_);
}

TEST_F(NetDownload, DeleteTaskRemovesTheFileWhileRunningAndWhenDone) {
    // At 400000 bytes a second the file takes about 8 seconds, so the task is still running when
    // it is deleted.
    seed::SeedServer* seed = StartSeed(400000);
    ASSERT_TRUE(seed);
    StartEngine(SeedsSection(seed->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);
    // Waits for the first bytes, since the checks below need a partial file that exists.
    ASSERT_TRUE(WaitFor(
        [&] {
            TaskInfo info{};
            return engine()->GetTaskInfo(hash_.c_str(), &info) == 0 && info.downloadedSize > 0;
        },
        60000));
    ASSERT_TRUE(FileExists(PartialPath()));
    EXPECT_EQ(engine()->DeleteTask(hash_.c_str()), 0);
    EXPECT_FALSE(FileExists(PartialPath()));
    EXPECT_FALSE(FileExists(FinalPath()));
    TaskInfo info{};
    // A deleted task is answered like an unknown one: both queries return codes below
    // kNetPieceMapStopBelow, and a second delete fails.
    EXPECT_LT(engine()->GetTaskInfo(hash_.c_str(), &info), kNetPieceMapStopBelow);
    int size = 64;
    unsigned char map[64];
    EXPECT_LT(engine()->GetPieceMap(hash_.c_str(), map, &size), kNetPieceMapStopBelow);
    EXPECT_TRUE(install_.TaskFile(hash_).empty());
    EXPECT_NE(engine()->DeleteTask(hash_.c_str()), 0);

    // Added again it is a new task, and once done its file goes the same way.
    ASSERT_TRUE(ControlSeed(seed->port(), R"({"total_rate": 0})"));
    // The rate was just set to 0, StartSeed's own default, so this second download is not held to
    // the slow rate. An answer of 0, not "known", proves the first task was forgotten.
    ASSERT_EQ(Add(link()), 0);
    ASSERT_TRUE(WatchTask(engine(), hash_, kWatchMs).completed);
    ASSERT_TRUE(FileExists(FinalPath()));
    EXPECT_EQ(engine()->DeleteTask(hash_.c_str()), 0);
    EXPECT_FALSE(FileExists(FinalPath()));
}

TEST_F(NetDownload, ClearingTheEngineEndsItsDownloadsAndLeavesThePartialFile) {
    seed::SeedServer* seed = StartSeed(300000);
    ASSERT_TRUE(seed);
    StartEngine(SeedsSection(seed->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);
    // With two requests logged the engine is surely in the middle of downloading when it is
    // unloaded.
    ASSERT_TRUE(WaitFor([&] { return Requests(*seed).size() >= 2; }, 60000));
    // TearDown unloads once more, so Unload has to cope with a second call.
    install_.Unload();  // _ClearVexoNet joins everything it started
    EXPECT_TRUE(FileExists(PartialPath()));
    EXPECT_FALSE(FileExists(FinalPath()));
    // The requests it had under way were given up, and nothing asks again.
    ASSERT_TRUE(WaitSeedIdle(*seed, 30000));
    // Counted after the seed is idle; a request still under way could otherwise blur the
    // comparison. The half second that follows gives a leftover thread the chance to ask again.
    size_t asked = Requests(*seed).size();
    ::Sleep(500);
    EXPECT_EQ(Requests(*seed).size(), asked);
}

TEST_F(NetDownload, APausedTaskAsksForNothingUntilReleased) {
    // The whole file needs more than 5 seconds at this rate, so the pause falls inside the
    // download.
    seed::SeedServer* seed = StartSeed(600000);
    ASSERT_TRUE(seed);
    StartEngine(SeedsSection(seed->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);
    ASSERT_TRUE(WaitFor([&] { return !Requests(*seed).empty(); }, 60000));
    ASSERT_EQ(engine()->SetTaskPaused(hash_.c_str(), 1), 0);
    // Requests already sent when the pause is set may still run to their end; the count is taken
    // after them.
    ASSERT_TRUE(WaitSeedIdle(*seed, 30000));
    size_t asked = Requests(*seed).size();
    ::Sleep(1000);
    EXPECT_EQ(Requests(*seed).size(), asked);
    TaskInfo info{};
    ASSERT_EQ(engine()->GetTaskInfo(hash_.c_str(), &info), 0);
    // Shows that the task was really held midway. Had it finished before the pause, the unchanged
    // request count would prove nothing.
    EXPECT_LT(info.progressPermille, 1000u);

    ASSERT_TRUE(ControlSeed(seed->port(), R"({"total_rate": 0})"));
    ASSERT_EQ(engine()->SetTaskPaused(hash_.c_str(), 0), 0);
    ASSERT_TRUE(WatchTask(engine(), hash_, kWatchMs).completed);
    EXPECT_EQ(ReadFileBytes(FinalPath()), content_);
}

TEST_F(NetDownload, StopTaskHoldsTheTaskAndAddingItAgainResumes) {
    seed::SeedServer* seed = StartSeed(600000);
    ASSERT_TRUE(seed);
    StartEngine(SeedsSection(seed->BaseUrl()));
    ASSERT_EQ(Add(link()), 0);
    // A second add does not start another download: a running task answers kNetTaskRunning, while
    // a stopped one below answers kNetTaskKnown and goes on.
    EXPECT_EQ(Add(link()), kNetTaskRunning);
    ASSERT_EQ(engine()->StopTask(hash_.c_str(), 0), 0);
    ASSERT_TRUE(WaitSeedIdle(*seed, 30000));
    size_t asked = Requests(*seed).size();
    ::Sleep(600);
    EXPECT_EQ(Requests(*seed).size(), asked);
    ASSERT_TRUE(ControlSeed(seed->port(), R"({"total_rate": 0})"));
    // This answer is the same as for a finished task, so the return value does not tell that
    // downloading resumed; the watch that follows does.
    EXPECT_EQ(Add(link()), kNetTaskKnown);
    ASSERT_TRUE(WatchTask(engine(), hash_, kWatchMs).completed);
    EXPECT_EQ(ReadFileBytes(FinalPath()), content_);
}

TEST_F(NetDownload, PiecesComeInFileOrderAndThePlayedTaskGoesFirst) {
    // One request at a time makes the order of the seed's log the engine's.
    std::string other = MakeContent(5 * kPiece, 11);
    std::wstring otherPath = WriteContentFile(media_.path(), L"other.bin", other);
    seed::SeedServer* seed = StartSeed(1500000, 0, {otherPath});
    ASSERT_TRUE(seed);
    // Because this ini has its own [net] section, StartEngine does not append its default one with
    // the 1500 ms timeout.
    StartEngine(SeedsSection(seed->BaseUrl()) + "[net]\r\nconnections=1\r\n");
    ASSERT_EQ(Add(link()), 0);
    // Three of 13 pieces have been asked for, so the first task still has most of its file left
    // when the other one is added.
    ASSERT_TRUE(WaitFor([&] { return Requests(*seed).size() >= 3; }, 60000));
    std::string otherHash = SeedHashOf("other.bin", other.size());
    ASSERT_EQ(Add(ProductLink(other.size(), otherHash, "other.bin")), 0);
    // The switch is made while the seed is still slow; the rate is raised afterwards so that the
    // first task cannot finish before the order changes.
    ASSERT_EQ(engine()->SetPlayingTask(otherHash.c_str(), 0), 0);
    ASSERT_TRUE(ControlSeed(seed->port(), R"({"total_rate": 0})"));
    ASSERT_TRUE(WatchTask(engine(), hash_, kWatchMs).completed);
    ASSERT_TRUE(WatchTask(engine(), otherHash, kWatchMs).completed);
    EXPECT_EQ(ReadFileBytes(install_.Downloads() + L"\\other.bin"), other);

    std::vector<SeedRequest> log;
    ASSERT_TRUE(ReadSeedLog(seed->port(), &log));
    // Each task's pieces were asked for from the lowest up; once the other
    // task was the one played, all of it came before the rest of the first
    // (but for the one request already under way).
    long long lastFirst = -1, lastOther = -1;
    size_t firstAfterSwitch = 0, seenOther = 0;
    for (const SeedRequest& r : log) {
        if (r.status != 206) continue;
        if (r.hash == hash_) {
            EXPECT_GT(r.first, lastFirst);
            lastFirst = r.first;
            // Counts requests for the first task between the first and the fifth of the other one.
            // One logged before the other task's first request is allowed, as it was already under
            // way.
            if (seenOther > 0 && seenOther < 5) ++firstAfterSwitch;
        } else if (r.hash == otherHash) {
            EXPECT_GT(r.first, lastOther);
            lastOther = r.first;
            ++seenOther;
        }
    }
    // The other file is exactly 5 pieces long, so five requests also mean that none was repeated.
    EXPECT_EQ(seenOther, 5u);
    EXPECT_EQ(firstAfterSwitch, 0u);
}

TEST_F(NetDownload, HttpAndVxhtpLinksFetchTheAddressByRanges) {
    seed::SeedServer* seed = StartSeed();
    ASSERT_TRUE(seed);
    StartEngine("");  // no seeds: plain addresses need none
    // The address ends in the content hash, which is therefore the file name the engine is
    // expected to choose.
    std::string address = ToBytes(seed->BaseUrl(), CP_UTF8) + "/hash/" + hash_;
    std::string hash;
    ASSERT_EQ(Add(address, &hash), 0);
    // A plain address has no hash of its own, so the task is identified by the SHA-1 of the
    // address text, not of the content.
    EXPECT_EQ(hash, net::Sha1Hex(address.data(), address.size()));
    ASSERT_TRUE(WatchTask(engine(), hash, kWatchMs).completed);
    // Named after the last part of the address.
    EXPECT_EQ(
        ReadFileBytes(install_.Downloads() + L"\\" + std::wstring(hash_.begin(), hash_.end())),
        content_);

    // The vxhtp:// form of the same address is the same task; with a name of
    // its own in a fresh engine.
    EXPECT_EQ(Add("vxhtp://" + address.substr(7) + "\\named.bin|"), kNetTaskKnown);
    // While the task is known, adding it again does not give it the new name. It is deleted first
    // so that the next add creates it afresh under "named.bin".
    ASSERT_EQ(engine()->DeleteTask(hash.c_str()), 0);
    ASSERT_EQ(Add("vxhtp://" + address.substr(7) + "\\named.bin|", &hash), 0);
    ASSERT_TRUE(WatchTask(engine(), hash, kWatchMs).completed);
    EXPECT_EQ(ReadFileBytes(install_.Downloads() + L"\\named.bin"), content_);
}

TEST_F(NetDownload, AddTaskRefusesWhatItCannotServe) {
    StartEngine("");
    // In order: nothing at all, no fields, a hash two characters short, a size that is no number,
    // an empty name, an unsupported scheme, a local path and an address without a host.
    const std::string bad[] = {
        "",
        "vexo://",
        "vexo://" + std::to_string(kFileSize) + "|" + hash_.substr(2) + "|clip.bin|",
        "vexo://size|" + hash_ + "|clip.bin|",
        "vexo://10|" + hash_ + "||",
        "ftp://127.0.0.1/clip.bin",
        "c:\\movies\\clip.bin",
        "http://",
    };
    // No seed is configured either, yet the malformed product links answer "refused" and not
    // "unavailable": the form of a link takes precedence.
    for (const std::string& link : bad) EXPECT_EQ(Add(link), kNetAddRefused) << link;
    char buffer[kTaskHashLength];
    EXPECT_EQ(engine()->AddTask(nullptr, buffer, "", 1), kNetAddRefused);
    // A well-formed product link without any seed configured, and an address
    // off this machine, cannot be served now.
    EXPECT_EQ(Add(link()), kNetAddUnavailable);
    EXPECT_EQ(Add("http://192.0.2.1/clip.bin"), kNetAddUnavailable);
}

TEST_F(NetDownload, QueriesAnswerAsThePlayerExpects) {
    // The seed address is one nothing answers on, so the task stays running without receiving
    // data. The ad, flag and cloud settings are the ones asked for further down.
    StartEngine(
        "[seeds]\r\nseed1=http://127.0.0.1:1\r\n"  // nobody listens there
        "[ads]\r\nbuffer=http://127.0.0.1/pi4.html\r\npause=http://127.0.0.1/pi.html\r\n"
        "[engine]\r\nannounce_opening=1\r\ncloud=1\r\n");
    std::string hash;
    ASSERT_EQ(Add(link(), &hash), 0);
    EXPECT_EQ(Add(link()), kNetTaskRunning);

    // The piece map: the room it needs, then the map (nothing yet).
    int size = 4;
    std::vector<unsigned char> map(4);
    ASSERT_EQ(engine()->GetPieceMap(hash.c_str(), map.data(), &size), kNetBufferTooSmall);
    // The call that failed for lack of room wrote the needed size into `size`, so a caller can
    // allocate that much and ask again.
    EXPECT_EQ(size, static_cast<int>(PieceMapBufferSize(13)));
    // The buffer is filled with 0xAA so that the zeros in bytes 8 and 9, the piece bits after the
    // header, must have been written by the engine.
    map.assign(static_cast<size_t>(size), 0xAA);
    ASSERT_EQ(engine()->GetPieceMap(hash.c_str(), map.data(), &size), 0);
    EXPECT_EQ(map[8], 0);
    EXPECT_EQ(map[9], 0);
    EXPECT_LT(engine()->GetPieceMap(std::string(40, 'f').c_str(), map.data(), &size),
              kNetPieceMapStopBelow);
    EXPECT_NE(engine()->GetPieceMap(hash.c_str(), map.data(), nullptr), 0);

    // An address whose size is not known yet has no map.
    std::string unknownSize;
    // The size of a plain address has to come from its server. This one does not answer, so the
    // task exists with a total size of 0.
    ASSERT_EQ(Add("http://127.0.0.1:1/later.bin", &unknownSize), 0);
    size = 64;
    map.resize(64);
    EXPECT_EQ(engine()->GetPieceMap(unknownSize.c_str(), map.data(), &size), kNetNotReady);
    TaskInfo info{};
    ASSERT_EQ(engine()->GetTaskInfo(unknownSize.c_str(), &info), 0);
    EXPECT_EQ(info.totalSize, 0u);

    // Ad addresses: the room, then the text; none for the text ad; ask again
    // later while the task's details are not known.
    int chars = 5;
    wchar_t text[64] = {};
    ASSERT_EQ(engine()->BufferAdQuery(kAdQueryBufferAd, hash.c_str(), &chars, text),
              kNetBufferTooSmall);
    EXPECT_EQ(chars, 25);
    // The size reported was 25, the characters of the address without its terminator, so the
    // buffer length passed in has to be one more.
    chars = 26;
    ASSERT_EQ(engine()->BufferAdQuery(kAdQueryBufferAd, hash.c_str(), &chars, text), 0);
    EXPECT_STREQ(text, L"http://127.0.0.1/pi4.html");
    chars = 64;
    ASSERT_EQ(engine()->BufferAdQuery(kAdQueryPauseAd, hash.c_str(), &chars, text), 0);
    EXPECT_STREQ(text, L"http://127.0.0.1/pi.html");
    chars = 64;
    int textAd = engine()->BufferAdQuery(kAdQueryTextAd, hash.c_str(), &chars, text);
    // Having no text ad must be an error that does not make the caller enlarge its buffer or ask
    // again later, so those three codes are ruled out by name.
    EXPECT_TRUE(textAd != 0 && textAd != kNetBufferTooSmall && textAd != kNetBusy &&
                textAd != kNetNotKnownYet);
    chars = 64;
    EXPECT_EQ(engine()->BufferAdQuery(kAdQueryBufferAd, unknownSize.c_str(), &chars, text),
              kNetNotKnownYet);

    EngineFlags flags{};
    ASSERT_EQ(engine()->GetEngineFlags(&flags), 0);
    // Masked, so other flags the engine may set do not matter here.
    EXPECT_EQ(flags.flags & kEngineFlagAnnounceOpening, kEngineFlagAnnounceOpening);
    CloudStatus cloud{};
    EXPECT_EQ(engine()->QueryCloudStatus(&cloud), 0);

    // Commands on a known task succeed, on an unknown one they do not.
    const std::string nobody(40, 'e');
    EXPECT_EQ(engine()->TaskOpening(hash.c_str()), 0);
    EXPECT_EQ(engine()->SetPlayingTask(hash.c_str(), 0), 0);
    EXPECT_EQ(engine()->ReportPlayRate(hash.c_str(), 120), 0);
    EXPECT_NE(engine()->TaskOpening(nobody.c_str()), 0);
    EXPECT_NE(engine()->SetPlayingTask(nobody.c_str(), 0), 0);
    EXPECT_NE(engine()->StopTask(nobody.c_str(), 0), 0);
    EXPECT_NE(engine()->SetTaskPaused(nobody.c_str(), 1), 0);
    // Placeholder slots answer "unsupported".
    EXPECT_EQ(engine()->Reserved0(), kEngineUnsupported);
    EXPECT_EQ(engine()->Reserved42(), kEngineUnsupported);
}

TEST_F(NetDownload, DefaultsWithoutEngineOptions) {
    StartEngine("");
    EngineFlags flags{};
    // Preset to all ones, so the 0 below shows that the engine wrote the field.
    flags.flags = 0xFF;
    ASSERT_EQ(engine()->GetEngineFlags(&flags), 0);
    EXPECT_EQ(flags.flags, 0);
    CloudStatus cloud{};
    // Cloud status is an error unless the ini has cloud=1, as in the test above.
    EXPECT_NE(engine()->QueryCloudStatus(&cloud), 0);
    int chars = 64;
    wchar_t text[64];
    // This hash was not added as a task, and the ini has no ad address; the answer must still be
    // none of the codes that invite another try.
    int ad = engine()->BufferAdQuery(kAdQueryBufferAd, hash_.c_str(), &chars, text);
    EXPECT_TRUE(ad != 0 && ad != kNetBufferTooSmall && ad != kNetBusy && ad != kNetNotKnownYet)
        << ad;
}

TEST_F(NetDownload, ALiveChannelExistsReportsItsRateAndNeverCompletes) {
    StartEngine("[live]\r\nrate=50000\r\n");
    char id[kTaskHashLength];
    // The rest of the buffer is zero, so "abc" reads as a three-character hash. The engine
    // replaces it with the SHA-1 of the channel name.
    std::fill(id, id + kTaskHashLength, '\0');
    std::memcpy(id, "abc", 3);  // shorter than a task hash: the engine names the task
    ASSERT_EQ(engine()->AddLiveTask("cctv-5", id, 1), 0);
    std::string hash(id, kTaskHashLength);
    EXPECT_EQ(hash, net::Sha1Hex("cctv-5", 6));
    // `id` now holds the full hash written by the first call, so this names the same task.
    EXPECT_EQ(engine()->AddLiveTask("cctv-5", id, 1), kNetTaskRunning);

    char given[kTaskHashLength];
    // A complete 40-character hash is kept as given. The copy fills the array and leaves no
    // terminator, hence the explicit length when it is compared.
    std::memcpy(given, "0123456789abcdef0123456789abcdef01234567", kTaskHashLength);
    ASSERT_EQ(engine()->AddLiveTask("other", given, 1), 0);
    EXPECT_EQ(std::string(given, kTaskHashLength), "0123456789abcdef0123456789abcdef01234567");
    EXPECT_EQ(engine()->AddLiveTask("", id, 1), kNetAddRefused);
    EXPECT_EQ(engine()->AddLiveTask(nullptr, id, 1), kNetAddRefused);

    TaskInfo info{};
    ASSERT_EQ(engine()->GetTaskInfo(hash.c_str(), &info), 0);
    // Equals the rate in the [live] section. A live task has no total size, so progress stays
    // below 1000 and the piece map answers "not ready", as for an address of unknown size.
    EXPECT_EQ(info.downloadRate, 50000u);
    EXPECT_EQ(info.totalSize, 0u);
    EXPECT_LT(info.progressPermille, 1000u);
    int size = 64;
    unsigned char map[64];
    EXPECT_EQ(engine()->GetPieceMap(hash.c_str(), map, &size), kNetNotReady);
    EXPECT_EQ(engine()->DeleteTask(hash.c_str()), 0);
    EXPECT_NE(engine()->GetTaskInfo(hash.c_str(), &info), 0);
}

}  // namespace
}  // namespace vexo::test
