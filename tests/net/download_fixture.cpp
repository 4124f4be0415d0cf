/*
 * Builds what a download test needs and takes it down again. SetUp points the engine's log at the
 * temporary folder and prepares the terminal, the content file and its hash. A test that needs
 * seeds starts them first, because their addresses go into the ini that StartEngine writes before
 * loading the engine. Afterwards the seeds' logs, filtered by the task hash, show what the engine
 * asked for.
 */
#include "tests/net/download_fixture.h"

#include "platform/text.h"

namespace vexo::test {

void DownloadTest::SetUp() {
    ::SetEnvironmentVariableW(L"VEXO_NET_LOG", media_.File(L"net_log.jsonl").c_str());
    ASSERT_TRUE(terminal_.Ensure(20000)) << "no terminal window";
    content_ = MakeContent(kFileSize, 7);
    contentPath_ = WriteContentFile(media_.path(), ToWideName(), content_);
    ASSERT_FALSE(contentPath_.empty());
    hash_ = SeedHashOf(name_, content_.size());
}

void DownloadTest::TearDown() {
    // The engine goes first, so it is no longer downloading when the seed servers are destroyed.
    install_.Unload();
    seeds_.clear();
    ::SetEnvironmentVariableW(L"VEXO_NET_LOG", nullptr);
}

seed::SeedServer* DownloadTest::StartSeed(unsigned totalRate, unsigned rate,
                                          const std::vector<std::wstring>& moreFiles) {
    auto server = std::make_unique<seed::SeedServer>();
    seed::SeedOptions options;
    options.files.push_back(contentPath_);
    options.files.insert(options.files.end(), moreFiles.begin(), moreFiles.end());
    options.totalRate = totalRate;
    options.rate = rate;
    options.lifetimeSeconds = 600;
    std::wstring error;
    if (!server->Start(options, &error)) {
        ADD_FAILURE() << "seed server: " << ToBytes(error, CP_UTF8);
        return nullptr;
    }
    seeds_.push_back(std::move(server));
    // The fixture keeps ownership; the pointer stays valid until TearDown, even when more seeds
    // are added.
    return seeds_.back().get();
}

void DownloadTest::StartEngine(const std::string& ini) {
    std::string text = ini;
    // A section the test wrote itself is left as it is, so its own [net] section also loses the
    // default timeout.
    if (text.find("[downloads]") == std::string::npos)
        text += "[downloads]\r\npath=" + ToBytes(install_.Downloads(), CP_UTF8) + "\r\n";
    if (text.find("[net]") == std::string::npos) text += "[net]\r\ntimeout_ms=1500\r\n";
    ASSERT_TRUE(install_.WriteIni(text));
    ASSERT_TRUE(install_.Load()) << "VexoNet.dll did not load from the install folder";
    ASSERT_EQ(engine()->Start(), 0);
}

int DownloadTest::Add(const std::string& link, std::string* hash) {
    char buffer[kTaskHashLength];
    // The buffer has no room for a terminator, hence the explicit length when the hash is copied
    // out.
    std::fill(buffer, buffer + kTaskHashLength, '#');
    int result = engine()->AddTask(link.c_str(), buffer, "http://127.0.0.1/page.html", 1);
    if (hash) *hash = std::string(buffer, kTaskHashLength);
    return result;
}

std::vector<SeedRequest> DownloadTest::Requests(const seed::SeedServer& seed) const {
    std::vector<SeedRequest> all, mine;
    EXPECT_TRUE(ReadSeedLog(seed.port(), &all));
    for (const SeedRequest& r : all)
        if (r.hash == hash_) mine.push_back(r);
    return mine;
}

// An unreadable log counts as not idle, while an empty one counts as idle.
bool DownloadTest::WaitSeedIdle(const seed::SeedServer& seed, DWORD timeoutMs) const {
    return WaitFor(
        [&] {
            std::vector<SeedRequest> all;
            if (!ReadSeedLog(seed.port(), &all)) return false;
            for (const SeedRequest& r : all)
                if (!r.done) return false;
            return true;
        },
        timeoutMs);
}

}  // namespace vexo::test
