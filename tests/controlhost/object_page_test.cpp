// The control in a page, through the control host: registered with
// regsvr32, created by ProgID under an installation found through the
// private registry, given the <object>'s <param>s, scripted through its
// IDispatch by name and by DISPID, its StateChanged events sunk, the
// browser navigated at the end of play, the damaged-installation notice
// drawn, and every reference given back when it goes.
#include "platform/gdi/gdiplus_object.h"
#include "platform/gdi/gdiplus_session.h"
#include "platform/text.h"
#include "tests/controlhost/control_world.h"
#include "tests/player_world/terminals.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

constexpr char kPageUrl[] = "http://127.0.0.1/videos/page.html";

class ObjectPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(registration_.registered(), 0) << "regsvr32 of the control"; }
    void TearDown() override {
        EXPECT_EQ(registration_.Unregister(), 0) << "regsvr32 /u of the control";
        EndTerminals();
    }

    std::string Link() const { return ToBytes(world_.clip().ProductLink(), CP_UTF8); }
    // The control playing the clip's product link from the seed server.
    std::string PlayingObject(std::vector<std::pair<std::string, std::string>> more = {}) const {
        std::vector<std::pair<std::string, std::string>> params{{"URL", Link()}, {"Autoplay", "1"}};
        params.insert(params.end(), more.begin(), more.end());
        return ObjectElement(params);
    }

    PlayerInstall install_;
    ControlWorld world_;
    ControlRegistration registration_{ControlLibraryPath()};
};

TEST_F(ObjectPage, PlaysAProductLinkAndAnswersByNameAndByDispid) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    const avigen::ClipOptions clip = ShortClipOptions();
    // Volume comes from its <param> (text in the bag, converted by the
    // control); Duration (DISPID 7) is read-only; a stopped player reads as
    // nothing loaded.
    const char* const script = R"(wait-event StateChanged 10 20000
wait-event StateChanged 4 20000
wait-event StateChanged 3 30000
expect PlayState 3
expect Volume 30
dispid 15 get
dispid 23 call
call GetClipSize
dispid 28 call "<invoke name=\"width_height\" returntype=\"xml\"/>"
dispid 6 put 50
expect Volume 50
expect-fail dispid 7 put 5
expect-fail get NoSuchMember
dispid 13 call
wait-event StateChanged 2 10000
expect PlayState 2
dispid 12 call
wait-event StateChanged 3 10000
call Stop
wait-event StateChanged 1 10000
expect PlayState 0
destroy
expect-fail get URL
)";
    ControlHostRun run = world_.RunPage(PlayingObject({{"Volume", "30"}}), script,
                                        {L"--page-url", ToWide(kPageUrl, CP_UTF8), L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    std::string missing;
    EXPECT_TRUE(run.InOrder({"StateChanged 10", "StateChanged 4", "StateChanged 3", "StateChanged 2",
                             "StateChanged 3", "StateChanged 1"},
                            &missing))
        << missing << "\n" << run.Text();
    const std::string size = ", nWidth = " + std::to_string(clip.width) + ", nHeight = " + std::to_string(clip.height);
    EXPECT_TRUE(run.Has("dispid 15 get = \"5.9.133\" (hr 0x00000000)")) << run.Text();
    EXPECT_TRUE(run.Has("dispid 23 call = undefined" + size + " (hr 0x00000000)")) << run.Text();
    EXPECT_TRUE(run.Has("call GetClipSize = undefined" + size + " (hr 0x00000000)")) << run.Text();
    const std::string xml = run.Starting("dispid 28 call");
    EXPECT_NE(xml.find("<Width value=\\\"" + std::to_string(clip.width) + "\\\"/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Height value=\\\"" + std::to_string(clip.height) + "\\\"/>"), std::string::npos) << xml;
    EXPECT_TRUE(run.Has("expect-fail dispid 7 put 5 failed: hr 0x80020003 (as expected)")) << run.Text();
    EXPECT_TRUE(run.Has("Release 0")) << run.Text();
    EXPECT_TRUE(run.Has("page references held by the control: 0")) << run.Text();
    EXPECT_EQ(run.Count("unexpected event"), 0) << run.Text();

    // The control found the page's address through the browser's
    // LocationURL and handed it to the network engine with the task.
    JsonLines net = world_.data().NetLog();
    int added = 0;
    for (const JsonValue& line : net.lines) {
        if (line["call"].str() != "AddTask") continue;
        ++added;
        EXPECT_EQ(line["page"].str(), kPageUrl);
        EXPECT_EQ(line["link"].str(), Link());
    }
    EXPECT_EQ(added, 1);
}

// At the end of play the page has no HTML document, so the control has
// the browser navigate to the next page, and only when one is set.
TEST_F(ObjectPage, FinishingNavigatesTheBrowserToTheNextPage) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    const char* const nexts[] = {"http://127.0.0.1/next.html", ""};
    for (const char* next : nexts) {
        std::vector<std::pair<std::string, std::string>> more;
        if (*next) more.push_back({"NextWebPage", next});
        ControlHostRun run = world_.RunPage(PlayingObject(more), "wait-event StateChanged 6 30000\n");
        EXPECT_EQ(run.exitCode, 0) << run.Text();
        const std::string navigation = *next ? std::string("navigate ") + next : std::string();
        EXPECT_EQ(run.Starting("navigate "), navigation) << run.Text();
        EXPECT_EQ(run.Count("navigate "), *next ? 1 : 0) << run.Text();
        EndTerminals();
    }
}

TEST_F(ObjectPage, MissingEnginesShowTheNoticeAndSendNoEvents) {
    GdiplusSession gdiplus;
    ASSERT_TRUE(gdiplus.Start());
    std::string failed;
    install_.Without(L"VexoNet.dll");
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    const std::wstring shot = world_.dir().File(L"notice.png");
    ControlHostRun run = world_.RunPage(PlayingObject(), "wait 3000\nscreenshot " +
                                                             ScriptString(ToBytes(shot, CP_UTF8)) + "\n",
                                        {L"--expect-no-leaks"});
    EXPECT_EQ(run.exitCode, 0) << run.Text();
    EXPECT_EQ(run.Count("StateChanged"), 0) << run.Text();
    Gdiplus::GpBitmap* raw = nullptr;
    ASSERT_EQ(gp::GdipCreateBitmapFromFile(shot.c_str(), &raw), Gdiplus::Ok);
    GdipBitmap picture(raw);
    auto pixel = [raw](int x, int y) {
        ARGB c = 0;
        gp::GdipBitmapGetPixel(raw, x, y, &c);
        return c & 0xFFFFFF;
    };
    // The control sits 8 pixels into the page window; the notice frames it
    // in black on white and writes its text across the middle.
    constexpr int kLeft = 8, kTop = 8, kWidth = 320, kHeight = 240;
    EXPECT_EQ(pixel(kLeft, kTop), 0x000000u) << "frame corner";
    EXPECT_EQ(pixel(kLeft + kWidth / 2, kTop + kHeight - 1), 0x000000u) << "bottom edge";
    EXPECT_EQ(pixel(kLeft + 4, kTop + 4), 0xFFFFFFu) << "inside the frame";
    int dark = 0;
    for (int y = kTop + kHeight / 2 - 14; y <= kTop + kHeight / 2 + 4; ++y)
        for (int x = kLeft + 8; x < kLeft + kWidth - 8; ++x) dark += pixel(x, y) == 0x000000u ? 1 : 0;
    EXPECT_GT(dark, 20) << "the notice text";
}

TEST_F(ObjectPage, WithoutRegistrationThereIsNoControl) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    ASSERT_EQ(registration_.Unregister(), 0);
    ControlHostRun run = world_.RunPage(PlayingObject(), "get URL\n");
    EXPECT_EQ(run.exitCode, 3) << run.Text();
    EXPECT_TRUE(run.Has("CLSIDFromProgID VexoInsert.VexoCtrl hr 0x800401F3")) << run.Text();
    EXPECT_EQ(run.Count("get URL"), 0) << run.Text();
}

// Destroyed by the script or taken down when the script ends, the control
// releases to zero and keeps nothing of the page's.
TEST_F(ObjectPage, TeardownEitherWayGivesEveryReferenceBack) {
    std::string failed;
    ASSERT_TRUE(world_.Prepare(install_, &failed)) << failed;
    for (const char* teardown : {"destroy\nexpect-fail get URL\n", ""}) {
        ControlHostRun run = world_.RunPage(
            PlayingObject(), std::string("wait-event StateChanged 3 30000\n") + teardown, {L"--expect-no-leaks"});
        EXPECT_EQ(run.exitCode, 0) << run.Text();
        std::string missing;
        EXPECT_TRUE(run.InOrder({"Close(OLECLOSE_NOSAVE) hr 0x00000000", "Unadvise hr 0x00000000",
                                 "SetClientSite(NULL) hr 0x00000000", "Release 0",
                                 "page references held by the control: 0"},
                                &missing))
            << missing << "\n" << run.Text();
        EndTerminals();
    }
}

}  // namespace
