// The page scanner: the plug-in elements of a page and its page-host script
// blocks, through quoting, letter case, character references, comments and
// other scripts; and which element a browser would make the instance for.
#include "tests/pagehost/case_name.h"
#include "tools/pagehost/html_entities.h"
#include "tools/pagehost/page_scanner.h"
#include "tools/pagehost/plugin_element.h"

#include <gtest/gtest.h>

using namespace vexo::pagehost;

namespace {

// One line per page: each element as tag(name="value" ...){param="value" ...}, each script block as
// script@<first line><body>.
std::string Summary(const Page& page) {
    std::string out;
    // Joins attributes with single spaces and puts quotes around the value even when it is empty,
    // so an attribute without a value shows as hidden="".
    auto list = [](const std::vector<Attribute>& attributes) {
        std::string s;
        for (const Attribute& a : attributes) s += (s.empty() ? "" : " ") + a.name + "=\"" + a.value + "\"";
        return s;
    };
    for (const PageElement& e : page.elements) {
        // Names and tags are written as the scanner returned them, so the expected text also shows
        // whose letter case is kept: the tag comes out in lower case, attribute names as the page
        // has them.
        out += (out.empty() ? "" : " ") + e.tag + "(" + list(e.attributes) + ")";
        if (!e.params.empty()) out += "{" + list(e.params) + "}";
    }
    for (const ScriptBlock& script : page.scripts)
        out += (out.empty() ? "" : " ") + ("script@" + std::to_string(script.firstLine) + "<" + script.text + ">");
    return out;
}

// The first field names the case in failure messages and, through CaseName, in the test's own
// name, so it has to differ from case to case.
struct ScanCase {
    const char* what;
    const char* html;
    const char* summary;
};

const ScanCase kScanCases[] = {
    {"quoting", "<embed type=\"application/vexo-plugin\" src=a.avi width='640' hidden>",
     "embed(type=\"application/vexo-plugin\" src=\"a.avi\" width=\"640\" hidden=\"\")"},
    {"letter case", "<EMBED Type=\"X\" URL=\"vexo://a\">", "embed(Type=\"X\" URL=\"vexo://a\")"},
    {"references", "<embed url=\"a?x=1&amp;y=2&lt;&#39;&#x4E2D;&unknown;&amp\">",
     "embed(url=\"a?x=1&y=2<'\xE4\xB8\xAD&unknown;&amp\")"},
    {"params", "<object id=p classid=\"clsid:1\"><param name=\"URL\" value=\"v://1\"><PARAM NAME=Autoplay VALUE=0>"
               "<param value=\"nameless\"></object><param name=\"outside\" value=\"x\">",
     "object(id=\"p\" classid=\"clsid:1\"){URL=\"v://1\" Autoplay=\"0\"}"},
    {"embed inside object", "<object type=t><param name=a value=1><embed type=t src=b></object>",
     "object(type=\"t\"){a=\"1\"} embed(type=\"t\" src=\"b\")"},
    {"comment", "<!-- <embed type=x> --><embed id=real>", "embed(id=\"real\")"},
    {"other script", "<script>var s = \"<embed type=x>\";</script><embed id=after>", "embed(id=\"after\")"},
    {"page-host script", "<script type=\" TEXT/X-PageHost \">get url\ncall play</script>",
     "script@1<get url\ncall play>"},
    {"script lines", "<html>\n<body>\n<script type=text/x-pagehost>\nget a\n</script>\n"
                     "<script type=text/x-pagehost>get b</script>",
     "script@3<\nget a\n> script@6<get b>"},
    {"style body", "<style>a<embed{}</style><embed id=s>", "embed(id=\"s\")"},
    {"repeated attribute", "<embed id=a ID=b>", "embed(id=\"a\")"},
    {"spacing and slash", "<embed  src = \"x\" / >", "embed(src=\"x\")"},
    {"cut short", "<embed src=\"never closed", "embed(src=\"never closed\")"},
    {"text with <", "a < b and <3 and <embed id=x>", "embed(id=\"x\")"},
    {"document around it", "<!DOCTYPE html><html><body><p>hi</p><embed id=x></body></html>", "embed(id=\"x\")"},
    {"nothing", "<p>no plug-in here</p>", ""},
};

// googletest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }

class PageScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PageScan, FindsTheElementsAndScripts) {
    // The whole page is compared as one text, so an element too many fails the case just as a
    // missing one does.
    EXPECT_EQ(Summary(ScanPage(GetParam().html)), GetParam().summary) << GetParam().html;
}

INSTANTIATE_TEST_SUITE_P(Pages, PageScan, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                             // googletest takes letters, digits and underscores in a test name,
                             // while the descriptions hold spaces, hyphens and a < sign.
                             return vexo::test::CaseName(info.param.what);
                         });

struct EntityCase {
    const char* text;
    const char* decoded;
};

// Decimal 20013 and hexadecimal 4E2D are the same character, so both give the same three bytes.
// Zero, a surrogate half and a number above 10FFFF are no characters and turn into EF BF BD, the
// replacement character. A reference that cannot be read is kept letter for letter, including its
// & and semicolon.
TEST(Entities, DecodeWhatTheyStandFor) {
    const EntityCase cases[] = {
        {"a&amp;b", "a&b"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#x4E2D;&#20013;", "\xE4\xB8\xAD\xE4\xB8\xAD"},
        {"&nbsp;", "\xC2\xA0"},
        {"&#0;&#xD800;&#x110000;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&amp", "&amp"},
        {"&bogus;", "&bogus;"},
        {"&#;&#x;&#12a;", "&#;&#x;&#12a;"},
        {"AT&T; a far away;", "AT&T; a far away;"},
    };
    for (const EntityCase& c : cases) EXPECT_EQ(DecodeEntities(c.text), c.decoded) << c.text;
}

// The matching object comes first in the page and still loses to the embed, and an embed of
// another type in between is passed over. The three arguments are type, id and url in page order.
TEST(PluginElementChoice, PrefersTheEmbedOfTheType) {
    Page page = ScanPage(
        "<object type=\"application/vexo-plugin\" id=o></object>"
        "<embed type=\"video/other\" id=wrong><embed type=\"application/vexo-plugin\" id=e url=u>");
    auto element = FindPluginElement(page, kPluginMimeType);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->tag, "embed");
    EXPECT_EQ(element->name, "e");
    ASSERT_EQ(element->arguments.size(), 3u);
    EXPECT_EQ(element->arguments[2].name, "url");
}

// The type is matched without regard to case, but names and values reach the arguments as written.
// The order matters to the check: four attributes, then the two params.
TEST(PluginElementChoice, TakesAnObjectWithItsParamsAfterItsAttributes) {
    Page page = ScanPage(
        "<object TYPE=\"Application/Vexo-Plugin\" id=o width=320 height=200>"
        "<param name=URL value=u><param name=Autoplay value=0></object>");
    auto element = FindPluginElement(page, kPluginMimeType);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->tag, "object");
    std::string names;
    for (const Attribute& a : element->arguments) names += a.name + "=" + a.value + ";";
    EXPECT_EQ(names, "TYPE=Application/Vexo-Plugin;id=o;width=320;height=200;URL=u;Autoplay=0;");
    EXPECT_EQ(element->width, 320);
    EXPECT_EQ(element->height, 200);
}

// An empty id counts as none, so the name is used; with neither, the element's name is empty and
// the element is still found.
TEST(PluginElementChoice, NamesTheElementByIdThenName) {
    struct Case {
        const char* html;
        const char* name;
    } cases[] = {
        {"<embed type=application/vexo-plugin id=a name=b>", "a"},
        {"<embed type=application/vexo-plugin id=\"\" name=b>", "b"},
        {"<embed type=application/vexo-plugin NAME=c>", "c"},
        {"<embed type=application/vexo-plugin>", ""},
    };
    for (const Case& c : cases) {
        // The scanned page is a temporary that is gone after this line, so the element read below
        // must not point into it.
        auto element = FindPluginElement(ScanPage(c.html), kPluginMimeType);
        ASSERT_TRUE(element) << c.html;
        EXPECT_EQ(element->name, c.name) << c.html;
    }
}

// Within embeds and within objects the page's order holds: o1 stands first in the page but comes
// after both embeds. The object's param has no bearing on its place.
TEST(PluginElementChoice, ListsEveryElementOfTheTypeEmbedsFirst) {
    Page page = ScanPage(
        "<object type=application/vexo-plugin id=o1></object><embed type=application/vexo-plugin id=e1>"
        "<embed type=video/other id=x><embed type=APPLICATION/VEXO-PLUGIN name=e2>"
        "<object type=application/vexo-plugin id=o2><param name=a value=b></object>");
    std::string names;
    for (const PluginElement& e : FindPluginElements(page, kPluginMimeType)) names += e.tag + ":" + e.name + ";";
    EXPECT_EQ(names, "embed:e1;embed:e2;object:o1;object:o2;");
    EXPECT_TRUE(FindPluginElements(ScanPage("<embed src=a.avi>"), kPluginMimeType).empty());
}

// A class id or a file to play does not make an element match; the type attribute alone decides.
TEST(PluginElementChoice, FindsNothingWithoutTheType) {
    EXPECT_FALSE(FindPluginElement(ScanPage("<embed type=video/other><object classid=x></object>"), kPluginMimeType));
    EXPECT_FALSE(FindPluginElement(ScanPage("<embed src=a.avi>"), kPluginMimeType));
}

// 77 is the fallback handed in, chosen to differ from the numbers in the values. Leading spaces
// and a px suffix in either case are accepted, but "12 px" with a space inside, a percentage, zero
// and plain text fall back. 99999 is cut to 4096.
TEST(PluginElementChoice, ReadsSizesAsABrowserDoesForPixels) {
    struct Case {
        const char* value;  // null: no attribute
        int size;
    } cases[] = {
        {"640", 640}, {" 12px", 12}, {"12PX", 12}, {"50%", 77}, {"", 77}, {"0", 77}, {"abc", 77}, {"12 px", 77},
        {"99999", 4096}, {nullptr, 77},
    };
    for (const Case& c : cases) {
        // Kept in a variable because the function takes a pointer. A null pointer means no
        // attribute, which is a different input from an empty value, though both end in the
        // fallback.
        std::string value = c.value ? c.value : "";
        EXPECT_EQ(ElementDimension(c.value ? &value : nullptr, 77), c.size) << (c.value ? c.value : "(none)");
    }
}

}  // namespace
