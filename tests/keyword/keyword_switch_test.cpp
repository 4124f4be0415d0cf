// The keyword filter's switch file.
#include "services/keyword/keyword_switch.h"
#include "services/scrambled/scrambled_file.h"
#include "tests/keyword/keyword_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

// The program name is compared as a whole and without regard to case: "vantrelweb" gets its own
// element, while "VantrelWeb2" and an empty name fall back to "keyword".
TEST(KeywordSwitch, TheSiblingBrowserFollowsItsOwnElement) {
    EXPECT_EQ(KeywordSwitchElement(L"VantrelWeb"), L"vtkeyword");
    EXPECT_EQ(KeywordSwitchElement(L"vantrelweb"), L"vtkeyword");
    EXPECT_EQ(KeywordSwitchElement(L"iexplore"), L"keyword");
    EXPECT_EQ(KeywordSwitchElement(L"VantrelWeb2"), L"keyword");
    EXPECT_EQ(KeywordSwitchElement(L""), L"keyword");
}

TEST(KeywordSwitch, OnlyAnEnableOfZeroTurnsTheFilterOff) {
    TempDir dir;
    const std::wstring path = dir.File(L"WP110.xml");
    // Each row gives the file's XML, the element asked for and the expected state. Any doubt
    // leaves the filter on: a missing element or attribute, a value such as 2, or XML whose root
    // is not closed, even with an enable of 0 in it. An enable of 0 under the other program's
    // element has no effect.
    const struct {
        const char* name;
        const wchar_t* xml;
        const wchar_t* element;
        bool enabled;
    } cases[] = {
        {"enable 0", L"<wp><keyword enable=\"0\"/></wp>", L"keyword", false},
        {"enable 1", L"<wp><keyword enable=\"1\"/></wp>", L"keyword", true},
        {"enable 2", L"<wp><keyword enable=\"2\"/></wp>", L"keyword", true},
        {"no enable", L"<wp><keyword/></wp>", L"keyword", true},
        {"no element", L"<wp><other enable=\"0\"/></wp>", L"keyword", true},
        {"the other program's element", L"<wp><vtkeyword enable=\"0\"/></wp>", L"keyword", true},
        {"its own element", L"<wp><keyword enable=\"1\"/><vtkeyword enable=\"0\"/></wp>", L"vtkeyword", false},
        {"any root name", L"<?xml version=\"1.0\"?><Settings><keyword enable=\"0\"/></Settings>", L"keyword",
         false},
        {"not XML", L"<wp><keyword enable=\"0\"/>", L"keyword", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is written again for each row, so a failed write must end the test before
        // an older file is judged.
        ASSERT_TRUE(WriteScrambledXml(path, c.xml));
        EXPECT_EQ(KeywordFilterEnabled(path, c.element), c.enabled);
    }
}

TEST(KeywordSwitch, AnUnreadableFileLeavesTheFilterOn) {
    TempDir dir;
    const std::wstring path = dir.File(L"WP110.xml");
    // This has to come before the first write, while the path does not exist yet.
    EXPECT_TRUE(KeywordFilterEnabled(path, L"keyword")) << "missing";
    ASSERT_TRUE(WriteFileBytes(path, ""));
    EXPECT_TRUE(KeywordFilterEnabled(path, L"keyword")) << "empty";
    ASSERT_TRUE(WriteFileBytes(path, "<wp><keyword enable=\"0\"/></wp>"));
    EXPECT_TRUE(KeywordFilterEnabled(path, L"keyword")) << "not scrambled";
    // The control: the text that was ignored unscrambled now turns the filter off, so the envelope
    // made the difference.
    ASSERT_TRUE(WriteScrambledXml(path, L"<wp><keyword enable=\"0\"/></wp>"));
    EXPECT_FALSE(KeywordFilterEnabled(path, L"keyword")) << "the same text scrambled";
}

}  // namespace
}  // namespace vexo::test
