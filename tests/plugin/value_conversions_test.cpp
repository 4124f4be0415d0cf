// The plug-in's conversions of script values into operation arguments.
#include "hosts/script/value_conversions.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexo::script;

namespace {

NPVariant Bool(bool b) { NPVariant v; BOOLEAN_TO_NPVARIANT(b, v); return v; }
NPVariant Int(int i) { NPVariant v; INT32_TO_NPVARIANT(i, v); return v; }
NPVariant Double(double d) { NPVariant v; DOUBLE_TO_NPVARIANT(d, v); return v; }
// The macro stores the pointer and the length without copying, so the text must outlive the
// variant; the string literals passed here do.
NPVariant Str(const char* s) { NPVariant v; STRINGZ_TO_NPVARIANT(s, v); return v; }
NPVariant Void() { NPVariant v; VOID_TO_NPVARIANT(v); return v; }
NPVariant Null() { NPVariant v; NULL_TO_NPVARIANT(v); return v; }
// The object is static because the variant keeps only its address, which must stay valid after the
// return.
NPVariant Object() { static NPObject o{}; NPVariant v; OBJECT_TO_NPVARIANT(&o, v); return v; }

}  // namespace

TEST(ValueConversions, ToInteger) {
    struct Case { const char* what; NPVariant value; int expected; };
    // Doubles lose their fraction towards zero, so 2.9 gives 2 and -2.9 gives -2, and 1e12, which
    // does not fit an int, gives 0. Strings may begin with blanks and a sign and are read up to
    // the first character that is no digit, so "  \t-42xyz" gives -42.
    const Case cases[] = {
        {"true", Bool(true), 1},          {"false", Bool(false), 0},     {"int", Int(-17), -17},
        {"double up", Double(2.9), 2},    {"double down", Double(-2.9), -2},
        {"double huge", Double(1e12), 0}, {"string 70", Str("70"), 70},  {"string abc", Str("abc"), 0},
        {"string spaces", Str("  \t-42xyz"), -42}, {"string plus", Str("+8"), 8}, {"empty", Str(""), 0},
        {"void", Void(), 0},              {"null", Null(), 0},           {"object", Object(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IntegerFromValue(&c.value), c.expected) << c.what;
    EXPECT_EQ(IntegerFromValue(nullptr), 0) << "missing argument";
}

TEST(ValueConversions, StringsAreCountedNotTerminated) {
    NPVariant v;
    // Gives a length of 3 for a longer text. A conversion that ran on to the terminating zero
    // would return 123456.
    STRINGN_TO_NPVARIANT("123456", 3, v);
    EXPECT_EQ(IntegerFromValue(&v), 123);
    std::wstring text;
    ASSERT_TRUE(TextFromValue(&v, &text));
    EXPECT_EQ(text, L"123");
}

TEST(ValueConversions, StrictIntegerAndStringAcceptOnlyTheirType) {
    struct Case { const char* what; NPVariant value; bool strictInt; bool text; };
    // Nothing is converted between types here: a double of 1.0 is no strict integer, and an
    // integer is no text, although the lenient conversion above accepts both as numbers.
    const Case cases[] = {
        {"int", Int(1), true, false},     {"double", Double(1.0), false, false}, {"bool", Bool(true), false, false},
        {"string", Str("1"), false, true}, {"void", Void(), false, false},       {"null", Null(), false, false},
        {"object", Object(), false, false},
    };
    for (const Case& c : cases) {
        int number = -99;
        std::wstring text = L"unchanged";
        EXPECT_EQ(StrictIntegerFromValue(&c.value, &number), c.strictInt) << c.what;
        EXPECT_EQ(TextFromValue(&c.value, &text), c.text) << c.what;
        // A refused value must leave the caller's text as it was, which the preset word makes
        // visible.
        if (!c.text) {
            EXPECT_EQ(text, L"unchanged") << c.what;
        }
    }
    int number = 0;
    std::wstring text;
    EXPECT_FALSE(StrictIntegerFromValue(nullptr, &number));
    EXPECT_FALSE(TextFromValue(nullptr, &text));
}

TEST(ValueConversions, ByMemberKind) {
    const NPVariant one = Double(1.0), name = Str("a%20b"), number = Int(42);
    // One result object serves all the calls, so a number or text from an earlier step stays in it
    // until a later one overwrites it.
    ScriptData out;
    EXPECT_TRUE(ConvertPropertyValue(Kind::Integer, &one, &out));
    EXPECT_EQ(out.number, 1);
    // The same 1.0 that the line above turned into 1 is refused for a strict argument.
    EXPECT_FALSE(ConvertArgument(Argument::StrictInteger, &one, &out));
    EXPECT_FALSE(ConvertPropertyValue(Kind::String, &number, &out));
    EXPECT_TRUE(ConvertArgument(Argument::String, &name, &out));
    EXPECT_EQ(out.text, L"a b");
    // A missing argument counts as 0 for a lenient integer. The number still held 1 from the first
    // conversion, so reading 0 afterwards shows that it was written.
    EXPECT_TRUE(ConvertArgument(Argument::Integer, nullptr, &out));
    EXPECT_EQ(out.number, 0);
    EXPECT_TRUE(ConvertArgument(Argument::None, nullptr, &out));
}
