/*
 * Generates the media file, starts a server for it and wraps its JSON endpoints. StartSeed must
 * run before the other helpers, since it sets the hash they request and starts the server whose
 * port they use.
 */
#include "tests/seed/seed_fixture.h"

#include "tests/seed/sha1_hex.h"

#include "platform/text.h"

namespace vexo::test {

std::string MediaBytes(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x = x * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly, the lowest
        // byte after at most 256 steps.
        c = static_cast<char>(x >> 24);
    }
    return out;
}

std::string ExpectedHash(const std::string& name, size_t size) {
    return Sha1Hex(name + "|" + std::to_string(size));
}

void SeedTest::StartSeed(seed::SeedOptions options) {
    media_ = MediaBytes(kMediaSize, 7);
    ASSERT_TRUE(WriteFileBytes(dir_.File(L"media.bin"), media_));
    hash_ = ExpectedHash("media.bin", kMediaSize);
    // Goes in front of the caller's files, so media.bin comes first among them.
    options.files.insert(options.files.begin(), dir_.File(L"media.bin"));
    std::wstring error;
    ASSERT_TRUE(seed_.Start(options, &error)) << ToBytes(error, CP_UTF8);
}

Json SeedTest::GetJson(const std::string& path) {
    HttpReply reply = Get(path);
    Json value;
    EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
    EXPECT_TRUE(Json::Parse(reply.body, &value)) << path << ": " << reply.body;
    return value;
}

Json SeedTest::Control(const std::string& body) {
    HttpReply reply = Fetch(seed_.port(), "POST", "/control", "", body);
    Json value;
    EXPECT_EQ(reply.status, 200) << body << ": " << reply.body;
    EXPECT_TRUE(Json::Parse(reply.body, &value)) << reply.body;
    return value;
}

}  // namespace vexo::test
