// Registry strings: what is read, what leaves the caller's buffer alone.
#include "services/settings/reg_path.h"
#include "tests/settings/test_reg_key.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vexo;
using vexo::test::TestRegKey;

namespace {

// Nine characters and a zero, so it takes 10 of the 16 places in Buffer.
constexpr wchar_t kUntouched[] = L"untouched";

struct Buffer {
    wchar_t text[16];
    // After the copy, places 10 to 15 still hold '#', so a write behind the text can be seen too.
    Buffer() {
        for (wchar_t& c : text) c = L'#';
        std::wcscpy(text, kUntouched);
    }
};

}  // namespace

TEST(RegPath, WrittenStringsReadBack) {
    TestRegKey key;
    // Neither Created nor Deeper exists yet. The first WriteString has to create both levels.
    CRegPath path(HKEY_CURRENT_USER, key.path() + L"\\Created\\Deeper");
    ASSERT_TRUE(path.WriteString(L"Name", L"映旋 D:\\Vexo"));
    ASSERT_TRUE(path.WriteString(L"Empty", L""));

    // The base path and the sub-path are joined as they are.
    CRegPath parent(HKEY_CURRENT_USER, key.path() + L"\\Created\\");
    Buffer buffer;
    ASSERT_TRUE(parent.ReadString(L"Deeper", L"Name", buffer.text, sizeof buffer.text));
    EXPECT_STREQ(buffer.text, L"映旋 D:\\Vexo");
    // An empty string counts as read: the call succeeds and replaces the earlier text, unlike a
    // missing value.
    ASSERT_TRUE(path.ReadString(L"", L"Empty", buffer.text, sizeof buffer.text));
    EXPECT_STREQ(buffer.text, L"");
}

TEST(RegPath, OnlyStringValuesReachTheBuffer) {
    TestRegKey key;
    const DWORD number = 7;
    // These bytes are "ab" with its zero in UTF-16, so only the type REG_BINARY can be the reason
    // to refuse them.
    const BYTE bytes[] = {'a', 0, 'b', 0, 0, 0};
    // The literal adds one more zero, which gives the list its closing empty string.
    const wchar_t multi[] = L"a\0b\0";
    ASSERT_TRUE(key.SetRaw(L"", L"Dword", REG_DWORD, &number, sizeof number));
    ASSERT_TRUE(key.SetRaw(L"", L"Binary", REG_BINARY, bytes, sizeof bytes));
    ASSERT_TRUE(key.SetRaw(L"", L"Multi", REG_MULTI_SZ, multi, sizeof multi));
    // The right type, but one byte is only half a wchar_t.
    ASSERT_TRUE(key.SetRaw(L"", L"OneByte", REG_SZ, "a", 1));
    CRegPath path(HKEY_CURRENT_USER, key.path());

    struct Case {
        // Appended to the base path as it is, so a sub-key here brings its own leading backslash.
        const wchar_t* sub;
        const wchar_t* name;
    } cases[] = {
        {L"", L"Dword"},   {L"", L"Binary"},       {L"", L"Multi"},
        {L"", L"OneByte"}, {L"", L"NoSuchValue"},  {L"\\NoSuchKey", L"Dword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer buffer;
        EXPECT_FALSE(path.ReadString(c.sub, c.name, buffer.text, sizeof buffer.text));
        EXPECT_STREQ(buffer.text, kUntouched);
        EXPECT_EQ(buffer.text[15], L'#');
    }
}

TEST(RegPath, ReadStringsAreAlwaysTerminated) {
    TestRegKey key;
    // Built from single characters, so there is no final zero: 6 bytes are stored, and the reader
    // has to add the zero itself.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    const wchar_t full[] = {L'1', L'2', L'3', L'4', L'5', L'6'};
    ASSERT_TRUE(key.SetRaw(L"", L"Unterminated", REG_SZ, unterminated, sizeof unterminated));
    ASSERT_TRUE(key.SetRaw(L"", L"FillsBuffer", REG_SZ, full, sizeof full));
    ASSERT_TRUE(key.SetString(L"", L"TooLong", L"0123456789"));
    const wchar_t expand[] = L"%TEMP%\\x";
    ASSERT_TRUE(key.SetRaw(L"", L"Expand", REG_EXPAND_SZ, expand, sizeof expand));
    CRegPath path(HKEY_CURRENT_USER, key.path());

    struct Case {
        const wchar_t* name;
        // At most 16, less than the 20 places of the buffer, so the element at this index exists
        // and can be checked.
        DWORD bufferChars;
        const wchar_t* expected;
    } cases[] = {
        {L"Unterminated", 16, L"abc"},
        {L"FillsBuffer", 6, L"12345"},   // six characters, room for five and a zero
        {L"TooLong", 6, L"01234"},
        {L"Expand", 16, L"%TEMP%\\x"},   // read as stored, not expanded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buffer[20];
        for (wchar_t& ch : buffer) ch = L'#';
        // The size is passed in bytes: 6 characters are 12 bytes, of which the last two are for
        // the zero.
        ASSERT_TRUE(path.ReadString(L"", c.name, buffer, c.bufferChars * sizeof(wchar_t)));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.bufferChars], L'#');  // nothing beyond the given size
    }
}

TEST(RegPath, DeleteKeyRemovesOnlyLeafKeys) {
    TestRegKey key;
    ASSERT_TRUE(key.SetString(L"Leaf", L"v", L"1"));
    // Also creates Branch, which then has a sub-key and is no leaf.
    ASSERT_TRUE(key.SetString(L"Branch\\Child", L"v", L"1"));
    CRegPath path(HKEY_CURRENT_USER, key.path());

    EXPECT_TRUE(path.DeleteKey(L"Leaf"));
    EXPECT_FALSE(key.KeyExists(L"Leaf"));
    EXPECT_FALSE(path.DeleteKey(L"Branch"));
    // The refused delete must not have removed the child either.
    EXPECT_TRUE(key.KeyExists(L"Branch\\Child"));
    EXPECT_FALSE(path.DeleteKey(L"NoSuchKey"));
    // Here the base key itself is missing, which is reported as a failure as well.
    EXPECT_FALSE(CRegPath(HKEY_CURRENT_USER, key.path() + L"\\Missing").DeleteKey(L"x"));
}
