// pagehost.exe end to end, with the probe plug-in: a page's element found,
// the plug-in found (by path or through the registry, as a browser finds
// it), started in a real window and scripted, its page events delivered,
// its window pictured, and the objects it leaks reported.
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/text.h"
#include "tests/pagehost/case_name.h"
#include "tests/pagehost/page_host_fixture.h"
#include "tests/pagehost/pagehost_process.h"
#include "tests/pagehost/private_registry.h"
#include "tests/pagehost/test_plugin/probe_instance.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace vexo;
using namespace vexo::test;

namespace {

// Six attributes, which the host reports as 6 argument(s). The &amp; has to reach the plug-in as a
// plain &, and the upper-case attribute names have to be found however a script spells them.
constexpr char kEmbed[] =
    "<embed type=\"application/vexo-plugin\" id=\"player\" width=\"320\" height=\"180\" "
    "URL=\"vexo://abc?x=1&amp;y=2\" AUTOPLAY=\"0\">";

// One run through the whole life of a page: library entry points, instance, window, scripting,
// events, then the same steps taken back. The last two script lines fail on purpose: a plain get
// or call that fails is only reported, so the script goes on and the exit code stays 0. Only the
// expect forms and wait-event turn a wrong outcome into a failed run.
TEST_F(PageHost, StartsThePluginScriptsItAndTakesThePageDownCleanly) {
    std::wstring page = WritePage(kEmbed,
                                  "get greeting\n"
                                  "set greeting \"bonjour\"\n"
                                  "expect greeting \"bonjour\"\n"
                                  "expect-fail get writeonly\n"
                                  "set writeonly 5\n"
                                  "expect count 5\n"
                                  "call add 20 22\n"
                                  "call param \"url\"\n"
                                  "call param \"Autoplay\"\n"
                                  "call param \"nothing\"\n"
                                  "get elementname\n"
                                  "call fire 3\n"
                                  "call fire 10\n"
                                  "wait-event statechanged 10\n"
                                  "call window\n"
                                  "call navigate \"http://127.0.0.1/next.html\"\n"
                                  "get nosuchthing\n"
                                  "call nosuchmethod\n");
    PageHostRun run = Run(page, {L"--page-url", L"http://127.0.0.1/top.html", L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // The order carries much of the test. "statechanged 3" comes after "call fire 3 = true", so
    // the event arrives once the call has returned, and wait-event 10 lets the event for 3 pass
    // by. The navigate line comes before the result of its call, because the host logs it while
    // the call is still running. At the end the window goes before the instance, and the instance
    // before the library.
    ExpectInOrder(run, {
                           "element <embed> name \"player\" 320x180, 6 argument(s)",
                           "NP_GetEntryPoints 0",
                           "NP_Initialize 0",
                           "NPP_New 0",
                           "NPP_SetWindow 0",
                           "scriptable object ok",
                           "get greeting = \"hello\"",
                           "set greeting \"bonjour\" ok",
                           "expect greeting \"bonjour\" ok",
                           "expect-fail get writeonly failed (as expected)",
                           "expect count 5 ok",
                           "call add 20 22 = 42",
                           "call param \"url\" = \"vexo://abc?x=1&y=2\"",
                           "call param \"Autoplay\" = \"0\"",
                           "call param \"nothing\" = undefined",
                           "get elementname = \"player\"",
                           "call fire 3 = true",
                           "statechanged 3",
                           "statechanged 10",
                           "wait-event statechanged 10 ok",
                           "call window = [object]",
                           "navigate http://127.0.0.1/next.html",
                           "call navigate \"http://127.0.0.1/next.html\" = true",
                           "get nosuchthing failed: no such property",
                           "call nosuchmethod failed: no such method",
                           "NPP_SetWindow(null) 0",
                           "NPP_Destroy 0",
                           "NP_Shutdown 0",
                           "leaked objects: 0",
                           "rule violations: 0",
                       });
}

TEST_F(PageHost, FindsThePluginWhereTheRegistrationPutsIt) {
    std::wstring page = WritePage(kEmbed, "expect elementname \"player\"\n");
    PrivateRegistry registry;
    // The tree is still empty here, so exit code 3 shows that the host finds nothing by other
    // means and that the later success is due to the registration alone. The runs that pass false
    // as last argument name their own source for the plug-in, a registry tree or a --plugin path.
    PageHostRun unregistered = Run(page, {L"--registry-root", registry.path()}, false);
    EXPECT_EQ(unregistered.exitCode, 3) << unregistered.Text();
    EXPECT_TRUE(unregistered.Has("error: no plug-in is registered for application/vexo-plugin"))
        << unregistered.Text();

    // This has to succeed before RegisterPlugin runs, since without the redirection the keys would
    // go to the real HKEY_LOCAL_MACHINE.
    ASSERT_TRUE(registry.Redirect());
    ASSERT_TRUE(RegisterPlugin(HKEY_LOCAL_MACHINE, L"@vexo.test/VexoInsert", ProbePluginPath()));
    // The redirection covers this process only. The child is given the tree by its path, which is
    // relative to the real HKEY_CURRENT_USER, so nothing is lost by ending it before the run.
    registry.EndRedirect();
    PageHostRun run = Run(page, {L"--registry-root", registry.path(), L"--expect-no-leaks"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    // The output lines are compared as bytes, so the wide path is converted to UTF-8 first.
    EXPECT_TRUE(run.Has("plugin " + ToBytes(ProbePluginPath(), CP_UTF8) +
                        " from HKLM\\SOFTWARE\\MozillaPlugins\\@vexo.test/VexoInsert"))
        << run.Text();
    EXPECT_TRUE(run.Has("expect elementname \"player\" ok")) << run.Text();
}

TEST_F(PageHost, GivesThePluginTheTopPageAddressHoweverDeepTheFrames) {
    std::wstring page = WritePage(kEmbed, "get pageurl\nget framedepth\n");
    // Zero frames is the plug-in directly in the top page, and 4 makes it climb through several
    // parents. The address must stay that of the top page each time, while framedepth follows the
    // number: --frames 4 gives "get framedepth = 4".
    for (int frames : {0, 1, 4}) {
        PageHostRun run = Run(page, {L"--frames", std::to_wstring(frames), L"--page-url",
                                     L"http://127.0.0.1/top.html", L"--expect-no-leaks"});
        EXPECT_EQ(run.exitCode, 0) << run.Text();
        EXPECT_TRUE(run.Has("get pageurl = \"http://127.0.0.1/top.html\"")) << frames << " frame(s)\n" << run.Text();
        EXPECT_TRUE(run.Has("get framedepth = " + std::to_string(frames))) << run.Text();
    }
    // Without an address the page is its file.
    PageHostRun run = Run(page, {});
    std::string url = run.Starting("get pageurl = ");
    // rfind with position 0 can match only at the start, so a result of 0 means the line begins
    // with this text.
    EXPECT_EQ(url.rfind("get pageurl = \"file:///"), 0u) << run.Text();
    EXPECT_NE(url.find("/page.html\""), std::string::npos) << url;
}

// The param elements count as arguments beside the attributes: type, id, width and height plus URL
// and Volume make the 6 in the element line. Their names are matched without regard to case too,
// as "VOLUME" finds "Volume".
TEST_F(PageHost, TakesAnObjectElementWithItsParams) {
    std::wstring page = WritePage(
        "<object type=\"application/vexo-plugin\" id=\"obj\" width=\"200\" height=\"100\">"
        "<param name=\"URL\" value=\"vexo://from-param\"><param name=\"Volume\" value=\"70\"></object>",
        "call param \"url\"\ncall param \"VOLUME\"\nget elementname\n");
    PageHostRun run = Run(page, {});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    ExpectInOrder(run, {"element <object> name \"obj\" 200x100, 6 argument(s)",
                        "call param \"url\" = \"vexo://from-param\"", "call param \"VOLUME\" = \"70\"",
                        "get elementname = \"obj\""});
}

// One script that must end the run early. `lines` are expected in the order given, and `absent` is
// null when there is no line to rule out.
struct FailingScript {
    const char* what;
    const char* script;
    int exitCode;
    std::vector<std::string> lines;
    const char* absent;  // a line the run must not reach
};

// gtest finds this by the argument's type and uses it to print the parameter. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const FailingScript& c, std::ostream* os) { *os << c.what; }

class PageHostFailure : public PageHost, public ::testing::WithParamInterface<FailingScript> {};

TEST_P(PageHostFailure, StopsTheScriptAndStillTakesThePageDown) {
    const FailingScript& c = GetParam();
    // The script file stands in for the page's own script.
    std::wstring script = dir_.File(L"script.txt");
    ASSERT_TRUE(WriteFileBytes(script, c.script));
    // The page's own script expects a count that none of the cases produce, so a run that ignored
    // --script would stop with a different message and miss the lines of the case.
    PageHostRun run = Run(WritePage(kEmbed, "expect count 12345\n"), {L"--script", script});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.Text();
    ExpectInOrder(run, c.lines);
    if (c.absent) {
        EXPECT_FALSE(run.Has(c.absent)) << run.Text();
    }
}

const FailingScript kFailures[] = {
    {"wrong value", "get count\nexpect greeting \"nope\"\nget greeting\n", 1,
     {"expect greeting failed: got \"hello\", wanted \"nope\"", "script stopped at line 2", "NPP_Destroy 0",
      "leaked objects: 0"},
     "get greeting = \"hello\""},
    {"missing property", "expect nosuch 1\n", 1,
     {"expect nosuch failed: no such property, wanted 1", "script stopped at line 1"}, nullptr},
    {"a failure that did not fail", "expect-fail get greeting\n", 1,
     {"expect-fail get greeting = \"hello\": expectation failed, it succeeded", "script stopped at line 1"},
     nullptr},
    {"event that never comes", "wait-event statechanged 3 200\n", 1,
     {"wait-event statechanged 3 timed out after 200 ms", "script stopped at line 1", "NPP_Destroy 0"}, nullptr},
    {"another event than awaited", "call fire 4\nwait-event statechanged 3 300\n", 1,
     {"statechanged 4", "wait-event statechanged 3 timed out after 300 ms"}, nullptr},
    {"script not understood", "get count\nfrobnicate\n", 2, {"error: script line 2: unknown command: frobnicate"},
     "NPP_New 0"},
};

// Test names in gtest may hold only letters, digits and underscores, while `what` is written with
// spaces, so it goes through CaseName.
INSTANTIATE_TEST_SUITE_P(Scripts, PageHostFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailingScript>& info) {
                             return vexo::test::CaseName(info.param.what);
                         });

TEST_F(PageHost, NamesThePageLineOfAScriptError) {
    // Line 5 of the page opens the script block; its commands start on line 6.
    PageHostRun run = Run(WritePage(kEmbed, "get count\nfrobnicate\n"), {});
    EXPECT_EQ(run.exitCode, 2) << run.Text();
    EXPECT_TRUE(run.Has("error: script line 7: unknown command: frobnicate")) << run.Text();
    PageHostRun stopped = Run(WritePage(kEmbed, "get count\nexpect count 1\n"), {});
    EXPECT_EQ(stopped.exitCode, 1) << stopped.Text();
    EXPECT_TRUE(stopped.Has("script stopped at line 7")) << stopped.Text();
}

// The same leak is run twice. By default it is only reported and the exit code stays 0. With
// --expect-no-leaks the code becomes 4, although the script itself succeeded. One kept window
// shows up as three leaked objects, because it keeps the other two alive.
TEST_F(PageHost, ReportsAnObjectThePluginNeverGaveBack) {
    std::wstring page = WritePage(kEmbed, "call leak\n");
    PageHostRun lenient = Run(page, {});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.Text();
    // The window the plug-in kept holds its location and the element in turn.
    ExpectInOrder(lenient, {"leaked objects: 3", "leaked element <embed> with 1 reference(s)",
                            "leaked location (depth 0) with 1 reference(s)", "leaked window (top) with 1 reference(s)",
                            "rule violations: 0"});
    PageHostRun strict = Run(page, {L"--expect-no-leaks"});
    EXPECT_EQ(strict.exitCode, 4) << strict.Text();
    EXPECT_TRUE(strict.Has("leaked objects: 3")) << strict.Text();
}

// Without an id the plug-in still sends its event script, but the host refuses to evaluate it. No
// event arrives, so the wait runs out after 300 ms and the script stops with exit code 1.
TEST_F(PageHost, DeliversNoEventToAnElementWithoutId) {
    std::wstring page = WritePage("<embed type=\"application/vexo-plugin\" width=\"100\" height=\"50\">",
                                  "call fire 3\nwait-event statechanged 3 300\n");
    PageHostRun run = Run(page, {});
    EXPECT_EQ(run.exitCode, 1) << run.Text();
    // Only the beginning of the refused script is compared, and an empty result means that no line
    // starts this way.
    EXPECT_FALSE(run.Starting("evaluate refused: \"var evt = document.createEvent('Events');").empty()) << run.Text();
    // Has compares whole lines, so the time-out message, which also contains "statechanged 3",
    // does not count as a hit.
    EXPECT_FALSE(run.Has("statechanged 3")) << run.Text();
}

// A refused script is an answer to the plug-in and not a failure of the run: the call returns
// false, the page's script goes on and the exit code is 0.
TEST_F(PageHost, RefusesScriptsThatAreNoPageEvent) {
    PageHostRun run = Run(WritePage(kEmbed, "call badscript\n"), {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    ExpectInOrder(run, {"evaluate refused: \"alert('not an event');\"", "call badscript = false"});
}

// The count goes from 1 after the start to 2 with the resize and 3 with the first remove-window.
// The second remove-window and the second destroy only report that there is nothing left to act
// on, so the count stays at 3. The greeting can still be read after destroy, so the page's
// scriptable object outlives the instance and is given back later, before the leaks are counted.
TEST_F(PageHost, TakesTheWindowAwayBeforeDestroyingAndOnlyOnce) {
    PageHostRun run = Run(WritePage(kEmbed,
                                    "resize 200 100\n"
                                    "expect setwindowcalls 2\n"
                                    "remove-window\n"
                                    "remove-window\n"
                                    "expect setwindowcalls 3\n"
                                    "destroy\n"
                                    "destroy\n"
                                    "expect greeting \"hello\"\n"),
                          {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    ExpectInOrder(run, {"resize 200 100: NPP_SetWindow 0", "expect setwindowcalls 2 ok",
                        "remove-window: NPP_SetWindow(null) 0", "remove-window: the instance has no window",
                        "expect setwindowcalls 3 ok", "destroy: NPP_Destroy 0", "destroy: no instance",
                        "expect greeting \"hello\" ok", "NP_Shutdown 0", "leaked objects: 0"});
    // The take-away at the end of a page is logged without a command name in front. The line
    // "remove-window: NPP_SetWindow(null) 0" is therefore not matched here, as Has wants the whole
    // line.
    EXPECT_FALSE(run.Has("NPP_SetWindow(null) 0")) << "no second take-away at the end\n" << run.Text();
}

// Two runs of one page are compared line by line, so the script may use only commands whose output
// is the same each time. Commands that print measured values, such as cpu or memory, would make
// the lists differ.
TEST_F(PageHost, StampsEveryLineOnlyWhenAsked) {
    std::wstring page = WritePage(kEmbed, "call fire 3\nwait-event statechanged 3\n");
    PageHostRun plain = Run(page, {});
    EXPECT_EQ(plain.exitCode, 0) << plain.Text();
    // A position of 0 would mean the line starts with the stamp's sign.
    for (const std::string& line : plain.lines) EXPECT_NE(line.rfind('@', 0), 0u) << line;

    PageHostRun stamped = Run(page, {L"--timestamps"});
    EXPECT_EQ(stamped.exitCode, 0) << stamped.Text();
    double previous = 0;
    std::vector<std::string> bare;
    for (const std::string& line : stamped.lines) {
        double ms = -1;
        int used = 0;
        // %n stores how many characters were read but does not add to the result, so a good line
        // gives 1. For "@12.5 get count" `used` becomes 6, the sign, four characters of number and
        // the space, and the rest of the line starts at "get".
        ASSERT_EQ(std::sscanf(line.c_str(), "@%lf %n", &ms, &used), 1) << line;
        // Equal stamps are allowed, since two lines may fall on the same printed time.
        EXPECT_GE(ms, previous) << "stamps never go back: " << line;
        previous = ms;
        bare.push_back(line.substr(static_cast<size_t>(used)));
    }
    EXPECT_EQ(bare, plain.lines) << "the stamp is the only difference\n" << stamped.Text();
}

TEST_F(PageHost, ReportsTheProcessorTimeAndPrivateMemoryOfItsProcess) {
    PageHostRun run = Run(WritePage(kEmbed, "cpu 100\nmemory\n"), {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    std::string cpu = run.Starting("cpu 100: ");
    double usedMs = -1, wallMs = -1, percent = -1;
    // %% matches the percent sign itself, and the result 3 means that all three numbers were read.
    ASSERT_EQ(std::sscanf(cpu.c_str(), "cpu 100: %lf ms used in %lf ms, %lf%% of one core", &usedMs, &wallMs,
                          &percent),
              3)
        << run.Text();
    // An idle process may use no measurable processor time, so 0 is accepted here, while the wall
    // time has to be above 0.
    EXPECT_GE(usedMs, 0);
    EXPECT_GT(wallMs, 0);
    // The percentage is worked out again from the printed numbers: 25 ms used in 100 ms would be
    // 25% of one core. The numbers are compared as printed, hence the small tolerance.
    EXPECT_NEAR(percent, usedMs * 100.0 / wallMs, 0.01) << cpu;
    std::string memory = run.Starting("memory: private ");
    unsigned long long privateBytes = 0, commit = 0, workingSet = 0;
    ASSERT_EQ(std::sscanf(memory.c_str(), "memory: private %llu bytes, commit %llu bytes, working set %llu bytes",
                          &privateBytes, &commit, &workingSet),
              3)
        << run.Text();
    // A process with a window, GDI+ and a loaded plug-in has committed and
    // resident pages (Wine leaves the private count itself at 0).
    EXPECT_GT(commit, 0u) << memory;
    EXPECT_GT(workingSet, 0u) << memory;
}

// Exit code 3 stands for a page or plug-in that cannot be shown: no matching element, an instance
// the plug-in refuses to create, or no page file. Exit code 2 stands for a command line that is
// not understood.
TEST_F(PageHost, RefusesPagesItCannotShow) {
    PageHostRun noElement = Run(WritePage("<embed type=\"video/x-other\">", "get count\n"), {});
    EXPECT_EQ(noElement.exitCode, 3) << noElement.Text();
    EXPECT_TRUE(noElement.Has("error: the page has no <embed> or <object> of type application/vexo-plugin"));
    PageHostRun refused = Run(WritePage("<embed type=\"application/vexo-plugin\" refuse=\"1\">", "get count\n"), {});
    EXPECT_EQ(refused.exitCode, 3) << refused.Text();
    EXPECT_TRUE(refused.Has("NPP_New 1")) << refused.Text();
    PageHostRun noPage = Run(dir_.File(L"absent.html"), {});
    EXPECT_EQ(noPage.exitCode, 3) << noPage.Text();
    // The page is missing here as well, which alone would give 3. The 2 shows that the wrong
    // option decides the outcome.
    PageHostRun badOption = Run(dir_.File(L"absent.html"), {L"--frobnicate"});
    EXPECT_EQ(badOption.exitCode, 2) << badOption.Text();
}

// Two different failures with the same exit code, told apart by their messages: a file that is not
// there cannot be loaded, while a library without the plug-in entry points loads and is turned
// down afterwards.
TEST_F(PageHost, RefusesALibraryThatIsNoPlugin) {
    std::wstring page = WritePage(kEmbed, "get count\n");
    PageHostRun missing = Run(page, {L"--plugin", dir_.File(L"absent.dll")}, false);
    EXPECT_EQ(missing.exitCode, 3) << missing.Text();
    EXPECT_FALSE(missing.Starting("error: the library does not load").empty()) << missing.Text();
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    // user32.dll is part of every Windows system and loads without trouble, but exports none of
    // the three functions.
    PageHostRun other = Run(page, {L"--plugin", std::wstring(system) + L"\\user32.dll"}, false);
    EXPECT_EQ(other.exitCode, 3) << other.Text();
    EXPECT_TRUE(other.Has("error: the library does not export NP_GetEntryPoints, NP_Initialize and NP_Shutdown"))
        << other.Text();
}

// Two pictures are taken in one run, before and after a resize, so the second proves that the page
// window and the plug-in's window both follow the new size.
TEST_F(PageHostPicture, ShowsThePluginWindowInThePage) {
    // GDI+ has to be running in this process before the pictures can be loaded.
    ASSERT_TRUE(gdiplus_.Start());
    std::wstring first = dir_.File(L"first.png"), second = dir_.File(L"second.png");
    PageHostRun run =
        Run(WritePage(kEmbed, "screenshot " + Quoted(first) + "\nresize 100 60\nscreenshot " + Quoted(second) + "\n"),
            {});
    ASSERT_EQ(run.exitCode, 0) << run.Text();
    // A COLORREF holds red in its lowest byte, while the pixels are compared as 0xRRGGBB, so red
    // and blue change places: RGB(0x12, 0x34, 0x56) is stored as 0x563412 and becomes 0x123456
    // here.
    const uint32_t probe = (GetRValue(probe::kProbeColour) << 16) | (GetGValue(probe::kProbeColour) << 8) |
                           GetBValue(probe::kProbeColour);
    struct Shot {
        std::wstring path;
        int width, height;  // the element's
    } shots[] = {{first, 320, 180}, {second, 100, 60}};
    for (const Shot& shot : shots) {
        GdipBitmap picture = Load(shot.path);
        ASSERT_TRUE(picture);
        ImageSize size = GetImageSize(picture.get());
        // The element sits 8 pixels from each edge of the page window.
        EXPECT_EQ(size.width, static_cast<unsigned>(shot.width + 16));
        EXPECT_EQ(size.height, static_cast<unsigned>(shot.height + 16));
        // The first pixel, the middle and the last pixel of the element must have the probe's
        // colour. For 320x180 the picture is 336x196 and the last pixel is at 327, 187.
        EXPECT_EQ(Pixel(picture.get(), 8, 8), probe);
        EXPECT_EQ(Pixel(picture.get(), 8 + shot.width / 2, 8 + shot.height / 2), probe);
        EXPECT_EQ(Pixel(picture.get(), 7 + shot.width, 7 + shot.height), probe);
        EXPECT_EQ(Pixel(picture.get(), 3, 3), 0xFFFFFFu) << "the page around it";
        // The first column right of the element, x = 328 for a width of 320, is page again.
        // Together with the check at 327 this fixes the edge to the pixel.
        EXPECT_EQ(Pixel(picture.get(), 8 + shot.width, 8 + shot.height / 2), 0xFFFFFFu);
    }
}

}  // namespace
