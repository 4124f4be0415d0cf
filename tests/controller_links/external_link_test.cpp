// The pure parts of "bdhd://" resolution: the scrambling, the request the
// service is sent, and how its answer is read.
#include "controller/links/base64.h"
#include "controller/links/external_link.h"

#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// The % 12 in Scramble relies on this length, and the expected request and XOR bytes below were
// worked out with this key.
const std::string kKey = "K3y!Tw3lve#x";

// The test's own scrambling, so fixtures do not come from the code under test.
std::string Scramble(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ kKey[i % 12]);
    return out;
}

// The scheme counts only at the very start and with both slashes; text shorter than the scheme,
// even empty text, is simply not a link.
TEST(ExternalLink, IsRecognisedByItsSchemeInAnyCase) {
    EXPECT_TRUE(IsExternalLink(L"bdhd://1|2|3|"));
    EXPECT_TRUE(IsExternalLink(L"BdHd://x"));
    EXPECT_FALSE(IsExternalLink(L"bdhd:/x"));
    EXPECT_FALSE(IsExternalLink(L"http://bdhd://"));
    EXPECT_FALSE(IsExternalLink(L"bdhd"));
    EXPECT_FALSE(IsExternalLink(L""));
}

TEST(ExternalLink, XorRepeatsTheKeyAndUndoesItself) {
    // 'a' ^ 'K' = 0x2A, 'b' ^ '3' = 0x51, 'c' ^ 'y' = 0x1A; byte 12 meets 'K' again.
    EXPECT_EQ(XorWithKey("abc", kKey), "\x2A\x51\x1A");
    EXPECT_EQ(XorWithKey(std::string(13, 'a'), kKey).back(), '\x2A');
    // The length is given because the text begins with a zero byte; without it the string would be
    // empty and the round trip would prove nothing.
    const std::string bytes("\x00\xFF link \xB5\xE7", 10);
    EXPECT_EQ(XorWithKey(XorWithKey(bytes, kKey), kKey), bytes);
    EXPECT_EQ(XorWithKey("", kKey), "");
}

// The bytes FB FF BF split into the six-bit values 62, 63, 62, 63, which covers both '+' and '/'.
// The single zero byte shows that the length decides the output and not a terminator.
TEST(ExternalLink, Base64UsesTheStandardAlphabetAndFill) {
    const struct {
        std::string in;
        const char* out;
    } cases[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},
        {std::string("\x00", 1), "AA=="},
    };
    for (const auto& c : cases) EXPECT_EQ(Base64Encode(c.in), c.out) << c.out;
}

TEST(ExternalLink, TheRequestCarriesTheScrambledLinkAndItsSignature) {
    ASSERT_EQ(::GetACP(), 936u) << "the link goes out in the users' code page";
    const ExternalLinkSettings settings{L"resolver.test:8080", kKey};
    // Worked out apart from this code (Python): the link in code page 936,
    // XORed with the key, Base64 = b; MD5 of b + key in upper-case hex; b
    // with "/", "+" and "=" percent-encoded.
    const std::wstring link = L"bdhd://1024|0123456789ABCDEF0123456789ABCDEF01234567|电影FFFFF.rmvb|";
    // The signature is taken over the Base64 text before percent-encoding, so the order of these
    // steps matters. The encoding keeps '+' from being read as a blank in the query.
    EXPECT_EQ(ExternalLinkRequestUrl(link, settings),
              L"http://resolver.test:8080/hc_get.ashx?k=CE1C34F69F4F6E12504086E7D7A2F510&t=a&bdplay="
              L"KVcRRW5YHF1GVxcEewJLEmBCBVtOXGI6CHc8Z2RGAV9CUBVPcwo4YxczdipGVBFLfwZPFijC1L%2FGI2U%"
              L"2BDXVXUzkBURA%3D");
}

// Each row spoils one setting and keeps the other usable, so either one alone must stop the
// request.
TEST(ExternalLink, NoRequestIsMadeWithUnusableSettings) {
    const std::wstring link = L"bdhd://1|2|3|";
    const ExternalLinkSettings cases[] = {
        {L"resolver.test", "short"},
        {L"resolver.test", "thirteen-char"},
        {L"resolver.test", "twelve chars"},  // a blank is not visible
        {L"", kKey},
        {L"resolver.test/evil?x=", kKey},
    };
    for (const auto& settings : cases)
        EXPECT_EQ(ExternalLinkRequestUrl(link, settings), L"")
            << ToBytes(settings.server, CP_UTF8) << " " << settings.key;
    // The same link gives a request with the built-in settings, so the empty results above are due
    // to the settings and not to the link.
    EXPECT_NE(ExternalLinkRequestUrl(link, DefaultExternalLinkSettings()), L"");
}

// The element is found as the root or at any depth shown here, and a page may come without a link.
// A missing url attribute gives the same empty link as a missing element.
TEST(ExternalLink, TheAnswerNamesTheLinkAndPerhapsAPage) {
    const struct {
        const char* label;
        std::string xml;
        const wchar_t* link;
        bool hasPage;
        const wchar_t* page;
    } cases[] = {
        {"both", "<answer><vexoplay url=\"vexo://1|h|a.rmvb|\"/><webplay url=\"http://127.0.0.1/p\"/></answer>",
         L"vexo://1|h|a.rmvb|", true, L"http://127.0.0.1/p"},
        {"nested", "<?xml version=\"1.0\"?><r><x><vexoplay url=\"http://127.0.0.1/a.avi\"/></x></r>",
         L"http://127.0.0.1/a.avi", false, L""},
        {"root", "<vexoplay url=\"vexo://2|h|b|\"/>", L"vexo://2|h|b|", false, L""},
        {"page only", "<answer><webplay url=\"http://127.0.0.1/p\"/></answer>", L"", true,
         L"http://127.0.0.1/p"},
        {"no url", "<answer><vexoplay/></answer>", L"", false, L""},
        {"nothing", "<answer/>", L"", false, L""},
        {"not xml", "sorry", L"", false, L""},
    };
    for (const auto& c : cases) {
        // The rows hold plain XML and are scrambled only here, with the key the decoder is given.
        const ExternalLinkAnswer answer = DecodeExternalLinkAnswer(Scramble(c.xml), kKey);
        EXPECT_EQ(answer.link, c.link) << c.label;
        EXPECT_EQ(answer.page.has_value(), c.hasPage) << c.label;
        // Rows without a page list L"", which is what value_or supplies for them.
        EXPECT_EQ(answer.page.value_or(L""), c.page) << c.label;
    }
}

// "Another#Key1" also has twelve characters, so its length is not what fails. The first byte '<'
// (0x3C) becomes 0x77 with 'K' and then 0x36 with 'A', which is '6', so no XML is left to read.
// The plain answer is spoiled by the one XOR it gets.
TEST(ExternalLink, AnAnswerScrambledWithAnotherKeyIsNoAnswer) {
    const std::string xml = "<answer><vexoplay url=\"vexo://1|h|a|\"/></answer>";
    EXPECT_EQ(DecodeExternalLinkAnswer(Scramble(xml), "Another#Key1").link, L"");
    EXPECT_EQ(DecodeExternalLinkAnswer(xml, kKey).link, L"");  // sent plain
}

}  // namespace
}  // namespace vexo
