// A generated clip on disk and a seed server serving it: the bytes a range
// request gets through the loopback are the clip's own.
#include "platform/http/http_client.h"
#include "platform/text.h"
#include "tests/player_world/clip_seed.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::test {
namespace {

TEST(ClipSeed, ServesTheClipByRangeThroughTheLoopback) {
    ClipFile clip;
    ASSERT_TRUE(clip.ok());
    EXPECT_EQ(clip.info().frames, 75u);  // three seconds at 25 frames per second
    EXPECT_EQ(ReadFileBytes(clip.path()), clip.bytes());
    EXPECT_EQ(clip.bytes().compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(clip.bytes().compare(8, 4, "AVI "), 0);
    const uint64_t size = clip.info().fileBytes;
    ASSERT_EQ(size, clip.bytes().size());
    ASSERT_GT(size, 2000u);
    EXPECT_EQ(clip.ProductLink(),
              FormatW(L"vexo://%I64u|%hs|clip.avi|", size, clip.TaskHash().c_str()));

    ClipSeed seed;
    std::wstring error;
    ASSERT_TRUE(seed.Start(clip, {}, &error)) << ToBytes(error, CP_UTF8);
    EXPECT_EQ(seed.BaseUrl(), FormatW(L"http://127.0.0.1:%u", static_cast<unsigned>(seed.port())));

    HttpRequest request;
    request.extraHeaders.push_back("Range: bytes=1000-1999");
    HttpResponse response;
    std::wstring url = seed.BaseUrl() + L"/hash/" + ToWide(clip.TaskHash(), CP_UTF8);
    ASSERT_EQ(HttpSend(url, request, &response), HttpError::kNone);
    EXPECT_EQ(response.status, 206);
    EXPECT_EQ(response.Header("Content-Range"), FormatA("bytes 1000-1999/%I64u", size));
    EXPECT_EQ(response.body, clip.bytes().substr(1000, 1000));

    std::vector<SeedRequest> logged = seed.Requests(clip.TaskHash());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, 1000);
    EXPECT_EQ(logged[0].last, 1999);
    EXPECT_EQ(logged[0].status, 206);
}

}  // namespace
}  // namespace vexo::test
