// Reading registry-script text: the tree it yields, and the texts it refuses.
#include "hosts/registration/registry_script.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {

// The tree in one line: roots and keys as [name] with an optional =[default],
// a flag before the name, values as val [name]=[text], children in braces.
std::wstring Dump(const ScriptKey& key) {
    // Values are printed ahead of subkeys whatever their order in the script, because a key holds
    // them in two separate lists. A missing default prints nothing and an empty one prints =[], so
    // the two can be told apart.
    std::wstring out;
    if (key.flag == KeyFlag::ForceRemove) out += L"ForceRemove ";
    if (key.flag == KeyFlag::NoRemove) out += L"NoRemove ";
    out += L"[" + key.name + L"]";
    if (key.defaultValue) out += L"=[" + *key.defaultValue + L"]";
    if (!key.values.empty() || !key.keys.empty()) {
        out += L"{";
        for (const ScriptValue& v : key.values) out += L" val [" + v.name + L"]=[" + v.text + L"]";
        for (const ScriptKey& k : key.keys) out += L" " + Dump(k);
        out += L" }";
    }
    return out;
}

std::wstring Dump(const RegistryScript& script) {
    std::wstring out;
    // A root without keys still prints, as "HKCR{ }". The last branch takes whatever is not one of
    // the first three roots.
    for (const ScriptRoot& root : script.roots) {
        if (!out.empty()) out += L" ";
        out += root.root == HKEY_CLASSES_ROOT    ? L"HKCR{"
               : root.root == HKEY_LOCAL_MACHINE ? L"HKLM{"
               : root.root == HKEY_CURRENT_USER  ? L"HKCU{"
                                                 : L"HKU{";
        for (const ScriptKey& k : root.keys) out += L" " + Dump(k);
        out += L" }";
    }
    return out;
}

// The first value holds quotes, braces and another placeholder on purpose. If the parser read
// inserted text again, as syntax or for placeholders, the printed tree would change.
const std::vector<Placeholder> kPlaceholders = {
    {L"MODULE", L"C:\\dir 'q' {b}\\%APPID%\\x.dll"},
    {L"APPID", L"{667d138a-e4b2-440b-8181-da73751cb5f3}"},
};

struct ParseCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made only of
    // letters, digits and underscores.
    const char* label;
    const wchar_t* text;
    const wchar_t* tree;
};

class ParsesTo : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsesTo, TheTreeItWrites) {
    const ScriptParseResult parsed = ParseRegistryScript(GetParam().text, kPlaceholders);
    // The error is a wide string, which a test message cannot stream directly, hence
    // PrintToString.
    ASSERT_TRUE(parsed.ok) << testing::PrintToString(parsed.error);
    EXPECT_EQ(Dump(parsed.script), GetParam().tree);
}

// Some cases are worth tracing. In 'a''b''' each doubled quote yields one quote and the last one
// closes the string, giving a'b'. In %%APPID%% each pair yields one percent sign, leaving the text
// %APPID% unexpanded. %appid% is found in spite of its case, as are the keywords, but a quoted
// 'NoRemove' or 'val' is a plain name.
const ParseCase kParseCases[] = {
    {"EmptyScript", L"  \r\n ", L""},
    {"RootNamesLongAndShort", L"HKEY_CLASSES_ROOT { } HKLM { } hkcu { } HKEY_USERS { }",
     L"HKCR{ } HKLM{ } HKCU{ } HKU{ }"},
    {"KeyWithDefault", L"HKCR { Name = s 'Text' }", L"HKCR{ [Name]=[Text] }"},
    {"KeyWithEmptyDefault", L"HKCR { 'Implemented Categories' = s '' }", L"HKCR{ [Implemented Categories]=[] }"},
    {"KeyWithoutDefaultIsNotEmptyDefault", L"HKCR{A}", L"HKCR{ [A] }"},
    {"Nesting", L"HKCR\n{\n  A\n  {\n    B = s 'b'\n    {\n      C\n    }\n  }\n  D\n}\n",
     L"HKCR{ [A]{ [B]=[b]{ [C] } } [D] }"},
    {"NamedValuesInsideKeys", L"HKCR { K = s 'd' { val V = s 'v' val 'Two Words' = s 'w' } }",
     L"HKCR{ [K]=[d]{ val [V]=[v] val [Two Words]=[w] } }"},
    {"Flags", L"HKCR { NoRemove CLSID { ForceRemove X { ForceRemove Y } } }",
     L"HKCR{ NoRemove [CLSID]{ ForceRemove [X]{ ForceRemove [Y] } } }"},
    {"KeywordsIgnoreCase", L"HKCR { noremove A { FORCEREMOVE B { VAL v = S 'x' } } }",
     L"HKCR{ NoRemove [A]{ ForceRemove [B]{ val [v]=[x] } } }"},
    {"QuotedKeywordsAreNames", L"HKCR { 'NoRemove' 'val' = s 's' }", L"HKCR{ [NoRemove] [val]=[s] }"},
    {"DoubledQuoteIsOneQuote", L"HKCR { 'it''s' = s 'a''b''' }", L"HKCR{ [it's]=[a'b'] }"},
    {"BracesAndEqualsInsideQuotes", L"HKCR { '{x}' = s '} = { val'  }", L"HKCR{ [{x}]=[} = { val] }"},
    {"DottedAndSlashedNames", L"HKCR { VexoInsert.VexoCtrl.1 application/vexo-plugin }",
     L"HKCR{ [VexoInsert.VexoCtrl.1] [application/vexo-plugin] }"},
    {"PlaceholdersInNamesAndValues", L"HKCR { '%APPID%' = s 'id %APPID% end' { val AppID = s '%appid%' } }",
     L"HKCR{ [{667d138a-e4b2-440b-8181-da73751cb5f3}]=[id {667d138a-e4b2-440b-8181-da73751cb5f3} end]{ "
     L"val [AppID]=[{667d138a-e4b2-440b-8181-da73751cb5f3}] } }"},
    {"PlaceholderValueIsNeverReadAsScript", L"HKCR { S = s '%MODULE%, 102' }",
     L"HKCR{ [S]=[C:\\dir 'q' {b}\\%APPID%\\x.dll, 102] }"},
    {"DoublePercentIsOnePercent", L"HKCR { P = s '100%% of %%APPID%%' }", L"HKCR{ [P]=[100% of %APPID%] }"},
};

// Cases get readable names such as RegistryScript/ParsesTo.TheTreeItWrites/Nesting instead of an
// index.
INSTANTIATE_TEST_SUITE_P(RegistryScript, ParsesTo, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

struct RefusedCase {
    const char* label;
    const wchar_t* text;
    const wchar_t* reason;  // part of the error text
    // The line the error must name, counted from 1.
    int line;
};

class Refuses : public testing::TestWithParam<RefusedCase> {};

// Checks a refusal from three sides: no roots come back, the error contains the reason, and it
// begins with the line. The reason is only a fragment, so the rest of the wording may change
// freely.
TEST_P(Refuses, WithNoTreeAndTheLine) {
    const ScriptParseResult parsed = ParseRegistryScript(GetParam().text, kPlaceholders);
    EXPECT_FALSE(parsed.ok);
    EXPECT_TRUE(parsed.script.roots.empty()) << "a refused script yields nothing to write";
    EXPECT_NE(parsed.error.find(GetParam().reason), std::wstring::npos) << testing::PrintToString(parsed.error);
    EXPECT_EQ(parsed.error.rfind(L"line " + std::to_wstring(GetParam().line) + L":", 0), 0u)
        << testing::PrintToString(parsed.error);
}

const RefusedCase kRefusedCases[] = {
    {"UnknownRoot", L"HKCR { }\nHKEY_NOWHERE { }", L"unknown root key", 2},
    {"RootWithoutBrace", L"HKCR A", L"'{' after the root key", 1},
    {"MissingClosingBrace", L"HKCR\n{\n  A\n  {\n", L"'}' missing", 5},
    {"StrayClosingBrace", L"HKCR { } }", L"root key name expected", 1},
    {"UnterminatedQuote", L"HKCR { A = s 'open\n }", L"closing quote", 1},
    {"UnknownPlaceholder", L"HKCR { A = s '%NOPE%' }", L"unknown placeholder %NOPE%", 1},
    {"UnclosedPercent", L"HKCR {\nA = s '50%' }", L"without its closing", 2},
    {"OtherValueType", L"HKCR { A = d '5' }", L"only string values", 1},
    {"UnquotedValue", L"HKCR { A = s text }", L"quoted string expected", 1},
    {"TwoFlags", L"HKCR { NoRemove ForceRemove A }", L"one flag", 1},
    {"FlagWithoutName", L"HKCR { ForceRemove }", L"a name expected", 1},
    {"KeywordAsName", L"HKCR { A { val val = s 'x' } }", L"only in quotes", 1},
    {"ValueAtRootLevel", L"HKCR { val V = s 'x' }", L"only in quotes", 1},
    {"PathAsKeyName", L"HKCR { 'A\\B' }", L"not a path", 1},
    {"PlaceholderMakingAPath", L"HKCR { '%MODULE%' }", L"not a path", 1},
    {"EmptyName", L"HKCR { '' = s 'x' }", L"empty name", 1},
    {"ErrorAfterGoodKeys", L"HKCR { A = s 'a' { B } }\nHKLM { C = s }", L"quoted string expected", 2},
};

// This may share the RegistryScript prefix with the table above, since the fixture's name is part
// of the full test name and keeps the two apart.
INSTANTIATE_TEST_SUITE_P(RegistryScript, Refuses, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

}  // namespace
