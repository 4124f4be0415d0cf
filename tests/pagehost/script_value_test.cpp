// Script values: the literals commands write, how results are printed, how
// they cross into the plug-in interface and back, and what an expectation
// counts as the same value.
#include "hosts/npapi/np_variant.h"
#include "tools/pagehost/script_value.h"

#include <gtest/gtest.h>

using namespace vexo::pagehost;

namespace {

// Each word must give the expected kind and also one fixed printed form. 2147483647 is the largest
// 32-bit integer, so 2147483648 becomes a double. Whole doubles print with ".0" ("3." gives
// "3.0"), which keeps them apart from integers in the output, and a leading plus is dropped.
TEST(ScriptValues, ReadBareLiteralsAndPrintThemBack) {
    struct Case {
        const char* word;
        ScriptValue::Kind kind;
        const char* printed;
    } cases[] = {
        {"undefined", ScriptValue::kVoid, "undefined"},
        {"null", ScriptValue::kNull, "null"},
        {"true", ScriptValue::kBool, "true"},
        {"false", ScriptValue::kBool, "false"},
        {"0", ScriptValue::kInt, "0"},
        {"-12", ScriptValue::kInt, "-12"},
        {"+7", ScriptValue::kInt, "7"},
        {"2147483647", ScriptValue::kInt, "2147483647"},
        {"-2147483648", ScriptValue::kInt, "-2147483648"},
        {"2147483648", ScriptValue::kDouble, "2147483648.0"},
        {"1.5", ScriptValue::kDouble, "1.5"},
        {".5", ScriptValue::kDouble, "0.5"},
        {"3.", ScriptValue::kDouble, "3.0"},
        {"1e3", ScriptValue::kDouble, "1000.0"},
        {"0.1", ScriptValue::kDouble, "0.1"},
        {"-2.5E-3", ScriptValue::kDouble, "-0.0025"},
        {"1e300", ScriptValue::kDouble, "1e+300"},
    };
    for (const auto& c : cases) {
        ScriptValue v;
        ASSERT_TRUE(ParseBareLiteral(c.word, &v)) << c.word;
        EXPECT_EQ(v.kind, c.kind) << c.word;
        EXPECT_EQ(FormatValue(v), c.printed) << c.word;
    }
}

TEST(ScriptValues, RefuseWordsThatAreNoLiteral) {
    // "True" and "NULL" show that the words are matched with their case. "1e400" is well formed
    // but beyond the range of a double, and must be refused rather than read as infinity.
    for (const char* word : {"", "abc", "True", "NULL", "1.2.3", "1e", "-", ".", "+-1", "12px", "0x10", "1e400"}) {
        ScriptValue v;
        EXPECT_FALSE(ParseBareLiteral(word, &v)) << word;
    }
}

TEST(ScriptValues, QuoteTextWithEscapes) {
    EXPECT_EQ(QuoteText("plain"), "\"plain\"");
    EXPECT_EQ(QuoteText("a\"b\\c\n\r\t"), "\"a\\\"b\\\\c\\n\\r\\t\"");
    // Control bytes print as \x and two upper-case hex digits, and 0x7F counts as one of them.
    EXPECT_EQ(QuoteText(std::string("\x01\x7F", 2)), "\"\\x01\\x7F\"");
    EXPECT_EQ(QuoteText("\xE4\xB8\xAD"), "\"\xE4\xB8\xAD\"");  // UTF-8 stays as it is
    EXPECT_EQ(FormatValue(ScriptValue::String("")), "\"\"");
}

TEST(ScriptValues, CrossIntoVariantsAndBack) {
    ScriptValue null;
    null.kind = ScriptValue::kNull;
    const ScriptValue values[] = {ScriptValue(), null, ScriptValue::Bool(true), ScriptValue::Int(-5),
                                  ScriptValue::Double(2.25), ScriptValue::String("t\xE4\xB8\xADxt")};
    for (const ScriptValue& v : values) {
        NPVariant variant = ToVariant(v);
        ScriptValue back = FromVariant(variant);
        // The kind is compared as well as the printed text, so a conversion that kept the look but
        // changed the type would still fail.
        EXPECT_EQ(back.kind, v.kind) << FormatValue(v);
        EXPECT_EQ(FormatValue(back), FormatValue(v));
    }
    // A string argument refers to the value's own text, without copying it.
    ScriptValue text = ScriptValue::String("abc");
    // The variant borrows the text, so the ScriptValue must outlive it and stay unchanged while
    // the variant is in use. The length is 3: the terminating null is not counted.
    NPVariant variant = ToVariant(text);
    EXPECT_EQ(variant.value.stringValue.UTF8Characters, text.text.c_str());
    EXPECT_EQ(variant.value.stringValue.UTF8Length, 3u);
    // A string result need not end in a null byte: its length says where it ends.
    NPVariant counted;
    // Only the first 2 of the 6 characters belong to the string. Reading up to the null would give
    // "abcdef" instead of "ab".
    STRINGN_TO_NPVARIANT("abcdef", 2, counted);
    EXPECT_EQ(FromVariant(counted).text, "ab");
    NPVariant object;
    // The type alone decides here: an object variant prints as "[object]" even when its pointer is
    // null.
    OBJECT_TO_NPVARIANT(nullptr, object);
    EXPECT_EQ(FormatValue(FromVariant(object)), "[object]");
}

// An integer and a double are equal when their numbers are, so 3 matches 3.0. No other kinds mix:
// true is not 1, "3" is not 3, and undefined is not null. Strings compare with their case.
TEST(ScriptValues, CompareNumbersAsNumbersAndEverythingElseByKind) {
    ScriptValue null;
    null.kind = ScriptValue::kNull;
    struct Case {
        ScriptValue got, wanted;
        bool same;
    } cases[] = {
        {ScriptValue::Int(3), ScriptValue::Double(3.0), true},
        {ScriptValue::Double(3.5), ScriptValue::Int(3), false},
        {ScriptValue::Int(3), ScriptValue::String("3"), false},
        {ScriptValue::String("a"), ScriptValue::String("a"), true},
        {ScriptValue::String("a"), ScriptValue::String("A"), false},
        {ScriptValue(), null, false},
        {ScriptValue(), ScriptValue(), true},
        {ScriptValue::Bool(true), ScriptValue::Int(1), false},
        {ScriptValue::Bool(false), ScriptValue::Bool(false), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameValue(c.got, c.wanted), c.same) << FormatValue(c.got) << " vs " << FormatValue(c.wanted);
}

}  // namespace
