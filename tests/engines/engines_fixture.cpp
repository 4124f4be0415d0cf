/*
 * Drives an end-to-end playback run: a clip is generated, seed servers offer it, the engines start
 * against an ini naming those servers, and the clip's task is added and opened. The steps must
 * come in that order, since the ini takes its addresses from seeds_ and the open link takes the
 * hash worked out in SetUp. The waiting helpers then watch the recorded events, the task's
 * progress and the seeds' request logs.
 */
#include "tests/engines/engines_fixture.h"

#include "platform/text.h"
#include "tests/engines/watchdog.h"
#include "tests/net/net_install.h"
#include "tools/seed/seed_task.h"

#include <algorithm>

namespace vexo::test {

namespace {
constexpr double kClipSeconds = 6.0;
}  // namespace

void EnginesTest::SetUp() {
    ::SetEnvironmentVariableW(L"VEXO_NET_LOG", data_.File(L"net_log.jsonl").c_str());
    ASSERT_TRUE(terminal_.Ensure(20000)) << "no terminal window";
    ASSERT_NE(window_.get(), nullptr);
    avigen::ClipOptions options = SmallClip(kClipSeconds, 320, 240);
    options.audioStreams = 1;
    ASSERT_TRUE(MakeClip(media_.File(L"clip.avi"), options, &clip_));
    hash_ = seed::SeedTaskHash(L"clip.avi", clip_.info.fileBytes);
    ASSERT_EQ(hash_.size(), static_cast<size_t>(kTaskHashLength));
}

void EnginesTest::TearDown() {
    {
        // The engines go first, while the seeds they download from, the window and the event sink
        // still exist.
        Watchdog watchdog("releasing the engines after the test", kReleaseDeadlineMs);
        engines_.Release();
    }
    seeds_.clear();
    ::SetEnvironmentVariableW(L"VEXO_NET_LOG", nullptr);
}

seed::SeedServer* EnginesTest::StartSeed(unsigned totalRate,
                                         const std::vector<std::wstring>& extraArgs) {
    auto server = std::make_unique<seed::SeedServer>();
    seed::SeedOptions options;
    options.files.push_back(clip_.path);
    options.totalRate = totalRate;
    options.extraArgs = extraArgs;
    options.lifetimeSeconds = 600;
    std::wstring error;
    if (!server->Start(options, &error)) {
        ADD_FAILURE() << "seed server: " << ToBytes(error, CP_UTF8);
        return nullptr;
    }
    // The fixture owns the server. The vector holds pointers, so the one returned stays valid when
    // another seed is added, until TearDown clears the list.
    seeds_.push_back(std::move(server));
    return seeds_.back().get();
}

void EnginesTest::StartEngines(const std::string& moreIni) {
    ASSERT_FALSE(seeds_.empty());
    std::string ini = SeedsSection(seeds_[0]->BaseUrl(), seeds_.size() > 1 ? seeds_[1]->BaseUrl() : L"");
    // moreIni lands right after the path line, so it has to open with its own section header or
    // its keys would fall under [downloads].
    ini += "[downloads]\r\npath=" + ToBytes(data_.File(L"Downloads"), CP_UTF8) + "\r\n" + moreIni;
    ASSERT_TRUE(engines_.WriteIni(ini));
    std::string failed;
    ASSERT_TRUE(engines_.Bootstrap(window_.get(), &events_, &failed)) << failed;
}

void EnginesTest::AddAndOpen() {
    std::string link = ToBytes(seed::SeedTaskLink(L"clip.avi", clip_.info.fileBytes));
    char hash[kTaskHashLength];
    // The buffer has no room for a terminator, so the hash is compared by length below. The filler
    // makes characters AddTask left unwritten show up as a mismatch.
    std::fill(hash, hash + kTaskHashLength, '#');
    ASSERT_EQ(engines_.net()->AddTask(link.c_str(), hash, "http://127.0.0.1/page.html", 1), kEngineOk)
        << link;
    ASSERT_EQ(std::string(hash, kTaskHashLength), hash_);
    std::wstring open = FormatW(L"hash://%hs|0|", hash_.c_str());
    ASSERT_EQ(engines_.media()->Open(open.c_str(), 0, 0), kEngineOk);
}

int EnginesTest::WaitEvent(const std::string& name, size_t from) {
    DWORD start = ::GetTickCount();
    while (!events_.WaitFor(name, from, 50)) {
        window_.Pump();
        // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to
        // zero.
        if (::GetTickCount() - start > kWaitMs) return -1;
    }
    return IndexOf(events_.Events(), name, from);
}

TaskInfo EnginesTest::Info() {
    TaskInfo info{};
    EXPECT_EQ(engines_.net()->GetTaskInfo(hash_.c_str(), &info), kEngineOk);
    return info;
}

unsigned EnginesTest::ContentRate() const {
    // Durations count 100 ns units, 10,000,000 to a second: 1,200,000 bytes over 60,000,000 units
    // give 200,000 bytes per second. Multiplying first, in 64 bits, keeps the division from losing
    // the fraction early.
    return static_cast<unsigned>(clip_.info.fileBytes * 10'000'000ull /
                                 static_cast<uint64_t>(clip_.info.duration100ns));
}

std::vector<SeedRequest> EnginesTest::Requests(const seed::SeedServer& seed) {
    std::vector<SeedRequest> all, mine;
    EXPECT_TRUE(ReadSeedLog(seed.port(), &all));
    for (const SeedRequest& r : all)
        if (r.hash == hash_) mine.push_back(r);
    return mine;
}

}  // namespace vexo::test
