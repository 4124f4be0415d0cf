// Many deterministic mutations of one small clip: byte flips, cuts, head and
// index fields overwritten. Each must either be refused by Open or play and
// stop cleanly; a watchdog turns a hang into a failure.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "platform/com.h"
#include "platform/thread.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <set>

namespace vexo::test {
namespace {

constexpr int kGroups = 6;
constexpr int kCasesPerGroup = 50;
constexpr DWORD kCaseLimitMs = 30000;

// Ends the process when one case runs longer than kCaseLimitMs.
class Watchdog {
public:
    Watchdog() {
        thread_.Start([this] {
            while (!stop_) {
                ::Sleep(200);
                DWORD started = started_;
                // Signed: the start tick may lie one tick ahead (its low bit is forced).
                if (started && static_cast<LONG>(::GetTickCount() - started) > static_cast<LONG>(kCaseLimitMs)) {
                    std::fprintf(stderr, "fuzz case %d hangs\n", current_.load());
                    std::fflush(stderr);
                    ::TerminateProcess(::GetCurrentProcess(), 4);
                }
            }
            return DWORD{0};
        });
    }
    ~Watchdog() {
        stop_ = true;
        thread_.Join();
    }
    void Begin(int id) {
        current_ = id;
        started_ = ::GetTickCount() | 1;
    }
    void End() { started_ = 0; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<DWORD> started_{0};
    std::atomic<int> current_{-1};
    Thread thread_;
};

std::string Mutate(const std::string& clean, int id, std::mt19937* rng) {
    std::string b = clean;
    auto pick = [&](size_t n) { return n ? static_cast<size_t>((*rng)() % n) : 0; };
    const size_t headEnd = std::min(b.size(), clean.find("movi") + 12);
    const size_t moviStart = headEnd;
    const size_t idx1 = clean.rfind("idx1");
    auto put32 = [&](size_t at) {
        uint32_t v = (*rng)();
        // Small and boundary values break sizes and counts more often than random ones.
        switch ((*rng)() % 4) {
            case 0: v = 0; break;
            case 1: v = 0xFFFFFFFFu; break;
            case 2: v %= 64; break;
            default: break;
        }
        for (int k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<char>(v >> (8 * k));
    };
    switch (id % 5) {
        case 0:  // byte flips anywhere
            for (size_t k = 1 + pick(16); k > 0; --k) b[pick(b.size())] ^= static_cast<char>(1 + pick(255));
            break;
        case 1:  // a cut
            b.resize(pick(b.size()));
            break;
        case 2:  // head fields
            for (size_t k = 1 + pick(3); k > 0; --k) put32(pick(headEnd / 4) * 4);
            break;
        case 3:  // index entries
            for (size_t k = 1 + pick(6); k > 0; --k) put32(idx1 + 8 + pick((b.size() - idx1 - 8) / 4) * 4);
            break;
        default:  // head, pictures and maybe a cut together
            put32(pick(headEnd / 4) * 4);
            for (size_t k = 1 + pick(30); k > 0; --k)
                b[moviStart + pick(b.size() - moviStart)] ^= static_cast<char>(1 + pick(255));
            if ((*rng)() % 2) b.resize(moviStart + pick(b.size() - moviStart));
            break;
    }
    return b;
}

class MediaFuzz : public ::testing::TestWithParam<int> {};

TEST_P(MediaFuzz, EveryMutationIsRefusedOrPlaysAndStops) {
    avigen::ClipOptions o = SmallClip(0.4, 64, 48);
    o.audioStreams = 1;
    o.sampleRate = 8000;
    o.keyFrameInterval = 3;
    TempDir dir;
    Clip clean;
    ASSERT_TRUE(MakeClip(dir.File(L"clean.avi"), o, &clean));

    EventRecorder events;
    LoadedEngine engine;
    ASSERT_TRUE(engine.ok());
    engine->SetEventSink(&events);
    Watchdog watchdog;
    const std::set<std::string> known = {"S10", "S4", "S3", "S2", "S1", "B", "E", "END", "A1"};
    int refused = 0, played = 0;

    for (int i = 0; i < kCasesPerGroup; ++i) {
        const int id = GetParam() * kCasesPerGroup + i;
        SCOPED_TRACE(id);
        std::mt19937 rng(static_cast<uint32_t>(0x5EED0000 + id));
        std::string bytes = Mutate(clean.bytes, id, &rng);
        std::wstring path = dir.File(L"case" + std::to_wstring(id) + L".avi");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        watchdog.Begin(id);
        events.Reset();
        if (engine->Open(path.c_str(), 0, 0) != kEngineOk) {
            ++refused;
            EXPECT_EQ(events.Count(), 0u);
            watchdog.End();
            continue;
        }
        ++played;
        ASSERT_TRUE(events.WaitUntil([](const std::vector<std::string>& e) {
            return IndexOf(e, "S3") >= 0 || IndexOf(e, "S2") >= 0 || IndexOf(e, "S1") >= 0;
        }));
        // Poke at it the way a player does while it plays.
        MediaTime duration = 0;
        engine->GetDuration(&duration);
        for (int k = 0; k < 3; ++k) {
            engine->SetPosition(duration > 0 ? static_cast<MediaTime>(rng() % (duration + 1)) : 0);
            int v;
            engine->GetBufferPercent(&v);
            engine->GetRate(&v);
            TakeSnapshot(engine.get());
        }
        ComRef<IKeyFrameInfo> keys;
        if (engine->QueryFeature(engine.get(), &IID_IKeyFrameInfo, keys.put_void()) == kEngineOk) {
            UINT count = 0;
            keys->GetKeyFrameCount(count);
            std::vector<MediaTime> times(count);
            keys->GetKeyFrames(&TIME_FORMAT_MEDIA_TIME, times.data(), count);
        }
        // Some play to their end; a damaged head may have made the clip
        // minutes long, which is no fault, so only short ones are waited for.
        if (id % 4 == 0 && duration <= 30'000'000) {
            engine->SetPosition(0);
            engine->Play();
            EXPECT_TRUE(events.WaitFor("S1", 0, 10000)) << duration;
        }
        engine->Close();
        watchdog.End();
        std::vector<std::string> seen = events.Events();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "S10");
        EXPECT_EQ(seen.back(), "S1");
        for (const std::string& e : seen) EXPECT_TRUE(known.count(e)) << e;
        EXPECT_EQ(StateOf(engine.get()), kPlayStateStopped);
    }
    std::printf("refused %d, played %d\n", refused, played);
    // The mutations are varied enough to exercise both paths.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

INSTANTIATE_TEST_SUITE_P(Mutations, MediaFuzz, ::testing::Range(0, kGroups));

}  // namespace
}  // namespace vexo::test
