// "bdhd://" links resolved for real: NetUtil.dll (next to this program)
// asks a loopback server of the test, which answers with a scrambled reply.
#include "controller/links/external_link.h"

#include "platform/text.h"
#include "tests/controller_links/program_folder.h"
#include "tests/controller_links/reply_server.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// Twelve characters long, as the i % 12 in Scramble expects. kTarget was worked out with this key,
// so neither can change alone.
const std::string kKey = "K3y!Tw3lve#x";
const std::wstring kLink = L"bdhd://1024|0123456789ABCDEF0123456789ABCDEF01234567|电影FFFFF.rmvb|";
// What the service is asked for kLink with kKey (worked out apart from this
// code, see external_link_test.cpp).
const std::string kTarget =
    "/hc_get.ashx?k=CE1C34F69F4F6E12504086E7D7A2F510&t=a&bdplay="
    "KVcRRW5YHF1GVxcEewJLEmBCBVtOXGI6CHc8Z2RGAV9CUBVPcwo4YxczdipGVBFLfwZPFijC1L%2FGI2U%2BDXVXUzkBURA%3D";

// Byte i is XORed with key byte i % 12, so byte 12 meets 'K' again. XOR undoes itself, so applying
// the same key to the reply gives the plain text back.
std::string Scramble(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ kKey[i % 12]);
    return out;
}

ExternalLinkSettings SettingsFor(const std::wstring& host) { return {host, kKey}; }

class ExternalLinkGet : public ::testing::Test {
protected:
    // kTarget holds the code page 936 bytes of the link's two Chinese characters; under another
    // ANSI code page both k and bdplay would differ. A fatal failure here keeps the test body from
    // running.
    void SetUp() override { ASSERT_EQ(::GetACP(), 936u) << "the link goes out in code page 936"; }
};

TEST_F(ExternalLinkGet, TheServiceNamesTheLinkToPlayAndThePage) {
    // The service answers in the users' code page.
    test::ReplyServer server(200, Scramble(ToBytes(L"<?xml version=\"1.0\"?><answer>"
                                                   L"<vexoplay url=\"vexo://77|HASH|片.rmvb|\"/>"
                                                   L"<webplay url=\"http://127.0.0.1/page.html\"/>"
                                                   L"</answer>",
                                                   936)));
    ASSERT_TRUE(server.running());
    const ExternalLinkAnswer answer =
        ResolveExternalLink(kLink, SettingsFor(server.Host()), test::ProgramFolder());
    EXPECT_EQ(answer.link, L"vexo://77|HASH|片.rmvb|");
    ASSERT_TRUE(answer.page.has_value());
    EXPECT_EQ(*answer.page, L"http://127.0.0.1/page.html");
    // Comparing the whole list checks the path and query byte for byte, and also that the service
    // was asked exactly once.
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kTarget});
}

// The "refused" row carries a well-formed, correctly scrambled answer with a link in it, so only
// its status 404 can make the result empty.
TEST_F(ExternalLinkGet, AnAnswerWithoutALinkToPlayResolvesToNothing) {
    const struct {
        const char* label;
        int status;
        std::string body;
    } cases[] = {
        {"page only", 200, Scramble("<answer><webplay url=\"http://127.0.0.1/p\"/></answer>")},
        {"empty body", 200, ""},
        {"not xml", 200, Scramble("busy, try later")},
        {"refused", 404, Scramble("<answer><vexoplay url=\"vexo://1|h|a|\"/></answer>")},
    };
    for (const auto& c : cases) {
        // A new server for each row, so the count of targets below covers that row alone.
        test::ReplyServer server(c.status, c.body);
        ASSERT_TRUE(server.running()) << c.label;
        const ExternalLinkAnswer answer =
            ResolveExternalLink(kLink, SettingsFor(server.Host()), test::ProgramFolder());
        EXPECT_EQ(answer.link, L"") << c.label;
        // One recorded request shows that the empty link comes from the reply and not from a
        // request that was never sent.
        EXPECT_EQ(server.Targets().size(), 1u) << c.label;
    }
}

TEST_F(ExternalLinkGet, WithoutAServerTheLinkResolvesToNothing) {
    const unsigned short port = test::UnusedLoopbackPort();
    // Port 0 means that no loopback port could be bound.
    ASSERT_NE(port, 0);
    const ExternalLinkAnswer answer = ResolveExternalLink(
        kLink, SettingsFor(L"127.0.0.1:" + std::to_wstring(port)), test::ProgramFolder());
    EXPECT_EQ(answer.link, L"");
    EXPECT_FALSE(answer.page.has_value());
}

TEST_F(ExternalLinkGet, NothingIsAskedWithoutTheLibraryOrForAnotherLink) {
    test::ReplyServer server(200, Scramble("<vexoplay url=\"vexo://1|h|a|\"/>"));
    ASSERT_TRUE(server.running());
    test::TempDir empty;
    // The folder is empty, so there is no NetUtil.dll to load from it.
    EXPECT_EQ(ResolveExternalLink(kLink, SettingsFor(server.Host()), empty.path()).link, L"");

    const std::wstring other = L"vexo://1024|0123456789ABCDEF0123456789ABCDEF01234567|a.rmvb|";
    const ExternalLinkAnswer unchanged =
        ResolveExternalLink(other, SettingsFor(server.Host()), test::ProgramFolder());
    // A link of another scheme comes back as it was, not empty.
    EXPECT_EQ(unchanged.link, other);
    EXPECT_FALSE(unchanged.page.has_value());
    // Checked after both calls, so it covers the one without the library and the one with the
    // other link.
    EXPECT_TRUE(server.Targets().empty());
}

}  // namespace
}  // namespace vexo
