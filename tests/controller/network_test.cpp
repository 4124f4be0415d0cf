// A product link played from a seed server on this machine: the task the
// network engine is given, the states the page sees, and a stall reported
// as buffering with its cause in the statistics.
#include "controller/links/external_link.h"
#include "controller/links/external_link_settings.h"
#include "platform/text.h"
#include "services/xml/xml_doc.h"
#include "services/xml/xml_node_list.h"
#include "skin/sliders/skin_play_slider.h"
#include "standins/net/sha1.h"
#include "tests/controller/player_fixture.h"
#include "tests/controller_links/reply_server.h"
#include "tests/desktop_player/standin_process.h"
#include "tests/net/seed_control.h"
#include "tests/support/temp_dir.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>

namespace vexo::test {
namespace {

constexpr wchar_t kPage[] = L"http://127.0.0.1/pages/play.html";
// One request at a time to a seed, so a throttled seed really is slow.
constexpr char kOnePieceAtATime[] = "[net]\r\nper_seed=1\r\n";

// Eight seconds leave the throttled tests time to seek or stall while part of the clip is still to
// arrive.
avigen::ClipOptions LongerClip() {
    avigen::ClipOptions options = ShortClipOptions();
    options.seconds = 8.0;
    return options;
}

// The folder of this test program, where the build put the stand-ins.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    // The cut drops the last backslash too, so a caller adds its own before a file name.
    return folder.substr(0, folder.rfind(L'\\'));
}

// The "task" elements of a task list file.
CXmlNodeList ListedTasks(const std::wstring& path) {
    CXmlDoc doc;
    CXmlNode root;
    CXmlNodeList tasks;
    // Each step runs only if the one before it worked; after a failure tasks is returned as it was
    // constructed.
    if (doc.Create() && doc.Load(path) && doc.GetDocumentElement(root)) root.SelectNodes(L"tasks/task", tasks);
    return tasks;
}

// Adds a seed server to the player fixture. A test starts the seed first, because its address goes
// into install_ before LayOut() is called, then creates the player and waits for states. What the
// network engine, the desktop player and the statistics were told is read back from their logs
// afterwards.
class PlayerNetwork : public PlayerTest {
protected:
    // The clip's bytes per second of playing.
    unsigned ContentRate(const ClipFile& clip) const {
        // The duration is in units of 100 ns, ten million to the second: 4,000,000 bytes over
        // 80,000,000 units (8 s) give 500,000 bytes per second. Multiplying before dividing keeps
        // the fraction of a second, and the ull constant makes the product 64 bits wide.
        return static_cast<unsigned>(clip.info().fileBytes * 10000000ull /
                                     static_cast<unsigned long long>(clip.info().duration100ns));
    }
    bool StartSeed(const ClipFile& clip, unsigned rate) {
        std::wstring error;
        // A seed that does not start is reported here with its reason; the false then ends the
        // test through the caller's ASSERT_TRUE.
        if (!seed_.Start(clip, SeedTuning{rate, {}}, &error)) {
            ADD_FAILURE() << "seed: " << ToBytes(error);
            return false;
        }
        install_.WithSeeds({seed_.BaseUrl()}).WithIniSections(kOnePieceAtATime);
        return LayOut();
    }
    int Create(const ClipFile& clip) {
        player_.Init();
        player_.ctrl().SetPageUrl(kPage);
        // The two added fields give the controller something to cut off: the tests compare the
        // logged link with ProductLink() alone.
        return player_.Create(clip.ProductLink() + L"extra|fields|");
    }
    // Lines of the network engine's log for one call.
    std::vector<JsonValue> Calls(const std::string& call) const {
        // The log is asked for anew at each call, so this can be polled while messages are pumped.
        // The lines keep the order of the log, which lets a test take added[1] as the second task.
        std::vector<JsonValue> out;
        for (const JsonValue& line : data_.NetLog().lines)
            if (line["call"].str() == call) out.push_back(line);
        return out;
    }

    ClipSeed seed_;
};

TEST_F(PlayerNetwork, AProductLinkBecomesATaskThatOpensBuffersAndPlays) {
    ASSERT_TRUE(StartSeed(clip_, 0));
    ASSERT_EQ(Create(clip_), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();

    // The page saw the opening, then buffering, then playing, in that order.
    const std::vector<LPARAM>& s = player_.States();
    // Each search starts where the one before it ended, so finding all three proves their order.
    // If one is missing, the later searches start at the end and fail as well.
    const auto opening = std::find(s.begin(), s.end(), kPlayStateOpening);
    const auto buffering = std::find(opening, s.end(), kPlayStateBuffering);
    const auto playing = std::find(buffering, s.end(), kPlayStatePlaying);
    EXPECT_NE(opening, s.end());
    EXPECT_NE(buffering, s.end());
    EXPECT_NE(playing, s.end());

    const std::vector<JsonValue> added = Calls("AddTask");
    ASSERT_EQ(added.size(), 1u);
    // The link cut to size, hash and name, keeping its letter case.
    EXPECT_EQ(added[0]["link"].str(), ToBytes(clip_.ProductLink()));
    EXPECT_EQ(added[0]["page"].str(), ToBytes(kPage));
    EXPECT_EQ(added[0]["flag"].integer(), 1);
    EXPECT_EQ(added[0]["hash"].str(), clip_.TaskHash());
    const std::vector<JsonValue> opened = Calls("TaskOpening");
    ASSERT_FALSE(opened.empty()) << "state 10 announces the task";
    EXPECT_FALSE(seed_.Requests(clip_.TaskHash()).empty()) << "the pieces came from the seed";

    // The engine's DeleteTask line is looked for only after the player is gone, since its going is
    // what should cause it.
    player_.Destroy();
    const std::vector<JsonValue> deleted = Calls("DeleteTask");
    ASSERT_EQ(deleted.size(), 1u) << "the page going ends the task";
}

TEST_F(PlayerNetwork, TheTaskIsListedOnceAndItsDownloadMapReachesTheSeekBar) {
    const std::wstring list = data_.File(L"Playlist\\Vexohash.xml");
    // The list starts well formed but without tasks, so the single task found later was added
    // during this test.
    ASSERT_TRUE(WriteFileBytes(list, "<?xml version=\"1.0\"?><Vexohash><tasks/></Vexohash>"));
    ASSERT_TRUE(StartSeed(clip_, 0));
    ASSERT_EQ(Create(clip_), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    // The cast gives null both for a missing control and for one of another type, so the one check
    // below covers both.
    CSkinPlaySlider* bar = dynamic_cast<CSkinPlaySlider*>(player_.ctrl().FindDescendant(L"mediaPos"));
    ASSERT_NE(bar, nullptr);
    // The monitor looks every two seconds; the whole clip arrives quickly.
    EXPECT_TRUE(host_.PumpUntil([&] { return bar->Map().PieceCount() > 0; }, Player::kWaitMs))
        << "no download map reached the seek bar";

    CXmlNodeList tasks = ListedTasks(list);
    ASSERT_EQ(tasks.GetLength(), 1);
    CXmlNode task;
    ASSERT_TRUE(tasks.GetItem(0, task));
    EXPECT_EQ(ToBytes(task.GetAttribute(L"hash")), clip_.TaskHash());
    EXPECT_EQ(task.GetAttribute(L"ref"), kPage);
    EXPECT_EQ(task.GetAttribute(L"name"), L"clip.avi");

    // Opened again, the task is not listed a second time.
    player_.ctrl().Stop();
    ASSERT_TRUE(player_.WaitState(kPlayStateStopped));
    player_.ctrl().Play();
    // The 2 asks for the second playing state; the one from the first open is already on record.
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2)) << Story();
    EXPECT_EQ(ListedTasks(list).GetLength(), 1);
}

TEST_F(PlayerNetwork, ARunningDesktopPlayerIsToldOfTheTaskInsteadOfTheList) {
    const std::wstring list = data_.File(L"Playlist\\Vexohash.xml");
    const std::string emptyList = "<?xml version=\"1.0\"?><Vexohash><tasks/></Vexohash>";
    ASSERT_TRUE(WriteFileBytes(list, emptyList));
    StandinProcess desktop;
    ASSERT_TRUE(desktop.Start(ProgramFolder() + L"\\VexoPlayer.exe", L"-insert", SW_HIDE));
    // The window has to be there before the player opens its task, because a running desktop
    // player is the condition under test.
    HWND window = desktop.WaitForWindow(L"VEXOPLAYERWND", Player::kWaitMs);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(StartSeed(clip_, 0));
    ASSERT_EQ(Create(clip_), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    // The player goes while the desktop window still exists, so that its parting notice has a
    // receiver. The desktop process is closed next, and its log is read after that.
    player_.Destroy();
    desktop.Close(window, Player::kWaitMs, nullptr);

    std::vector<JsonValue> records;
    for (const JsonValue& line : data_.DesktopLog().lines)
        if (line["command"].str() == "0x10") records.push_back(line);
    ASSERT_EQ(records.size(), 2u) << "the new task, then the play start";
    const JsonValue& added = records[0]["fields"];
    EXPECT_EQ(added["page"].str(), ToBytes(kPage));
    EXPECT_EQ(added["link"].str(), ToBytes(clip_.ProductLink()));
    EXPECT_EQ(added["hash"].str(), clip_.TaskHash());
    const JsonValue& started = records[1]["fields"];
    EXPECT_EQ(started["page"].str(), "");
    EXPECT_EQ(started["link"].str(), clip_.TaskHash()) << "a network task is named by its hash";
    EXPECT_EQ(started["width"].integer(), 320);
    // Both sides are in units of 100 ns, so the duration must arrive exactly, with no rounding to
    // seconds.
    EXPECT_EQ(started["duration"].integer(), clip_.info().duration100ns);
    EXPECT_EQ(ListedTasks(list).GetLength(), 0) << "the desktop player keeps its own list";

    // And the notices: the task opened, the picture played, the player went.
    std::vector<std::string> notices;
    for (const JsonValue& line : data_.DesktopLog().lines)
        if (line["event"].str() == "notice") notices.push_back(line["name"].str());
    // The whole list is compared, so a notice that is repeated, additional or out of order fails
    // the test as much as a missing one.
    const std::vector<std::string> expected = {"task_opened", "playback_started", "plugin_destroyed"};
    EXPECT_EQ(notices, expected);
}

// The link service's answer to an external link: what to play and the page.
std::string ServiceAnswer(const std::wstring& play) {
    std::string xml = "<answer>";
    // An empty link leaves this element out, and the answer then names only a web page. That is
    // how the service says that it does not know the link.
    if (!play.empty()) xml += "<vexoplay url=\"" + ToBytes(play) + "\"/>";
    xml += "<webplay url=\"http://127.0.0.1/episode.html\"/></answer>";
    // The key is taken from the default settings rather than written out here, so the answer
    // follows a change of that default.
    return XorWithKey(xml, DefaultExternalLinkSettings().key);
}

TEST_F(PlayerNetwork, AnExternalLinkPlaysWhatTheLinkServiceNames) {
    ReplyServer service(200, ServiceAnswer(clip_.ProductLink()));
    ASSERT_TRUE(service.running());
    // The service is already running at this point, as its host has to be known and stored before
    // the player starts.
    ASSERT_TRUE(registry_.SetString(L"Software\\VexoPlayer\\Option", kLinkServerValue, service.Host()));
    ASSERT_TRUE(StartSeed(clip_, 0));
    player_.Init();
    player_.ctrl().SetPageUrl(kPage);
    ASSERT_EQ(player_.Create(L"bdhd://123|ABCDEF|episode.rmvb|"), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();

    const std::vector<std::string> targets = service.Targets();
    ASSERT_EQ(targets.size(), 1u);
    // With a start position of 0, rfind tries only the beginning of the string, so a result of 0
    // means that the target starts with this path.
    EXPECT_EQ(targets[0].rfind("/hc_get.ashx?k=", 0), 0u) << targets[0];
    EXPECT_NE(targets[0].find("&t=a&bdplay="), std::string::npos) << targets[0];
    const std::vector<JsonValue> added = Calls("AddTask");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["link"].str(), ToBytes(clip_.ProductLink()));
    EXPECT_EQ(added[0]["page"].str(), "http://127.0.0.1/episode.html") << "the service names the page";
    std::wstring url;
    player_.ctrl().get_URL(&url);
    // The controller now reports the link it was given by the service, not the bdhd one it was
    // created with.
    EXPECT_EQ(url, clip_.ProductLink());
}

TEST_F(PlayerNetwork, AnExternalLinkTheServiceDoesNotKnowPlaysNothing) {
    ReplyServer service(200, ServiceAnswer(L""));
    ASSERT_TRUE(service.running());
    ASSERT_TRUE(registry_.SetString(L"Software\\VexoPlayer\\Option", kLinkServerValue, service.Host()));
    ASSERT_TRUE(StartSeed(clip_, 0));
    // Seven characters replace the first seven, so everything behind them stays as ProductLink()
    // wrote it.
    ASSERT_EQ(player_.Create(clip_.ProductLink().replace(0, 7, L"bdhd://")), 1);
    ASSERT_TRUE(host_.PumpUntil([&] { return !service.Targets().empty(); }, Player::kWaitMs));
    // The condition is never true, so this is a plain wait of 1.5 seconds with messages still
    // handled. That nothing plays can be judged only after the player has had time to act on the
    // answer.
    host_.PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(player_.Count(kPlayStatePlaying), 0);
    EXPECT_EQ(player_.Count(kPlayStateOpening), 0);
}

TEST_F(PlayerNetwork, AnHttpLinkIsATaskTooAndKeepsItsLetters) {
    ASSERT_TRUE(StartSeed(clip_, 0));
    // The server's path is case-sensitive: the link must reach it as written.
    const std::wstring link = seed_.BaseUrl() + L"/hash/" + ToWide(clip_.TaskHash()) + L"?Name=Clip.AVI";
    ASSERT_EQ(player_.Create(link), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    const std::vector<JsonValue> added = Calls("AddTask");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["link"].str(), ToBytes(link));
}

TEST_F(PlayerNetwork, BufferingRightAfterASeekIsTheSeeks) {
    ClipFile clip(LongerClip(), L"longer.avi");
    ASSERT_TRUE(clip.ok());
    ASSERT_TRUE(OptInToStatistics());
    // At the clip's own rate about one second of film arrives per second. A seek to second 4 of 8
    // just after playing starts therefore lands where nothing has arrived yet.
    ASSERT_TRUE(StartSeed(clip, ContentRate(clip)));
    ASSERT_EQ(Create(clip), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    // Ahead of what has arrived, and well before the end: the engine buffers
    // there while the rest of the clip is still to come.
    player_.ctrl().put_Currentpos(4);
    // An index is kept rather than an iterator, because the vector may grow while messages are
    // pumped, which can invalidate iterators. Counting from here leaves out the playing state that
    // came before the seek.
    const size_t before = player_.States().size();
    ASSERT_TRUE(host_.PumpUntil(
        [&] {
            const auto& s = player_.States();
            return std::count(s.begin() + static_cast<long>(before), s.end(), kPlayStatePlaying) > 0;
        },
        Player::kWaitMs))
        << Story();
    bool seekCaused = false;
    // The second entry of an event 6 record holds the cause. The seek is 2; the stall test below
    // looks for 1, the first open, and 3, the stall.
    for (const JsonValue& line : data_.StatLog().lines)
        if (line["event"].integer() == 6 && line["entries"][1]["value"].integer() == 2) seekCaused = true;
    EXPECT_TRUE(seekCaused) << "no buffering record with the seek as its cause\n" << Story();
}

TEST_F(PlayerNetwork, TheNextEpisodeIsFetchedOnceThisOneIsComplete) {
    ClipFile next(ShortClipOptions(), L"next.avi");
    ASSERT_TRUE(next.ok());
    std::wstring error;
    // StartSeed() serves a single clip, so its steps are repeated here with both files on one
    // seed.
    ASSERT_TRUE(seed_.Start({&clip_, &next}, SeedTuning{}, &error)) << ToBytes(error);
    install_.WithSeeds({seed_.BaseUrl()}).WithIniSections(kOnePieceAtATime);
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(Create(clip_), 1);
    player_.ctrl().StartNextDown(next.ProductLink());
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    // Waiting for at least two lets a surplus call end the wait too; the exact count is checked
    // further down.
    ASSERT_TRUE(host_.PumpUntil([&] { return Calls("AddTask").size() >= 2; }, Player::kWaitMs))
        << "the next episode was never added\n" << Story();
    const std::vector<JsonValue> added = Calls("AddTask");
    EXPECT_EQ(added[1]["link"].str(), ToBytes(next.ProductLink()));
    EXPECT_EQ(added[1]["page"].str(), ToBytes(kPage)) << "without a next page the referrer is this page";
    // A fixed wait gives a repeated fetch time to show up before the calls are counted again.
    host_.PumpUntil([] { return false; }, 2500);
    EXPECT_EQ(Calls("AddTask").size(), 2u) << "fetched once per open";

    player_.Destroy();
    bool stopped = false;
    // Other tasks may be stopped as well, so one line with the hash of the next episode is enough.
    for (const JsonValue& line : Calls("StopTask")) stopped = stopped || line["hash"].str() == next.TaskHash();
    EXPECT_TRUE(stopped) << "the prefetched task is stopped when the player goes";
}

// A link whose file the browser already downloaded plays as the task the
// file belongs to.
TEST_F(PlayerNetwork, ALinkTheBrowserCacheHoldsPlaysAsItsFilesTask) {
    // The process id keeps the entry apart from one made by another run. The test sets up no
    // server for this address, so the link itself has nothing to deliver.
    const std::wstring url = FormatW(L"http://127.0.0.1:1/videos-%lu/clip.avi", ::GetCurrentProcessId());
    wchar_t cached[MAX_PATH] = {};
    // WinINet wants three steps in this order: creating the entry only yields a file name, the
    // content is then written to that file, and the commit puts it into the cache under the URL.
    ASSERT_TRUE(::CreateUrlCacheEntryW(url.c_str(), 0, L"avi", cached, 0));
    std::wstring name = cached;
    // The cache may change the name, for example to clip[1].avi, so it is taken from the path that
    // came back.
    name = name.substr(name.rfind(L'\\') + 1);
    // The seed knows the file by the name the cache gave it.
    ClipFile clip(ShortClipOptions(), name);
    ASSERT_TRUE(clip.ok());
    // Zero times tell the cache that the expiry and modification times are not known.
    FILETIME never{};
    ASSERT_TRUE(WriteFileBytes(cached, clip.bytes()));
    ASSERT_TRUE(::CommitUrlCacheEntryW(url.c_str(), cached, never, never, NORMAL_CACHE_ENTRY, nullptr, 0,
                                       nullptr, nullptr));
    ASSERT_TRUE(StartSeed(clip, 0));
    ASSERT_EQ(player_.Create(url), 1);
    // The result is kept and checked only after the cache entry is deleted. An ASSERT here would
    // leave the test at once and the entry would stay in the user's cache.
    const bool played = player_.WaitState(kPlayStatePlaying);
    ::DeleteUrlCacheEntryW(url.c_str());
    ASSERT_TRUE(played) << Story();
    const std::vector<JsonValue> added = Calls("AddTask");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["link"].str(), ToBytes(clip.ProductLink()));
    std::wstring now;
    player_.ctrl().get_URL(&now);
    EXPECT_EQ(now, clip.ProductLink());
}

// A torrent for the clip: one file, 262144-byte pieces with their real
// hashes, and the seed's address of the file as its web seed.
std::string TorrentOf(const ClipFile& clip, const std::wstring& webSeed) {
    // A bencoded string is its length in bytes, a colon and the bytes: clip.avi becomes
    // 8:clip.avi.
    auto text = [](const std::string& t) { return std::to_string(t.size()) + ":" + t; };
    constexpr size_t kPiece = 262144;
    std::string pieces;
    // The last piece may be shorter: 600,000 bytes give two pieces of 262144 and one of 75712,
    // which makes three digests or 60 bytes.
    for (size_t at = 0; at < clip.bytes().size(); at += kPiece) {
        net::Sha1Digest digest;
        net::Sha1Of(clip.bytes().data() + at, std::min(kPiece, clip.bytes().size() - at), &digest);
        // The digests are joined as raw bytes, not as hex text, so the string may hold zero bytes
        // and its length must come from size().
        pieces.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    // Bencoding wants dictionary keys in byte order: length, name, piece length, pieces. The
    // counts before the fixed keys are written by hand and must change with them, such as 12 for
    // "piece length".
    const std::string info = "d6:lengthi" + std::to_string(clip.bytes().size()) + "e4:name" +
                             text(ToBytes(clip.name())) + "12:piece lengthi" + std::to_string(kPiece) +
                             "e6:pieces" + text(pieces) + "e";
    return "d4:info" + info + "8:url-list" + text(ToBytes(webSeed)) + "e";
}

TEST_F(PlayerNetwork, ATorrentLinkPlaysItsFileAndLeavesNoTorrentBehind) {
    ASSERT_TRUE(StartSeed(clip_, 0));
    // The seed must be running first, because the torrent carries its address.
    ReplyServer torrents(200, TorrentOf(clip_, seed_.BaseUrl() + L"/hash/" + ToWide(clip_.TaskHash())));
    ASSERT_TRUE(torrents.running());
    const std::wstring link = torrents.Url(FormatW(L"/t%lu/Movie.Torrent", ::GetCurrentProcessId()));
    ASSERT_EQ(player_.Create(link), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    const std::vector<JsonValue> added = Calls("AddTorrentTask");
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(Calls("AddTask").size(), 0u) << "the torrent is the task";
    player_.Destroy();
    // The torrent was downloaded into the temporary folder under its own
    // name (perhaps with a number added); none of it may stay.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW found;
    // The star also finds a name with a number added, such as Movie(1).torrent. The handle is true
    // only if a file was found, and it closes itself.
    UniqueFind left(::FindFirstFileW((std::wstring(temp) + L"Movie*.torrent").c_str(), &found));
    EXPECT_FALSE(left) << "the downloaded torrent file stayed";
}

TEST_F(PlayerNetwork, AStallIsBufferingWithItsCauseInTheStatistics) {
    ClipFile clip(LongerClip(), L"longer.avi");
    ASSERT_TRUE(clip.ok());
    ASSERT_TRUE(OptInToStatistics());
    // At one and a half times the playing rate the clip can play without running dry, yet its 8
    // seconds need more than 5 to arrive. The stall below therefore starts while data is still
    // missing.
    ASSERT_TRUE(StartSeed(clip, ContentRate(clip) * 3 / 2));
    ASSERT_EQ(Create(clip), 1);
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying)) << Story();
    const size_t beforeStall = player_.States().size();

    ASSERT_TRUE(ControlSeed(seed_.port(), R"({"faults": {"stall": true}})"));
    ASSERT_TRUE(host_.PumpUntil(
        [&] {
            const auto& s = player_.States();
            return std::find(s.begin() + static_cast<long>(beforeStall), s.end(), kPlayStateBuffering) != s.end();
        },
        Player::kWaitMs))
        << "the stall never showed as buffering";
    // The fault stays on until it is switched off, and without this the seed would deliver nothing
    // for playing to resume with.
    ASSERT_TRUE(ControlSeed(seed_.port(), R"({"faults": {"stall": false}})"));
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2)) << "playing never resumed";

    std::vector<long long> causes;
    for (const JsonValue& line : data_.StatLog().lines) {
        if (line["event"].integer() != 6) continue;
        EXPECT_EQ(line["entries"][0]["text"].str(), clip.TaskHash());
        // All causes are collected and the two expected ones are looked for afterwards, so further
        // buffering on a slow machine does no harm.
        causes.push_back(line["entries"][1]["value"].integer());
        EXPECT_GT(line["entries"][2]["value"].integer(), 0) << "buffering lasted a while";
    }
    EXPECT_NE(std::find(causes.begin(), causes.end(), 1), causes.end()) << "the first open";
    EXPECT_NE(std::find(causes.begin(), causes.end(), 3), causes.end()) << "the stall";
}

}  // namespace
}  // namespace vexo::test
