// What the control host takes from a page: the control's <object> (by its
// class id or its type), its size and <param>s, and the control-host script
// blocks among the page's other scripts.
#include "tools/controlhost/control_page.h"

#include "tools/pagehost/plugin_element.h"

#include <gtest/gtest.h>

using namespace vexo::controlhost;
using vexo::pagehost::ScanPage;

namespace {

// A class id of our own for the scanner (not the control's).
const GUID kClass = {0x12345678, 0x9abc, 0xdef0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
// Written in lower case, while a case below has "Application/Vexo-Plugin" in the page: the type
// must match whatever its case.
constexpr char kType[] = "application/vexo-plugin";

// The text has braces and upper-case digits. The last eight bytes split after the second, so 0x11,
// 0x22 form the group 1122 and the other six the final group.
TEST(ControlPage, WritesClassIdsAsTheRegistryDoes) {
    EXPECT_EQ(ClassIdText(kClass), "{12345678-9ABC-DEF0-1122-334455667788}");
}

TEST(ControlPage, MatchesClassIdAttributesLikeABrowser) {
    const struct {
        const char* classid;
        bool names;
    } cases[] = {
        {"clsid:12345678-9ABC-DEF0-1122-334455667788", true},
        {"CLSID:12345678-9abc-def0-1122-334455667788", true},
        {"  clsid:{12345678-9ABC-DEF0-1122-334455667788} ", true},
        {"clsid: 12345678-9ABC-DEF0-1122-334455667788", true},
        {"12345678-9ABC-DEF0-1122-334455667788", false},
        {"clsid:12345678-9ABC-DEF0-1122-334455667789", false},
        {"clsid:12345678-9ABC-DEF0-1122-33445566778", false},
        {"clsid:", false},
        {"java:12345678-9ABC-DEF0-1122-334455667788", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesClass(c.classid, kClass), c.names) << c.classid;
}

// Either a matching class id or a matching type is enough, and the first such object in page order
// wins even when a later one matches by the other attribute. The name comes from id, or from name
// where there is no id, and an element without width and height gets the default size. Params of
// an earlier, unmatched object are not counted.
TEST(ControlPage, FindsTheFirstObjectOfTheClassOrType) {
    const struct {
        const char* what;
        const char* html;
        const char* name;  // null: no element
        int width, height;
        size_t params;
    } cases[] = {
        {"by class id",
         "<object id=\"player\" classid=\"clsid:12345678-9ABC-DEF0-1122-334455667788\" width=\"320\" height=240>"
         "<param name=\"URL\" value=\"vexo://x\"><param name=\"Autoplay\" value=\"1\"></object>",
         "player", 320, 240, 2},
        {"by type, after an object of another class",
         "<object id=\"other\" classid=\"clsid:00000000-0000-0000-0000-000000000001\"><param name=a value=b></object>"
         "<object name=\"second\" type=\"Application/Vexo-Plugin\"><param name=\"URL\" value=\"u\"></object>",
         "second", vexo::pagehost::kDefaultElementWidth, vexo::pagehost::kDefaultElementHeight, 1},
        {"an embed of the type is not an object",
         "<embed type=\"application/vexo-plugin\" width=\"10\" height=\"10\">", nullptr, 0, 0, 0},
        {"an object of another class and type",
         "<object classid=\"clsid:00000000-0000-0000-0000-000000000001\" type=\"video/x\"></object>", nullptr, 0, 0,
         0},
        {"the first of two matching objects",
         "<object id=\"one\" type=\"application/vexo-plugin\" width=\"100\" height=\"50\"></object>"
         "<object id=\"two\" classid=\"clsid:12345678-9ABC-DEF0-1122-334455667788\"></object>",
         "one", 100, 50, 0},
    };
    for (const auto& c : cases) {
        std::optional<ControlElement> element = FindControlElement(ScanPage(c.html), kClass, kType);
        if (!c.name) {
            EXPECT_FALSE(element) << c.what;
            // Skips the checks below, which would read an empty optional and a null name.
            continue;
        }
        ASSERT_TRUE(element) << c.what;
        EXPECT_EQ(element->name, c.name) << c.what;
        EXPECT_EQ(element->width, c.width) << c.what;
        EXPECT_EQ(element->height, c.height) << c.what;
        EXPECT_EQ(element->params.size(), c.params) << c.what;
    }
}

// Character references in a value are decoded: a&amp;b becomes a&b, and &#x4E2D; becomes three
// UTF-8 bytes. The second param is written in capitals to show that tag and attribute names match
// in either case.
TEST(ControlPage, KeepsParamsInPageOrderWithTheirTextDecoded) {
    std::optional<ControlElement> element = FindControlElement(
        ScanPage("<object type=\"application/vexo-plugin\">\n"
                 "  <param name=\"URL\" value=\"vexo://1|a&amp;b|&#x4E2D;|\">\n"
                 "  <PARAM NAME=\"Volume\" VALUE=\"250\">\n"
                 "</object>"),
        kClass, kType);
    ASSERT_TRUE(element);
    // Guards the two indexed reads that follow.
    ASSERT_EQ(element->params.size(), 2u);
    EXPECT_EQ(element->params[0].name, "URL");
    EXPECT_EQ(element->params[0].value, "vexo://1|a&b|\xE4\xB8\xAD|");
    EXPECT_EQ(element->params[1].name, "Volume");
    EXPECT_EQ(element->params[1].value, "250");
}

// The numbers at the right are the page's line numbers. An opening tag inside a JavaScript string
// (2) or an HTML comment (3) starts no block, and scripts of another type or none (4, 8) are
// passed over. The type matches in either case, with blanks around it (5) or without quotes (9).
TEST(ControlPage, FindsOnlyControlHostScriptBlocks) {
    const std::string html =
        "<html>\n"                                                               // 1
        "<script type=\"text/javascript\">var s = '<script type=\"text/x-controlhost\">';</script>\n"  // 2
        "<!-- <script type=\"text/x-controlhost\">get Hidden</script> -->\n"     // 3
        "<script for=\"player\" event=\"StateChanged(newState)\">log(newState);</script>\n"  // 4
        "<SCRIPT TYPE=' Text/X-ControlHost '>\n"                                 // 5
        "get Volume\n"                                                           // 6
        "</SCRIPT>\n"                                                            // 7
        "<script type=\"text/x-pagehost\">get volume</script>\n"                 // 8
        "<script type=text/x-controlhost>call Play</script>\n";                  // 9
    std::vector<vexo::pagehost::ScriptBlock> blocks = FindScriptBlocks(html, kControlHostScriptType);
    ASSERT_EQ(blocks.size(), 2u);
    // The text is taken as it stands, with the line break right after the opening tag.
    EXPECT_EQ(blocks[0].text, "\nget Volume\n");
    EXPECT_EQ(blocks[0].firstLine, 5);
    EXPECT_EQ(blocks[1].text, "call Play");
    EXPECT_EQ(blocks[1].firstLine, 9);
}

// Without a closing tag the block is kept, not dropped, and its text goes up to the last character
// of the page.
TEST(ControlPage, AnUnclosedScriptBlockRunsToTheEnd) {
    std::vector<vexo::pagehost::ScriptBlock> blocks =
        FindScriptBlocks("<script type=\"text/x-controlhost\">get URL\n", kControlHostScriptType);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].text, "get URL\n");
}

}  // namespace
