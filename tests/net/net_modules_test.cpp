// NetUtil.dll and VexoImageInfo.dll as the player uses them: loaded by
// path, exports found by name, the HTTP object driven by its slots.
#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "tests/net/module_paths.h"
#include "tests/net/seed_control.h"
#include "tests/net/test_content.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/temp_dir.h"
#include "tools/seed/seed_launcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vexo::test {
namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

class NetUtilHttp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer_.running());
        module_.reset(::LoadLibraryW(BesideTestProgram(kNetUtilModule).c_str()));
        ASSERT_TRUE(module_);
        create_ = Export<NetUtilCreateHttpFn>(module_.get(), kExportNetUtilCreateHttp);
        destroy_ = Export<NetUtilDestroyHttpFn>(module_.get(), kExportNetUtilDestroyHttp);
        ASSERT_TRUE(create_ && destroy_);
        ASSERT_EQ(create_(&http_), 0);
        ASSERT_NE(http_, nullptr);
    }
    void TearDown() override {
        if (http_) destroy_(http_);
    }

    // One GET as the player's link resolver makes it; WaitResult's answer,
    // the body through `body`.
    int Get(const std::wstring& url, unsigned flags, unsigned timeoutMs, std::string* body) {
        HttpRequestRecord record{};
        record.size = sizeof record;
        record.url = url.c_str();
        record.timeoutMs = timeoutMs;
        record.method = kHttpMethodGet;
        record.flags = flags;
        if (http_->Request(&record) != 0) return -100;
        int result = http_->WaitResult();
        int length = http_->GetBodyLength();
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        int copied = http_->ReadBody(buffer.data(), length);
        body->assign(buffer.data(), static_cast<size_t>(copied));
        return result;
    }

    LoopbackPeer peer_;
    UniqueModule module_;
    NetUtilCreateHttpFn create_ = nullptr;
    NetUtilDestroyHttpFn destroy_ = nullptr;
    INetUtilHttp* http_ = nullptr;
};

TEST_F(NetUtilHttp, GetsTheBodyAndFailsOnErrorsAndSilence) {
    std::string body;
    EXPECT_EQ(
        Get(peer_.Url(L"/status/200?body=%3Cvexoplay%20url%3D%22x%22%2F%3E"), 0, 10000, &body), 0);
    EXPECT_EQ(body, "<vexoplay url=\"x\"/>");
    EXPECT_EQ(
        Get(peer_.Url(L"/stream?length=100000&framing=chunked"), kHttpFlagNoCache, 10000, &body),
        0);
    EXPECT_EQ(body.size(), 100000u);

    // Redirections are followed only with the flag.
    EXPECT_EQ(Get(peer_.Url(L"/hops/2"), kHttpFlagFollowRedirects, 10000, &body), 0);
    EXPECT_EQ(body, "arrived");
    EXPECT_NE(Get(peer_.Url(L"/hops/2"), 0, 10000, &body), 0);

    EXPECT_NE(Get(peer_.Url(L"/status/404?body=gone"), 0, 10000, &body), 0);
    EXPECT_NE(Get(peer_.Url(L"/stall"), 0, 400, &body), 0);  // the time-out ends the wait
    EXPECT_NE(Get(peer_.Url(L"/drop?length=100&send=5"), 0, 10000, &body), 0);
    EXPECT_NE(Get(L"http://127.0.0.1:1/nobody", 0, 2000, &body), 0);

    // The object is reusable after all that.
    EXPECT_EQ(Get(peer_.Url(L"/status/200?body=again"), 0, 10000, &body), 0);
    EXPECT_EQ(body, "again");

    // ReadBody copies no more than asked.
    char two[2];
    EXPECT_EQ(http_->ReadBody(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "ag");
}

TEST_F(NetUtilHttp, RefusesBadRecordsAndIsDestroyedMidRequest) {
    EXPECT_NE(http_->Request(nullptr), 0);
    HttpRequestRecord record{};
    record.size = sizeof record;
    record.url = nullptr;
    EXPECT_NE(http_->Request(&record), 0);
    std::wstring remote = L"http://192.0.2.1/x";
    record.url = remote.c_str();
    EXPECT_NE(http_->Request(&record), 0);
    EXPECT_EQ(http_->Reserved2(), kEngineUnsupported);

    // A second object stalls on the peer; destroying it gives up the request.
    INetUtilHttp* stalled = nullptr;
    ASSERT_EQ(create_(&stalled), 0);
    std::wstring url = peer_.Url(L"/stall");
    record.url = url.c_str();
    record.timeoutMs = 60000;
    ASSERT_EQ(stalled->Request(&record), 0);
    EXPECT_NE(stalled->Request(&record), 0);  // one GET at a time
    EXPECT_EQ(destroy_(stalled), 0);
}

TEST(NetImageInfo, FillsSizeSeedHashAndNameOfAFile) {
    UniqueModule module(::LoadLibraryW(BesideTestProgram(kImageInfoModule).c_str()));
    ASSERT_TRUE(module);
    auto get = Export<GetImageTaskInfoFn>(module.get(), kExportGetImageTaskInfo);
    ASSERT_NE(get, nullptr);

    TempDir dir;
    const std::wstring name = L"\x5F71\x7247 clip.avi";  // a Chinese name, as the cache holds them
    std::string bytes = MakeContent(300001, 5);
    std::wstring path = WriteContentFile(dir.path(), name, bytes);
    ASSERT_FALSE(path.empty());

    ImageTaskInfo info;
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(get(path.c_str(), &info, kImageTaskInfoLevel), 0);
    EXPECT_EQ(info.fileSize, 300001u);
    EXPECT_EQ(std::wstring(info.name), name);
    std::string hash(info.hash);
    EXPECT_EQ(hash.size(), 40u);

    // The hash is the one a seed server gives the same file, so the product
    // link the player makes from it downloads.
    seed::SeedServer seed;
    seed::SeedOptions options;
    options.files.push_back(path);
    std::wstring error;
    ASSERT_TRUE(seed.Start(options, &error)) << ToBytes(error, CP_UTF8);
    std::string manifest = SeedGet(seed.port(), "/manifest");
    EXPECT_NE(manifest.find("\"hash\": \"" + hash + "\""), std::string::npos) << manifest;

    // Empty files are no task; missing files and other levels fail.
    std::wstring empty = WriteContentFile(dir.path(), L"empty.avi", "");
    ASSERT_EQ(get(empty.c_str(), &info, kImageTaskInfoLevel), 0);
    EXPECT_EQ(info.fileSize, 0u);
    EXPECT_STREQ(info.hash, "");
    EXPECT_STREQ(info.name, L"empty.avi");
    EXPECT_NE(get(dir.File(L"missing.avi").c_str(), &info, kImageTaskInfoLevel), 0);
    EXPECT_STREQ(info.hash, "");
    EXPECT_NE(get(path.c_str(), &info, 1), 0);
    EXPECT_NE(get(nullptr, &info, kImageTaskInfoLevel), 0);
}

}  // namespace
}  // namespace vexo::test
