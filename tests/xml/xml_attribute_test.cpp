// The attribute readers, on attribute texts as they come from parsed files.
#include "services/xml/xml_doc.h"
#include "tests/xml/german_locale.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vexo;

namespace {

// The element <r> of a parsed document, with attribute v="text" unless the
// text is null (then <r> has no attribute at all).
class AttributeReader {
public:
    // The text goes into the markup unescaped, so it has to be valid inside a quoted attribute,
    // with &amp; for an ampersand. The steps stop at the first failure, which leaves ok() false.
    explicit AttributeReader(const wchar_t* text) {
        std::wstring xml = text ? std::wstring(L"<r v=\"") + text + L"\"/>" : L"<r/>";
        ok_ = doc_.Create() && doc_.LoadXml(xml) && doc_.SelectSingleNode(L"r", node_);
    }
    bool ok() const { return ok_; }
    CXmlNode& node() { return node_; }

private:
    CXmlDoc doc_;
    // Declared after doc_, so the node is released before its document.
    CXmlNode node_;
    bool ok_ = false;
};

// Gives SCOPED_TRACE a printable text for the rows without an attribute.
const wchar_t* Show(const wchar_t* text) { return text ? text : L"(missing)"; }

}  // namespace

// The default 99 appears only for the null row. Text without leading digits gives 0, not the
// default, and 12abc gives 12 because reading stops at the first other character.
TEST(XmlAttribute, IntReadsLikeWcstolWithDefaultOnlyWhenMissing) {
    struct Case {
        const wchar_t* text;
        int32_t expected;
    } cases[] = {
        {L"42", 42},  {L" -7", -7}, {L"+5", 5},  {L"12abc", 12},
        {L"abc", 0},  {L"", 0},     {L"2147483647", 2147483647},
        {nullptr, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.text));
        AttributeReader r(c.text);
        // Leaves the whole test, so the rows after a document that did not load are not run.
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.node().GetAttributeInt(L"v", 99), c.expected);
    }
}

// The default 0x123 differs from the 0 expected for zz, which tells unreadable from missing.
// FFFFFFFF needs the full unsigned range.
TEST(XmlAttribute, HexAcceptsAnOptionalPrefix) {
    struct Case {
        const wchar_t* text;
        uint32_t expected;
    } cases[] = {
        {L"FF00FF", 0xFF00FFu}, {L"0xFF00FF", 0xFF00FFu}, {L"ff00ff", 0xFF00FFu},
        {L"FFFFFFFF", 0xFFFFFFFFu}, {L"zz", 0u}, {nullptr, 0x123u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.text));
        AttributeReader r(c.text);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.node().GetAttributeHex(L"v", 0x123u), c.expected);
    }
}

// Where the attribute exists, def is the opposite of expected, so a reader that fell back to the
// default would fail. The words true and yes are not numbers and count as false.
TEST(XmlAttribute, BoolIsANumberAboveZeroAfterTrimming) {
    struct Case {
        const wchar_t* text;
        bool def;
        bool expected;
    } cases[] = {
        {L" 1 ", false, true}, {L"1", false, true},  {L"2", false, true},
        {L"0", true, false},   {L"-1", true, false}, {L"true", true, false},
        {L"yes", true, false}, {L"", true, false},
        {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.text));
        AttributeReader r(c.text);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.node().GetAttributeBool(L"v", c.def), c.expected);
    }
}

TEST(XmlAttribute, FloatUsesADecimalPointWhateverTheLocale) {
    // Must live to the end of the test, since its destructor switches the locale back.
    test::GermanLocale german;
    ASSERT_TRUE(german.active());
    // The runtime now reads a decimal comma: a locale-bound reader would
    // turn "1.5" into 1 and "1,5" into 1.5.
    ASSERT_EQ(std::wcstod(L"1,5", nullptr), 1.5);

    // Reading 1,5 must stop at the comma and give 1, even while wcstod gives 1.5. The default 7.25
    // is expected for the missing attribute only.
    struct Case {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"1.5", 1.5},  {L" -2.25", -2.25}, {L"+0.015", 0.015}, {L".5", 0.5},
        {L"1e3", 1000}, {L"3", 3},          {L"1,5", 1},        {L"abc", 0},
        {L"", 0},       {nullptr, 7.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.text));
        AttributeReader r(c.text);
        ASSERT_TRUE(r.ok());
        EXPECT_DOUBLE_EQ(r.node().GetAttributeFloat(L"v", 7.25), c.expected);
    }
}

TEST(XmlAttribute, TextAttributesAndTheirAbsence) {
    AttributeReader present(L"a &amp; b");
    ASSERT_TRUE(present.ok());
    EXPECT_EQ(present.node().GetAttribute(L"v"), L"a & b");
    EXPECT_EQ(present.node().GetAttribute(L"other"), L"");
    // Refers to the read of the absent attribute just before, so it has to follow that line
    // directly.
    EXPECT_TRUE(SUCCEEDED(present.node().GetLastResult()));  // missing is not a failed call
}
