// pagehost.exe with several plug-in elements on one page, with the probe
// plug-in: one library start for all of them, an instance each in its own
// place, commands and events addressed to one element, one element
// destroyed while the others live on, the library let go of and loaded
// again in the same run, and the stall probe's readings.
#include "tests/pagehost/case_name.h"
#include "tests/pagehost/page_host_fixture.h"
#include "tests/pagehost/test_plugin/probe_instance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace vexo;
using namespace vexo::test;

namespace {

// Writes pages with one or more plug-in elements, runs the page host on them as a child process
// and judges the run by its exit code and the lines it printed. Embed makes the element text, the
// fixture's WritePage adds the script block, and Run returns the output that ExpectInOrder and
// Count examine. The commands in a script act on the chosen element, the first one until a use
// command names another. With several elements the output lines carry the element's id, which is
// how a test tells whose instance was called. The picture test also reads back screenshots the
// child saved.
std::string Embed(const std::string& id, int width, int height) {
    return "<embed type=\"application/vexo-plugin\" id=\"" + id + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\">";
}

// Counts lines equal to the text from end to end. The in-order check shows that a line is there,
// not that it comes just once, so tests about a single start or shutdown need this as well.
int Count(const PageHostRun& run, const std::string& line) {
    return static_cast<int>(std::count(run.lines.begin(), run.lines.end(), line));
}

TEST_F(PageHost, GivesEachElementItsOwnInstanceFromOneLibraryStart) {
    std::wstring page = WritePage(Embed("left", 200, 100) + "\n<object type=\"application/vexo-plugin\" id=\"third\">"
                                                            "<param name=\"Volume\" value=\"7\"></object>\n" +
                                      Embed("right", 120, 80),
                                  "expect elementname \"left\"\n"
                                  "set greeting \"only left\"\n"
                                  "use right\n"
                                  "expect elementname \"right\"\n"
                                  "expect greeting \"hello\"\n"
                                  "call fire 5\n"
                                  "wait-event statechanged 5\n"
                                  "use third\n"
                                  "call param \"volume\"\n"
                                  "use left\n"
                                  "expect greeting \"only left\"\n"
                                  "call fire 6\n"
                                  "wait-event statechanged 6\n");
    // The object stands between the two embeds in the page, yet its lines are expected last.
    // Argument counts follow the markup: type, id, width and height make 4 for an embed, type, id
    // and one param make 3 for the object. The object gives no size and gets 300x150. The param is
    // written Volume and asked for as volume.
    PageHostRun run = Run(page, {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // Embeds come first, then objects, as the first element always was chosen.
    ExpectInOrder(run, {"element <embed> name \"left\" 200x100, 4 argument(s)",
                        "element <embed> name \"right\" 120x80, 4 argument(s)",
                        "element <object> name \"third\" 300x150, 3 argument(s)", "NP_Initialize 0",
                        "left: NPP_New 0", "left: NPP_SetWindow 0", "left: scriptable object ok", "right: NPP_New 0",
                        "right: NPP_SetWindow 0", "right: scriptable object ok", "third: NPP_New 0",
                        "expect elementname \"left\" ok", "use right", "expect elementname \"right\" ok",
                        "expect greeting \"hello\" ok", "right: statechanged 5", "wait-event statechanged 5 ok",
                        "call param \"volume\" = \"7\"", "expect greeting \"only left\" ok", "left: statechanged 6",
                        "wait-event statechanged 6 ok", "left: NPP_Destroy 0", "right: NPP_Destroy 0",
                        "third: NPP_Destroy 0", "NP_Shutdown 0", "leaked objects: 0", "rule violations: 0"});
    // Three instances share one library start, and the shutdown comes after the last of them is
    // destroyed.
    EXPECT_EQ(Count(run, "NP_Initialize 0"), 1) << run.Text();
    EXPECT_EQ(Count(run, "NP_Shutdown 0"), 1) << run.Text();
}

TEST_F(PageHost, DestroysOnlyTheChosenElement) {
    std::wstring page = WritePage(Embed("a", 100, 50) + Embed("b", 100, 50),
                                  "use b\n"
                                  "destroy\n"
                                  "destroy\n"
                                  "use a\n"
                                  "call fire 3\n"
                                  "wait-event statechanged 3\n"
                                  "expect greeting \"hello\"\n");
    // Exit code 0 shows that the second destroy, which finds no instance, is reported without
    // stopping the script.
    PageHostRun run = Run(page, {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    ExpectInOrder(run, {"b: destroy: NPP_SetWindow(null) 0, NPP_Destroy 0", "b: destroy: no instance",
                        "a: statechanged 3", "expect greeting \"hello\" ok", "a: NPP_SetWindow(null) 0",
                        "a: NPP_Destroy 0", "NP_Shutdown 0", "leaked objects: 0"});
    // The script's destroy prints one combined line that starts with "b: destroy:". The separate
    // line looked for here belongs to the teardown at the end of the run, where b has no instance
    // left.
    EXPECT_EQ(Count(run, "b: NPP_Destroy 0"), 0) << "destroyed once, by the script\n" << run.Text();
}

// A script that must fail, with the output lines expected in this order up to the failure.
struct AddressCase {
    const char* what;
    const char* script;
    std::vector<std::string> lines;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.what; }

// PageHost is a googletest fixture already, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PageHostAddressing : public PageHost, public ::testing::WithParamInterface<AddressCase> {};

// Commands that name the wrong element, or wait on one for another's event, stop the run.
TEST_P(PageHostAddressing, StopsWhenTheScriptAddressesTheWrongElement) {
    const AddressCase& c = GetParam();
    // Both elements are on every page here and a is the chosen one at the start.
    PageHostRun run = Run(WritePage(Embed("a", 100, 50) + Embed("b", 100, 50), c.script), {});
    EXPECT_EQ(run.exitCode, 1) << run.Text();
    ExpectInOrder(run, c.lines);
}

const AddressCase kAddressCases[] = {
    {"unknown id", "use c\nget greeting\n", {"use c failed: no element has that id", "script stopped at line 6"}},
    {"another element's event", "call fire 3\nuse b\nwait-event statechanged 3 300\n",
     {"use b", "a: statechanged 3", "wait-event statechanged 3 timed out after 300 ms"}},
    {"an event from before the reload", "call fire 3\nwait 300\nunload\nload\nwait-event statechanged 3 300\n",
     {"a: statechanged 3", "load: the page's elements are made anew", "wait-event statechanged 3 timed out after 300 ms"}},
    {"unload twice", "unload\nunload\n", {"unload: the library is freed", "unload failed: the plug-in is not loaded"}},
    {"load while loaded", "load\n", {"load failed: the plug-in is loaded already"}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, PageHostAddressing, ::testing::ValuesIn(kAddressCases),
                         [](const ::testing::TestParamInfo<AddressCase>& info) {
                             // Turns the free-form description into a name googletest accepts.
                             return vexo::test::CaseName(info.param.what);
                         });

TEST_F(PageHost, UnloadsAndLoadsTheLibraryAgainInOneRun) {
    // The greeting set before the unload must be back to "hello" after the load, which shows that
    // the instances are new and not kept over. Between the two, reading a property fails and
    // destroy finds no instance, and the script goes on after both.
    std::wstring page = WritePage(Embed("a", 100, 50) + Embed("b", 100, 50),
                                  "set greeting \"before\"\n"
                                  "unload\n"
                                  "expect-fail get greeting\n"
                                  "destroy\n"
                                  "load\n"
                                  "expect greeting \"hello\"\n"
                                  "use b\n"
                                  "call fire 4\n"
                                  "wait-event statechanged 4\n"
                                  "use a\n"
                                  "call fire 3\n"
                                  "wait-event statechanged 3\n");
    PageHostRun run = Run(page, {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // Instances go in page order, each losing its window before it is destroyed, and the library
    // shuts down after the last one. After the load the calls come in the order of a first start,
    // and the choice of a has survived the reload, since no use command comes before destroy or
    // the greeting check.
    ExpectInOrder(run, {"NP_Initialize 0", "a: NPP_SetWindow(null) 0", "a: NPP_Destroy 0",
                        "b: NPP_SetWindow(null) 0", "b: NPP_Destroy 0", "NP_Shutdown 0", "unload: the library is freed",
                        "expect-fail get greeting failed: no such property (as expected)", "a: destroy: no instance",
                        "NP_GetEntryPoints 0", "NP_Initialize 0", "a: NPP_New 0", "a: NPP_SetWindow 0",
                        "b: NPP_New 0", "b: scriptable object ok", "load: the page's elements are made anew",
                        "expect greeting \"hello\" ok", "b: statechanged 4", "wait-event statechanged 4 ok",
                        "a: statechanged 3", "wait-event statechanged 3 ok", "NP_Shutdown 0", "leaked objects: 0"});
    // One start and one shutdown for each of the two loads.
    EXPECT_EQ(Count(run, "NP_Initialize 0"), 2) << run.Text();
    EXPECT_EQ(Count(run, "NP_Shutdown 0"), 2) << run.Text();
}

TEST_F(PageHost, LeavesTheLibraryUnloadedWhenTheScriptEndsSo) {
    PageHostRun run = Run(WritePage(Embed("a", 100, 50), "unload\n"), {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // One element: the lines carry no name, as before.
    ExpectInOrder(run, {"NPP_New 0", "NPP_SetWindow(null) 0", "NPP_Destroy 0", "NP_Shutdown 0",
                        "unload: the library is freed", "leaked objects: 0"});
    // The library was shut down by the script, so the end of the run must not do it a second time.
    EXPECT_EQ(Count(run, "NP_Shutdown 0"), 1) << run.Text();
}

// The longest wait of the page's thread since the last reading, with the
// moment it began on the clock of the output's stamps.
TEST_F(PageHost, StallProbeReportsTheLongestWaitOfEachPeriod) {
    // Each stalls command closes a period: the first covers the start and a quiet wait, the second
    // the busy call and the short wait after it.
    std::wstring page = WritePage(Embed("a", 100, 50), "wait 300\nstalls\ncall busy 500\nwait 100\nstalls\n");
    PageHostRun run = Run(page, {L"--stall-probe", L"--timestamps"});
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    // The time stamp of the output line, the length of the longest wait and the moment it began,
    // the last two as the line reports them.
    struct Reading {
        double stamp, ms, at;
    };
    std::vector<Reading> readings;
    for (const std::string& line : run.lines) {
        Reading r{};
        // sscanf returns the number of values it read, so 3 picks out complete readings, and other
        // lines of the output are passed over.
        if (std::sscanf(line.c_str(), "@%lf stalls: longest %lf ms at @%lf", &r.stamp, &r.ms, &r.at) == 3)
            readings.push_back(r);
    }
    ASSERT_EQ(readings.size(), 2u) << run.Text();
    for (const Reading& r : readings) {
        EXPECT_GE(r.ms, 0) << run.Text();
        // A wait that began at 1000 and lasted 120 ended at 1120, so the line must be stamped
        // 1119.5 or later; the half millisecond is slack for the comparison.
        EXPECT_LE(r.at + r.ms, r.stamp + 0.5) << "the stall ended before it was read\n" << run.Text();
    }
    // A stall belongs to the period it ends in.
    EXPECT_GT(readings[1].at + readings[1].ms, readings[0].stamp) << run.Text();
    // The busy call kept the page's thread from answering for 500 ms.
    EXPECT_GE(readings[1].ms, 100) << run.Text();

    // The same page without the probe: the first stalls command has nothing to read, and the run
    // stops there with exit code 1 instead of printing an empty reading.
    PageHostRun without = Run(page, {});
    EXPECT_EQ(without.exitCode, 1) << without.Text();
    EXPECT_TRUE(without.Has("stalls failed: no stall probe (--stall-probe)")) << without.Text();
}

// The two lists run in parallel, one place for each size, and the test indexes both with the same
// number.
struct LayoutCase {
    const char* what;
    std::vector<SIZE> sizes;
    std::vector<POINT> places;  // each element's top left corner in the page window
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class PageHostLayout : public PageHost, public ::testing::WithParamInterface<LayoutCase> {};

// Each instance is told its element's place in the page.
TEST_P(PageHostLayout, PlacesTheElementsLeftToRightThenTopToBottom) {
    const LayoutCase& c = GetParam();
    std::string elements, script;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
        // The ids e0, e1 and so on exist so that the script can choose each element in turn and
        // ask its instance for the place it was told.
        std::string id = "e" + std::to_string(i);
        elements += Embed(id, c.sizes[i].cx, c.sizes[i].cy);
        script += "use " + id + "\nexpect place \"" + std::to_string(c.places[i].x) + "," +
                  std::to_string(c.places[i].y) + "\"\n";
    }
    PageHostRun run = Run(WritePage(elements, script), {});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
}

// The page has a margin of 8 and a gap of 8 between elements. In the first row the second element
// starts at 8 + 200 + 8 = 216. In the second case another 700 does not fit beside the first, so it
// starts a row at 8 + 100 + 8 = 116, and the 300 wide one goes beside it at 8 + 700 + 8 = 716.
// After the 1300 wide element the next row starts at 8 + 40 + 8 = 56.
const LayoutCase kLayouts[] = {
    {"one row", {{200, 100}, {120, 80}}, {{8, 8}, {216, 8}}},
    {"a new row when the row is full", {{700, 100}, {700, 60}, {300, 50}}, {{8, 8}, {8, 116}, {716, 116}}},
    {"a wide element has a row of its own", {{1300, 40}, {100, 40}}, {{8, 8}, {8, 56}}},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageHostLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return vexo::test::CaseName(info.param.what);
                         });

// What the page window shows: each instance's window at its place, page
// white between them; a resized element pushes the next one along.
TEST_F(PageHostPicture, ShowsEveryElementAtItsPlace) {
    // GDI+ has to be running in the test's own process before the pictures are loaded; the child
    // process does not provide it.
    ASSERT_TRUE(gdiplus_.Start());
    std::wstring first = dir_.File(L"first.png"), second = dir_.File(L"second.png");
    // The resize acts on a, the first element, and widens it by 100, so b moves from 216 to 316.
    // b's count of 2 is its first window call and the one for the move. The place is checked
    // before the second picture is taken.
    PageHostRun run = Run(WritePage(Embed("a", 200, 100) + Embed("b", 120, 80),
                                    "screenshot " + Quoted(first) +
                                        "\nresize 300 100\nuse b\nexpect place \"316,8\"\nexpect setwindowcalls 2\n"
                                        "screenshot " + Quoted(second) + "\n"),
                          {L"--expect-no-leaks"});
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    ExpectInOrder(run, {"a: resize 300 100: NPP_SetWindow 0", "b: moved: NPP_SetWindow 0"});
    // A COLORREF keeps red in its lowest byte, while Pixel returns red in the highest of three, so
    // the channels are put together again in that order.
    const uint32_t probe = (GetRValue(probe::kProbeColour) << 16) | (GetGValue(probe::kProbeColour) << 8) |
                           GetBValue(probe::kProbeColour);
    // The picture is as large as the content with its margins: 8 + 200 + 8 + 120 + 8 = 344 wide,
    // or 444 after the resize, and 8 + 100 + 8 = 116 high, set by the taller element.
    struct Shot {
        std::wstring path;
        int aWidth;  // b sits right of a
        SIZE page;
    } shots[] = {{first, 200, {344, 116}}, {second, 300, {444, 116}}};
    for (const Shot& shot : shots) {
        // Held for one pass of the loop, so the bitmap is freed before the fixture's GDI+ session
        // ends.
        GdipBitmap picture = Load(shot.path);
        ASSERT_TRUE(picture);
        ImageSize size = GetImageSize(picture.get());
        EXPECT_EQ(size.width, static_cast<unsigned>(shot.page.cx));
        EXPECT_EQ(size.height, static_cast<unsigned>(shot.page.cy));
        // Margin, a's width and gap: 216 in the first picture and 316 in the second, the same
        // place b reported.
        const int bLeft = 8 + shot.aWidth + 8;
        EXPECT_EQ(Pixel(picture.get(), 8, 8), probe);
        // The last pixel of a, at its lower right corner: 8 + 100 - 1 = 107 down. One step to the
        // right the gap begins, so the window is neither too small nor too large.
        EXPECT_EQ(Pixel(picture.get(), 7 + shot.aWidth, 107), probe);
        EXPECT_EQ(Pixel(picture.get(), 8 + shot.aWidth, 50), 0xFFFFFFu) << "the gap";
        EXPECT_EQ(Pixel(picture.get(), bLeft - 1, 50), 0xFFFFFFu) << "the gap";
        EXPECT_EQ(Pixel(picture.get(), bLeft, 8), probe);
        // b is 120 by 80, so its last pixel is 119 to the right and at 8 + 80 - 1 = 87. Row 88 is
        // still inside a's height but already page white under b.
        EXPECT_EQ(Pixel(picture.get(), bLeft + 119, 87), probe);
        EXPECT_EQ(Pixel(picture.get(), bLeft + 60, 88), 0xFFFFFFu) << "below the shorter element";
    }
}

}  // namespace
