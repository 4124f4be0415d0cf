// Byte texts: the UTF-8 mark rule and the thread's ANSI code page.
#include "platform/text.h"
#include "services/xml/xml_doc.h"
#include "tests/xml/german_locale.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {

// Loads the bytes and returns attribute v of <r>, or "(failed)".
std::wstring LoadAndRead(const char* bytes) {
    CXmlDoc doc;
    CXmlNode r;
    if (!doc.Create() || !doc.LoadXmlBytes(bytes) || !doc.SelectSingleNode(L"r", r))
        return L"(failed)";
    return r.GetAttribute(L"v");
}

}  // namespace

TEST(XmlBytes, MarkIsDroppedOnlyDirectlyBeforeTheFirstTag) {
    struct Case {
        const char* name;
        const char* bytes;
        const wchar_t* expected;
    } cases[] = {
        {"mark then tag", "\xEF\xBB\xBF<r v=\"1\"/>", L"1"},
        {"no mark", "<r v=\"2\"/>", L"2"},
        {"mark then blank", "\xEF\xBB\xBF <r v=\"3\"/>", L"(failed)"},
        {"mark then newline", "\xEF\xBB\xBF\r\n<r v=\"4\"/>", L"(failed)"},
        {"mark alone", "\xEF\xBB\xBF", L"(failed)"},
        {"empty", "", L"(failed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadAndRead(c.bytes), c.expected);
    }
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    EXPECT_FALSE(doc.LoadXmlBytes(nullptr));
}

TEST(XmlBytes, TextIsReadInTheAnsiCodePageEvenAfterAMark) {
    ASSERT_EQ(::GetACP(), 936u);  // the test world runs with the users' code page
    const std::wstring chinese = L"映旋";
    const std::string gbk = "<r v=\"" + ToBytes(chinese, 936) + "\"/>";
    EXPECT_EQ(LoadAndRead(gbk.c_str()), chinese);

    // The mark does not switch to UTF-8: the rest is still code page text.
    const std::string utf8 = ToBytes(chinese, CP_UTF8);
    const std::string marked = "\xEF\xBB\xBF<r v=\"" + utf8 + "\"/>";
    EXPECT_EQ(LoadAndRead(marked.c_str()), ToWide(utf8, 936));
}

TEST(XmlBytes, TheThreadsCodePageDecidesNotTheSystems) {
    test::GermanLocale german;  // thread code page 1252, system still 936
    ASSERT_TRUE(german.active());
    EXPECT_EQ(LoadAndRead("<r v=\"caf\xE9\"/>"), L"caf\u00E9");
}
