// The scrambled envelope: its layout, round trips of every length class,
// the trimming after the last ">", and files that are refused.
#include "services/scrambled/scramble_key.h"
#include "services/scrambled/scrambled_file.h"
#include "services/scrambled/scrambled_xml.h"
#include "services/xml/xml_doc.h"
#include "tests/keyword/keyword_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vexo::test {
namespace {

// Builds the word from its highest byte down, so the byte at the given position ends up lowest
// whatever the byte order of the machine. Four bytes must be there from that position on.
uint32_t WordAt(const std::string& bytes, size_t at) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
    return word;
}

// Each text ends in ">" or in the high byte of a UTF-16 ">", so the reader's trimming takes
// nothing away and the comparison can be exact.
TEST(ScrambledFile, EveryLengthClassComesBackAsItWasWritten) {
    TempDir dir;
    // Byte texts of each length mod 4, and UTF-16 texts as the product
    // writes them (the byte after the last ">" is its high byte).
    const std::string cases[] = {
        "<r/>", "<ra/>", "<raa/>", "<raaa/>", "<r v=\"\xD3\xB0\"/>",
        Utf16Bytes(L"<r/>"), Utf16Bytes(L"<ra/>"), Utf16Bytes(L"<r>\x6620\x65CB</r>"),
        Utf16Bytes(L"<root><a/><b/></root>"),
    };
    for (const std::string& plain : cases) {
        SCOPED_TRACE(testing::PrintToString(plain));
        const std::wstring path = dir.File(L"f.xml");
        ASSERT_TRUE(WriteScrambledFile(path, plain));
        // The envelope adds one length byte at the front and one at the end, and leaves the size
        // of the text as it is.
        EXPECT_EQ(ReadFileBytes(path).size(), plain.size() + 2);
        std::string back;
        ASSERT_TRUE(ReadScrambledFile(path, &back));
        EXPECT_EQ(back, plain);
    }
}

// Checks the written bytes directly, because a round trip alone would also pass if writer and
// reader shared the same wrong layout.
TEST(ScrambledFile, TheFileHoldsTheLengthClassTwiceAndTheWordsScrambled) {
    TempDir dir;
    const std::wstring path = dir.File(L"f.xml");
    const std::string plain = "<keywords>ab</keywords>";  // 23 bytes: five words and three left
    ASSERT_TRUE(WriteScrambledFile(path, plain));
    const std::string file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), plain.size() + 2);
    // 23 mod 4 is 3, stored as a binary value and not as the digit "3".
    EXPECT_EQ(file.front(), 3);
    EXPECT_EQ(file.back(), 3);
    for (size_t w = 0; w < plain.size() / 4; ++w) {
        const uint32_t clear = WordAt(plain, 4 * w);
        // A rotation to the right, followed by the exclusive or with the key word in the
        // comparison below.
        const uint32_t rotated = (clear >> kScrambleRotation) | (clear << (32 - kScrambleRotation));
        // The 1 skips the leading length byte, so word 2 of the text, at 8, stands at 9 in the
        // file.
        EXPECT_EQ(WordAt(file, 1 + 4 * w), rotated ^ kScrambleKeyWord) << "word " << w;
    }
    EXPECT_EQ(file.substr(1 + 20, 3), plain.substr(20)) << "the bytes after the last word stay as they are";
}

// The reader keeps everything up to the last ">" and one byte more if there is one. Of the seven
// bytes "<r/>" and three zeros, the ">" is at index 3, so five bytes stay. With nothing after the
// ">" the text stays whole.
TEST(ScrambledFile, WhatFollowsTheLastTagAndItsHighByteIsCut) {
    TempDir dir;
    const std::wstring path = dir.File(L"f.xml");
    const struct {
        std::string written;
        std::string read;
    } cases[] = {
        {Utf16Bytes(L"<r/>\r\n"), Utf16Bytes(L"<r/>")},
        {Utf16Bytes(L"<r/>  \r\n\t"), Utf16Bytes(L"<r/>")},
        {std::string("<r/>\0\0\0", 7), std::string("<r/>\0", 5)},
        {"<r/>", "<r/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.written));
        ASSERT_TRUE(WriteScrambledFile(path, c.written));
        std::string back;
        ASSERT_TRUE(ReadScrambledFile(path, &back));
        EXPECT_EQ(back, c.read);
    }
}

TEST(ScrambledFile, FilesOutsideTheEnvelopeAreRefused) {
    TempDir dir;
    const std::wstring good = dir.File(L"good.xml");
    // 36 characters of two bytes each make 72 bytes, and 72 mod 4 gives the length byte 0 checked
    // below.
    ASSERT_TRUE(WriteScrambledFile(good, Utf16Bytes(L"<keywords><hash>xy</hash></keywords>")));
    const std::string intact = ReadFileBytes(good);
    ASSERT_EQ(intact.front(), 0);  // 72 plain bytes

    std::string headChanged = intact;
    headChanged.front() = 2;
    std::string tailChanged = intact;
    tailChanged.back() = 1;
    // Here the two bytes agree with each other, so the refusal has to come from comparing them
    // with the size.
    std::string bothWrong = intact;
    bothWrong.front() = bothWrong.back() = 2;
    std::string longer = intact;
    // Inserted before the closing length byte, so both ends still say 0 while the text now has 73
    // bytes.
    longer.insert(longer.size() - 1, "\x01");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain XML", "<?xml version=\"1.0\"?><keywords/>\r\n"},
        {"the first length byte differs", headChanged},
        {"the last length byte differs", tailChanged},
        {"both length bytes do not fit the size", bothWrong},
        {"one byte more than the length bytes say", longer},
        {"empty", ""},
        {"one byte", std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = dir.File(L"bad.xml");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        // Filled beforehand to show that a refused file empties the output and does not leave the
        // old text in it.
        std::string plain = "untouched";
        EXPECT_FALSE(ReadScrambledFile(path, &plain));
        EXPECT_TRUE(plain.empty());
    }
    std::string plain;
    EXPECT_FALSE(ReadScrambledFile(dir.File(L"missing.xml"), &plain));
    // A true envelope whose text has no ">" holds no document.
    ASSERT_TRUE(WriteScrambledFile(good, "keywords"));
    EXPECT_FALSE(ReadScrambledFile(good, &plain));
}

TEST(ScrambledFile, AFileOverTheSizeLimitIsRefused) {
    TempDir dir;
    const std::wstring path = dir.File(L"big.xml");
    // Otherwise a good envelope: equal length bytes that fit the size.
    std::string big(kScrambledFileLimit + 2, 'x');
    // The text between the ends is exactly kScrambledFileLimit bytes long, so this is the length
    // byte that fits it.
    big.front() = big.back() = static_cast<char>(kScrambledFileLimit % 4);
    ASSERT_TRUE(WriteFileBytes(path, big));
    std::string plain;
    EXPECT_FALSE(ReadScrambledFile(path, &plain));
    // A text of exactly the limit would make a file two bytes over it, which the reader would
    // refuse, so the writer must not accept it.
    EXPECT_FALSE(WriteScrambledFile(path, std::string(kScrambledFileLimit, '>')));
}

// Unscrambling and XML parsing are tested together here. The "not XML" case has a good envelope
// and ends in ">", so its failure comes from the parser.
TEST(ScrambledXml, UnicodeAndByteTextsBothLoad) {
    TempDir dir;
    const std::wstring path = dir.File(L"f.xml");
    const struct {
        const char* name;
        std::string plain;
        const wchar_t* expected;  // attribute v of the root; null: the load fails
    } cases[] = {
        {"UTF-16 as written", Utf16Bytes(L"<r v=\"\x6620\x65CB\"/>"), L"\x6620\x65CB"},
        {"UTF-16 with a declaration", Utf16Bytes(L"<?xml version=\"1.0\"?><r v=\"a\"/>"), L"a"},
        {"byte text", "<r v=\"b\"/>", L"b"},
        {"byte text with a UTF-8 mark", "\xEF\xBB\xBF<r v=\"c\"/>", L"c"},
        {"not XML", Utf16Bytes(L"<r v=\"unclosed\">"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteScrambledFile(path, c.plain));
        // A new document for each case, so that nothing loaded earlier can answer for a load that
        // failed.
        CXmlDoc doc;
        ASSERT_TRUE(doc.Create());
        const bool loaded = LoadScrambledXml(path, doc);
        CXmlNode root;
        ASSERT_EQ(loaded, c.expected != nullptr);
        if (!loaded) continue;
        ASSERT_TRUE(doc.GetDocumentElement(root));
        EXPECT_EQ(root.GetAttribute(L"v"), c.expected);
    }
    // The plain file the envelope test refuses is no document either.
    ASSERT_TRUE(WriteFileBytes(path, "<r v=\"plain\"/>"));
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    EXPECT_FALSE(LoadScrambledXml(path, doc));
}

}  // namespace
}  // namespace vexo::test
