// Writing parsed scripts into the registry and taking them out, in a tree of
// the test's own under HKCU\Software\VexoTests.
#include "hosts/registration/registry_script.h"
#include "hosts/registration/registry_script_apply.h"
#include "tests/registration/registry_snapshot.h"

#include <objbase.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// Gives each test a key of its own, named by a fresh GUID, so that tests neither meet each other's
// leftovers nor depend on their order. Scripts go in through Parse, and Tree reads the result back
// for comparison with a tree built by hand.
class ScriptInPrivateTree : public testing::Test {
protected:
    ScriptInPrivateTree() {
        GUID id;
        ::CoCreateGuid(&id);
        wchar_t text[39];
        ::StringFromGUID2(id, text, 39);
        name_ = text;
        path_ = L"Software\\VexoTests\\" + name_;
    }
    // DeleteTree takes a missing key as success, so this also suits tests that write nothing.
    ~ScriptInPrivateTree() override { DeleteTree(HKEY_CURRENT_USER, path_); }

    // The script body placed inside the test's own key.
    RegistryScript Parse(const std::wstring& body, std::wstring module = L"C:\\p\\x.dll") {
        // The wrapping keys are all NoRemove, so unregistering a body leaves the test's own key
        // standing if it exists. %TEST% is in quotes because the GUID's braces would otherwise be
        // read as script syntax.
        const std::wstring text =
            L"HKCU { NoRemove Software { NoRemove VexoTests { NoRemove '%TEST%' {\n" + body + L"\n} } } }";
        ScriptParseResult parsed = ParseRegistryScript(
            text, {{L"TEST", name_}, {L"MODULE", module}, {L"APPID", L"{667d138a-e4b2-440b-8181-da73751cb5f3}"}});
        // An ASSERT would not compile here, since it returns without a value. After a failure the
        // caller goes on with whatever script the result holds.
        EXPECT_TRUE(parsed.ok) << testing::PrintToString(parsed.error);
        return parsed.script;
    }

    RegistryTree Tree() const { return Snapshot({{HKEY_CURRENT_USER, path_}}); }
    // A path below the test's key, as Snapshot names it.
    std::wstring At(const std::wstring& relative) const {
        // Gives the form used in trees, with the root's short name in front: At(L"Shared") is
        // HKCU\Software\VexoTests\{...}\Shared. An empty argument gives the test's own key without
        // a trailing backslash.
        return L"HKCU\\" + path_ + (relative.empty() ? L"" : L"\\" + relative);
    }
    // The same path without the root, as the registry helpers take it next to a separate HKEY.
    std::wstring Key(const std::wstring& relative) const { return path_ + L"\\" + relative; }

    std::wstring name_;
    std::wstring path_;
};

// Mixes the cases that behave differently: Classes has no flag, Class and Programmable are
// ForceRemove, and Shared is NoRemove and holds both a subkey and a value. A change here needs the
// same change in ClassTree.
const wchar_t kClassScript[] =
    L"Classes = s 'top'\n"
    L"{\n"
    L"    ForceRemove Class = s 'VexoCtrl Class'\n"
    L"    {\n"
    L"        val AppID = s '%APPID%'\n"
    L"        InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }\n"
    L"        ForceRemove Programmable\n"
    L"        'Implemented Categories' = s ''\n"
    L"    }\n"
    L"}\n"
    L"NoRemove Shared { Ours = s 'o' val Mine = s 'm' }\n";

RegistryTree ClassTree(const std::wstring& at, const std::wstring& module) {
    RegistryTree t;
    // The test's own key has no values but is part of what Tree returns, so it has to be listed.
    AddKey(&t, at);
    AddValue(&t, at + L"\\Classes", L"", L"top");
    AddValue(&t, at + L"\\Classes\\Class", L"", L"VexoCtrl Class");
    AddValue(&t, at + L"\\Classes\\Class", L"AppID", L"{667d138a-e4b2-440b-8181-da73751cb5f3}");
    AddValue(&t, at + L"\\Classes\\Class\\InprocServer32", L"", module);
    AddValue(&t, at + L"\\Classes\\Class\\InprocServer32", L"ThreadingModel", L"Apartment");
    AddKey(&t, at + L"\\Classes\\Class\\Programmable");
    AddValue(&t, at + L"\\Classes\\Class\\Implemented Categories", L"", L"");
    AddValue(&t, at + L"\\Shared", L"Mine", L"m");
    AddValue(&t, at + L"\\Shared\\Ours", L"", L"o");
    return t;
}

TEST_F(ScriptInPrivateTree, RegisterWritesEveryKeyAndValueAndNothingElse) {
    ASSERT_EQ(RegisterScript(Parse(kClassScript)), S_OK);
    EXPECT_EQ(Differences(ClassTree(At(L""), L"C:\\p\\x.dll"), Tree()), "");
}

TEST_F(ScriptInPrivateTree, ModulePathWithScriptCharactersIsStoredVerbatim) {
    // Read as script, this path would close the quote, end the key and add a value. Expanded a
    // second time, %APPID% would turn into the GUID and %% into one percent sign. It is only
    // stored, so no such file has to exist.
    const std::wstring module = L"C:\\it's {here}\\'} = { val X = s 'y'\\%APPID%\\%%\\x.dll";
    ASSERT_EQ(RegisterScript(Parse(kClassScript, module)), S_OK);
    EXPECT_EQ(Differences(ClassTree(At(L""), module), Tree()), "");
}

TEST_F(ScriptInPrivateTree, ForceRemoveRecreatesTheKeyWithoutStaleContent) {
    ASSERT_EQ(RegisterScript(Parse(kClassScript)), S_OK);
    // Stale content goes in at three places: a subkey with another below it, a value on the
    // flagged key, and a value on InprocServer32. The last has no flag of its own and is cleared
    // only because it lies inside Class.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Classes\\Class\\Stale\\Deeper"), L"old", L"1"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Classes\\Class"), L"StaleValue", L"2"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Classes\\Class\\InprocServer32"), L"StaleValue", L"3"));
    // Outside every ForceRemove key: registration leaves it.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Shared"), L"Theirs", L"4"));

    ASSERT_EQ(RegisterScript(Parse(kClassScript)), S_OK);
    RegistryTree expected = ClassTree(At(L""), L"C:\\p\\x.dll");
    AddValue(&expected, At(L"Shared"), L"Theirs", L"4");
    EXPECT_EQ(Differences(expected, Tree()), "");
}

TEST_F(ScriptInPrivateTree, UnregisterRemovesWhatTheScriptNames) {
    const RegistryScript script = Parse(kClassScript);
    ASSERT_EQ(RegisterScript(script), S_OK);
    ASSERT_EQ(UnregisterScript(script), S_OK);
    // The NoRemove keys stay, emptied of what the script named.
    RegistryTree expected;
    AddKey(&expected, At(L""));
    // Classes has no flag and goes completely, while Shared stays through NoRemove but loses Ours
    // and Mine.
    AddKey(&expected, At(L"Shared"));
    EXPECT_EQ(Differences(expected, Tree()), "");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, path_));
}

TEST_F(ScriptInPrivateTree, UnregisterKeepsNoRemoveKeysAndKeysItDoesNotName) {
    const RegistryScript script = Parse(kClassScript);
    ASSERT_EQ(RegisterScript(script), S_OK);
    // Another program's keys and values beside and below ours.
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Shared"), L"Theirs", L"4"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Shared\\TheirKey"), L"", L"5"));
    // A key three levels down is enough to hold InprocServer32, Class and Classes in place.
    ASSERT_TRUE(CreateKey(HKEY_CURRENT_USER, Key(L"Classes\\Class\\InprocServer32\\Foreign")));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, Key(L"Sibling"), L"", L"6"));

    ASSERT_EQ(UnregisterScript(script), S_OK);
    RegistryTree expected;
    AddKey(&expected, At(L""));
    AddValue(&expected, At(L"Sibling"), L"", L"6");
    // Classes and Class stay only because a key they hold is not the script's;
    // the values the script names are gone from them.
    AddValue(&expected, At(L"Classes"), L"", L"top");
    AddValue(&expected, At(L"Classes\\Class"), L"", L"VexoCtrl Class");
    AddValue(&expected, At(L"Classes\\Class\\InprocServer32"), L"", L"C:\\p\\x.dll");
    AddKey(&expected, At(L"Classes\\Class\\InprocServer32\\Foreign"));
    AddValue(&expected, At(L"Shared"), L"Theirs", L"4");
    AddValue(&expected, At(L"Shared\\TheirKey"), L"", L"5");
    EXPECT_EQ(Differences(expected, Tree()), "");
}

TEST_F(ScriptInPrivateTree, UnregisterOfWhatIsNotThereSucceeds) {
    EXPECT_EQ(UnregisterScript(Parse(kClassScript)), S_OK);
    RegistryTree nothing;
    // An empty tree means that the test's key does not exist either, so unregistering did not
    // create it on the way.
    EXPECT_EQ(Differences(nothing, Tree()), "");
}

TEST_F(ScriptInPrivateTree, RegisteringTwiceLeavesOneSet) {
    const RegistryScript script = Parse(kClassScript);
    ASSERT_EQ(RegisterScript(script), S_OK);
    // The second run finds Classes and Shared in place and writes over them, while Class is
    // removed and made anew. Both ways must end in the same tree.
    ASSERT_EQ(RegisterScript(script), S_OK);
    EXPECT_EQ(Differences(ClassTree(At(L""), L"C:\\p\\x.dll"), Tree()), "");
}

TEST_F(ScriptInPrivateTree, RefusedScriptWritesNothing) {
    // The first root block is well formed and would create the test's key. The second has no
    // quoted text after "s", which must void the first block too.
    const std::wstring text = L"HKCU { NoRemove Software { NoRemove VexoTests { '" + name_ +
                              L"' = s 'written?' { A = s 'a' } } } }\nHKCU { B = s }";
    const ScriptParseResult parsed = ParseRegistryScript(text, {});
    ASSERT_FALSE(parsed.ok);
    // A refused script comes back without roots, so applying it succeeds and does nothing.
    EXPECT_EQ(RegisterScript(parsed.script), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, path_));
}

}  // namespace
