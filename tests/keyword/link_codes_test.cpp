// The decoders of the product's links against the encoders its servers use.
#include "platform/text.h"
#include "services/keyword/link_codes.h"
#include "tests/keyword/link_encoder.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

// The detour through wide text is there because the case helpers take wide strings. Expected
// hashes pass through here because UnscrambleHashSegment answers in upper-case digits.
std::string Upper(const std::string& text) { return ToBytes(UpperCase(ToWide(text))); }
std::string Lower(const std::string& text) { return ToBytes(LowerCase(ToWide(text))); }

// The second byte decides the walk through the rotation table: one of each
// of its four low-bit values, and hashes in both letter cases.
const char* const kClearHashes[] = {
    "9c10aa55ee01234567890abcdef0123456789abc",
    "9C21AA55EE01234567890ABCDEF0123456789ABC",
    "00320000000000000000000000000000000000ff",
    "ff43ffffffffffffffffffffffffffffffffff00",
    "0000000000000000000000000000000000000000",
};

// The second bytes 10, 21, 32 and 43 (hexadecimal) have the low bits 0, 1, 2 and 3, so the walk
// cycles over one, two, three and four rotation entries in turn.
TEST(UnscrambleHashSegment, UndoesTheServersScrambling) {
    for (const char* clear : kClearHashes) {
        SCOPED_TRACE(clear);
        const std::string scrambled = ScrambleHashSegment(clear);
        ASSERT_EQ(scrambled.size(), 40u);
        // Without this check, an encoder and a decoder that both left the digits alone would pass
        // the round trip.
        EXPECT_NE(scrambled, Upper(clear));
        EXPECT_EQ(UnscrambleHashSegment(scrambled), Upper(clear));
        EXPECT_EQ(UnscrambleHashSegment(Lower(scrambled)), Upper(clear)) << "digits in either case";
    }
}

TEST(UnscrambleHashSegment, ReadingStopsAtThePairThatIsNotHexadecimal) {
    const std::string scrambled = ScrambleHashSegment(kClearHashes[0]);
    // Two good pairs and these 36 zeros make up the 40 digits of a full segment.
    const std::string zeros(36, '0');
    const struct {
        const char* name;
        std::string broken;
        std::string same;
    } cases[] = {
        {"third pair", scrambled.substr(0, 4) + "zz" + scrambled.substr(6), scrambled.substr(0, 4) + zeros},
        {"half a pair", scrambled.substr(0, 4) + "0g" + scrambled.substr(6), scrambled.substr(0, 4) + zeros},
        {"first pair", "-" + scrambled.substr(1), std::string(40, '0')},
        {"short text", scrambled.substr(0, 4), scrambled.substr(0, 4) + zeros},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are decoded, because bytes left at zero still go through the rotation and the
        // key and need not come out as zero digits. Equality shows that everything from the broken
        // pair on reads as zeros, even where good digits follow it.
        EXPECT_EQ(UnscrambleHashSegment(c.broken), UnscrambleHashSegment(c.same));
    }
}

TEST(DecodeHttpLink, GivesBackTheAddressForEveryPassCount) {
    const std::string addresses[] = {
        "media.example.com/films/Secret.Film.mp4",
        "127.0.0.1:8080/a/b/c.flv?x=1&y=2#top",
        "cdn.example.net/v/0123456789ABCDEF0123456789abcdef01234567/clip.avi",
        "host.example.org/\xD3\xB0\xD0\xFD/\x01\x7F\x80\xFF.rmvb",
    };
    for (const std::string& address : addresses) {
        // Pass n starts at entry n - 1 of the nine chunk lengths, so nine passes use each entry as
        // a start once. Zero passes leaves the chunk layer out.
        for (unsigned passes = 0; passes <= 9; ++passes) {
            SCOPED_TRACE(address + " passes " + std::to_string(passes));
            const std::string encoded = EncodeHttpLink(address, passes);
            // These characters separate the parts of an address, so the encoder's escapes must
            // leave none of them in the text.
            EXPECT_EQ(encoded.find_first_of("/?\\"), std::string::npos) << "the link carries " << encoded;
            const std::optional<std::string> decoded = DecodeHttpLink(encoded);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(*decoded, address);
        }
    }
}

TEST(DecodeHttpLink, TextsThatDoNotDecodeGiveNothing) {
    // The address has 39 bytes, which gives 52 Base64 characters, 53 with the pass digit and 72
    // after the second Base64. Cutting one leaves 71, no multiple of four; the first 24 hold just
    // 18 bytes.
    const std::string whole = EncodeHttpLink("media.example.com/films/Secret.Film.mp4", 4);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not a multiple of four", whole.substr(0, whole.size() - 1)},
        {"too short for the pass digit", whole.substr(0, 24)},
        {"outside the alphabet", std::string(40, '\x05')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeHttpLink(c.text).has_value());
    }
}

}  // namespace
}  // namespace vexo::test
