// Script values to the VARIANTs Invoke gets, and results back.
#include "tools/controlhost/variant_values.h"

#include "platform/com.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::controlhost;
using vexo::pagehost::FormatValue;
using vexo::pagehost::ScriptValue;

namespace {

TEST(VariantValues, ScriptValuesBecomeTheVariantsAScriptEnginePasses) {
    ScriptValue null;
    null.kind = ScriptValue::kNull;
    const struct {
        ScriptValue value;
        VARTYPE type;
    } cases[] = {
        {ScriptValue(), VT_EMPTY},
        {null, VT_NULL},
        {ScriptValue::Bool(true), VT_BOOL},
        {ScriptValue::Int(-7), VT_I4},
        {ScriptValue::Double(1.5), VT_R8},
        {ScriptValue::String("a\xE4\xB8\xAD"), VT_BSTR},
    };
    // Each value goes to a VARIANT and back. The two are compared as printed by FormatValue, so a
    // change of kind that shows in the text, such as 1.5 losing its fraction, fails as well.
    for (const auto& c : cases) {
        Variant v;
        ASSERT_TRUE(ToVariant(c.value, v.get())) << FormatValue(c.value);
        EXPECT_EQ(v.type(), c.type) << FormatValue(c.value);
        ScriptValue back;
        ASSERT_TRUE(FromVariant(v.ref(), &back)) << FormatValue(c.value);
        EXPECT_EQ(FormatValue(back), FormatValue(c.value));
    }
    Variant text;
    ASSERT_TRUE(ToVariant(ScriptValue::String("a\xE4\xB8\xAD"), text.get()));
    EXPECT_STREQ(text.ref().bstrVal, L"a\x4E2D");
    Variant yes;
    ASSERT_TRUE(ToVariant(ScriptValue::Bool(true), yes.get()));
    // VARIANT_TRUE is -1, not 1, so a plain C++ true stored in boolVal would fail here.
    EXPECT_EQ(yes.ref().boolVal, VARIANT_TRUE);
}

TEST(VariantValues, ResultsOfEachTypeReadAsScriptValues) {
    LONG referenced = 320;
    const struct {
        // VT_UI4 with all bits set is 4294967295, above the largest LONG, 2147483647, so it comes
        // back as a double and prints with ".0". The largest LONG itself still prints as an
        // integer.
        VARTYPE type;
        LONG bits;
        const char* printed;
    } integers[] = {
        {VT_I2, -5, "-5"}, {VT_UI1, 200, "200"}, {VT_I4, 2147483647, "2147483647"}, {VT_UI4, -1, "4294967295.0"},
    };
    for (const auto& c : integers) {
        VARIANT v;
        v.vt = c.type;
        // The whole eight-byte value is cleared first, then the member matching the type is set.
        // For VT_UI1 the byte 200 must read as unsigned; as a signed byte it would be -56.
        v.llVal = 0;
        v.lVal = c.bits;
        if (c.type == VT_I2) v.iVal = static_cast<SHORT>(c.bits);
        if (c.type == VT_UI1) v.bVal = static_cast<BYTE>(c.bits);
        ScriptValue out;
        ASSERT_TRUE(FromVariant(v, &out)) << c.type;
        EXPECT_EQ(FormatValue(out), c.printed) << c.type;
    }
    // The variant holds just the address of referenced, and FromVariant has to follow it to reach
    // 320.
    VARIANT byReference;
    byReference.vt = VT_BYREF | VT_I4;
    byReference.plVal = &referenced;
    ScriptValue out;
    ASSERT_TRUE(FromVariant(byReference, &out));
    EXPECT_EQ(FormatValue(out), "320");

    VARIANT nullText;
    nullText.vt = VT_BSTR;
    nullText.bstrVal = nullptr;  // an empty BSTR may be null
    ASSERT_TRUE(FromVariant(nullText, &out));
    EXPECT_EQ(FormatValue(out), "\"\"");

    // An array has no script value, so the conversion answers false. The null parray means the
    // type alone has to decide this.
    VARIANT array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = nullptr;
    EXPECT_FALSE(FromVariant(array, &out));
}

}  // namespace
