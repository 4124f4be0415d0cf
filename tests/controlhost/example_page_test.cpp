// The example page for page authors (examples/object.html) stays one the
// control host can run: its <object> names the control's class id from the
// type library, and its control-host script is understood.
#include "tests/support/temp_dir.h"
#include "tools/controlhost/control_commands.h"
#include "tools/controlhost/control_page.h"
#include "tools/pagehost/plugin_element.h"

#include "vexo_insert.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::controlhost;

namespace {

TEST(ExamplePage, NamesTheControlAndItsScriptIsUnderstood) {
    // The tests' data folder is tests/data of the source tree.
    const std::string html = test::ReadFileBytes(test::TestDataDir() + L"\\..\\..\\examples\\object.html");
    ASSERT_FALSE(html.empty());
    pagehost::Page page = pagehost::ScanPage(html);
    std::optional<ControlElement> element = FindControlElement(page, CLSID_VexoCtrl, "no/such-type");
    ASSERT_TRUE(element) << "the <object> names another class";
    EXPECT_EQ(element->name, "player");
    ASSERT_FALSE(element->params.empty());
    EXPECT_EQ(element->params[0].name, "URL");
    EXPECT_EQ(element->params[0].value, "VEXO_LINK");  // the placeholder a real link replaces

    std::vector<pagehost::ScriptBlock> blocks = FindScriptBlocks(html, kControlHostScriptType);
    ASSERT_EQ(blocks.size(), 1u);
    ControlScriptParse parse = ParseControlScript(blocks[0].text, blocks[0].firstLine);
    ASSERT_TRUE(parse.ok()) << "line " << parse.errorLine << ": " << parse.error;
    int waits = 0, destroys = 0;
    for (const ControlCommand& c : parse.commands) {
        waits += c.kind == ControlCommandKind::kWaitEvent && c.state == 3 ? 1 : 0;
        destroys += c.kind == ControlCommandKind::kDestroy ? 1 : 0;
    }
    EXPECT_GE(waits, 1) << "the page waits for play";
    EXPECT_EQ(destroys, 1);
}

}  // namespace
