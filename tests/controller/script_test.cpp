// The script operations on a playing controller: reading with no place for
// the value, seeking (the last of quick seeks wins), the volume, switching
// links, stopping, and the XML call channel.
#include "controller/process_state.h"
#include "platform/text.h"
#include "services/xml/xml_doc.h"
#include "skin/windows/play_wnd.h"
#include "tests/controller/player_fixture.h"
#include "tests/support/temp_dir.h"

namespace vexo::test {
namespace {

// One second in MediaTime units of 100 ns, so 4 * kSecond is the engine position for
// put_Currentpos(4).
constexpr MediaTime kSecond = 10000000;

// Long enough for seeks to 6, 1 and 4 seconds with playing time left after the last.
avigen::ClipOptions EightSeconds() {
    avigen::ClipOptions options = ShortClipOptions();
    options.seconds = 8.0;
    return options;
}

class PlayerScript : public PlayerTest {
protected:
    // Lays out the installation and waits for the first playing state, so alterations to install_
    // must come before this call. A failed assertion leaves this helper, not the test that called
    // it.
    void StartPlaying(const std::wstring& path) {
        ASSERT_TRUE(LayOut());
        ASSERT_EQ(player_.Create(path), 1);
        ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    }
    // Asks the media engine directly, which gives finer steps than the whole seconds of
    // get_Currentpos. The engine must exist, so this is for use after StartPlaying.
    MediaTime Position() {
        MediaTime p = -1;
        player_.ctrl().MediaEngine()->GetPosition(&p);
        return p;
    }
    CVexoCtrlBase& ctrl() { return player_.ctrl(); }
};

// Init without Create leaves the controller without engines, which separates three cases: a null
// place answers 1, a getter that needs the engines answers 0 and writes nothing, and the others
// answer 0 with a value.
TEST_F(PlayerScript, GettersWithoutAPlaceAnswerOneAndNeedTheEngines) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Init(), 1);
    // 77 is a marker: finding it unchanged later shows that a getter wrote nothing.
    int value = 77;
    std::wstring text = L"kept";
    EXPECT_EQ(ctrl().get_Volume(nullptr), 1);
    EXPECT_EQ(ctrl().get_Duration(nullptr), 1);
    EXPECT_EQ(ctrl().get_URL(nullptr), 1);
    // One missing place out of two is enough for the answer 1.
    EXPECT_EQ(ctrl().GetClipSize(&value, nullptr), 1);
    // No engines yet: the value is left alone.
    EXPECT_EQ(ctrl().get_Volume(&value), 0);
    EXPECT_EQ(ctrl().get_Duration(&value), 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(ctrl().get_PlayState(&value), 0);
    EXPECT_EQ(value, 77);
    // Those that need none answer.
    EXPECT_EQ(ctrl().get_Version(&text), 0);
    EXPECT_EQ(text, L"5.9.133");
    // A negative loop count is stored as 0, as the next getter shows.
    EXPECT_EQ(ctrl().put_NumLoop(-4), 0);
    EXPECT_EQ(ctrl().get_NumLoop(&value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ctrl().put_ParentWnd(0x1234), 0);  // not a window: ignored
    EXPECT_EQ(ctrl().get_ParentWnd(&value), 0);
    EXPECT_EQ(value, 0);
}

// The files appear one after the other between calls on the same controller, so the answer has to
// be worked out anew at each call and cannot be kept from the first.
TEST_F(PlayerScript, MainInfoNamesTheLinksFileInTheDesktopPlayersMediaFolder) {
    ASSERT_TRUE(LayOut());
    ASSERT_EQ(player_.Init(), 1);
    TempDir media;
    const std::string ini = "[VEXOTERMINAL]\r\nmediapath=" + ToBytes(media.path()) + "\r\n";
    const std::string hash(40, 'A');
    // The link says Movie.avi, while the paths expected below end in movie.avi: the comparison is
    // exact, so the name must be put in lower case.
    ctrl().SetMediaUrl(L"vexo://100|" + ToWide(hash) + L"|Movie.avi|");
    std::wstring info = L"kept";
    // Without the desktop player's configuration there is no file.
    EXPECT_EQ(ctrl().get_MainInfo(&info), 0);
    EXPECT_EQ(info, L"");
    ASSERT_TRUE(WriteFileBytes(data_.File(L"VexoCfg.ini"), ini));
    ctrl().get_MainInfo(&info);
    EXPECT_EQ(info, L"") << "neither the file nor its download exists";
    ASSERT_TRUE(WriteFileBytes(media.File(L"movie.avi.!mv"), "part"));
    ctrl().get_MainInfo(&info);
    EXPECT_EQ(info, media.File(L"movie.avi.!mv")) << "the download in progress";
    // The partial file is still there, so this checks the choice between the two.
    ASSERT_TRUE(WriteFileBytes(media.File(L"movie.avi"), "whole"));
    ctrl().get_MainInfo(&info);
    EXPECT_EQ(info, media.File(L"movie.avi")) << "the finished file wins";
}

TEST_F(PlayerScript, OfQuickSeeksTheLastWins) {
    ClipFile clip(EightSeconds(), L"eight.avi");
    ASSERT_TRUE(clip.ok());
    StartPlaying(clip.path());
    int duration = 0;
    EXPECT_EQ(ctrl().get_Duration(&duration), 0);
    EXPECT_EQ(duration, 8);
    // The three seeks follow each other without pumping the window in between, so the later
    // requests arrive while the first may still be pending.
    ctrl().put_Currentpos(6);
    ctrl().put_Currentpos(1);
    ctrl().put_Currentpos(4);
    ASSERT_TRUE(host_.PumpUntil([&] { return Position() >= 4 * kSecond; }, Player::kWaitMs));
    // A condition that is never true makes PumpUntil run for its full time, here 300 ms, in which
    // a late seek could still show itself.
    host_.PumpUntil([] { return false; }, 300);
    // The wait above would also end on a landing near 6 s, so an upper bound is needed: 4 s plus
    // the 0.3 s pumped stays well below 5.5 s.
    EXPECT_LT(Position(), 5 * kSecond + kSecond / 2) << "an earlier seek won";
    int seconds = -1;
    ctrl().get_Currentpos(&seconds);
    EXPECT_GE(seconds, 4);

    // Position 0 is a real target and must not be taken for the absence of a request.
    ctrl().put_Currentpos(0);
    ASSERT_TRUE(host_.PumpUntil([&] { return Position() < 2 * kSecond; }, Player::kWaitMs))
        << "a seek to the start is a seek like any other";
    // A further seek to the same place still happens: the request went back to none.
    ASSERT_TRUE(host_.PumpUntil([&] { return Position() >= 2 * kSecond; }, Player::kWaitMs));
    // Playback has passed 2 s again by now, so a drop below 2 s can come only from this second
    // seek to 0.
    ctrl().put_Currentpos(0);
    EXPECT_TRUE(host_.PumpUntil([&] { return Position() < 2 * kSecond; }, Player::kWaitMs));
}

TEST_F(PlayerScript, VolumeIsClampedAndOnlySetWhilePlayingOrPaused) {
    StartPlaying(clip_.path());
    int engineVolume = -1, volume = -1;
    ctrl().put_Volume(40);
    ctrl().get_Volume(&volume);
    // Reading the engine as well shows that the volume was passed on and not just remembered by
    // the controller.
    ctrl().MediaEngine()->GetVolume(&engineVolume);
    EXPECT_EQ(volume, 40);
    EXPECT_EQ(engineVolume, 40);
    // Above the range: 150 is stored as 100, and that 100 is the value the stopped player must
    // still report further down.
    ctrl().put_Volume(150);
    ctrl().get_Volume(&volume);
    EXPECT_EQ(volume, 100);

    ctrl().Stop();
    ASSERT_TRUE(player_.WaitState(kPlayStateStopped));
    ctrl().put_Volume(70);
    ctrl().get_Volume(&volume);
    EXPECT_EQ(volume, 100) << "a stopped player keeps its volume";
}

TEST_F(PlayerScript, PuttingAnotherLinkSwitchesToItAndTheSameLinkDoesNothing) {
    ClipFile second(ShortClipOptions(), L"second.avi");
    ASSERT_TRUE(second.ok());
    StartPlaying(clip_.path());
    ctrl().put_Volume(30);

    std::wstring upper = clip_.path();
    for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
    // Blanks around the link and a change of letter case must both be ignored when it is compared
    // with the one playing.
    ctrl().put_URL(L"  " + upper + L" ");
    // Half a second of pumping gives a mistaken reopening time to report a second playing state.
    host_.PumpUntil([] { return false; }, 500);
    EXPECT_EQ(player_.Count(kPlayStatePlaying), 1) << "the same link in other letters reopened";

    ctrl().put_URL(second.path());
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying, 2)) << Story();
    std::wstring url;
    ctrl().get_URL(&url);
    EXPECT_EQ(url, second.path());
    int engineVolume = -1;
    // The 30 was put while the first clip played; the engine must have it for the second clip
    // without another put_Volume.
    ctrl().MediaEngine()->GetVolume(&engineVolume);
    EXPECT_EQ(engineVolume, 30) << "the new link plays at the page's volume";
}

TEST_F(PlayerScript, StopEndsTheMediaAndPlayOpensItAgain) {
    StartPlaying(clip_.path());
    ctrl().Stop();
    ASSERT_TRUE(player_.WaitState(kPlayStateStopped));
    int state = -1;
    // The answer is 1 here because the engines exist; the same getter answers 0 before they do.
    EXPECT_EQ(ctrl().get_PlayState(&state), 1);
    EXPECT_EQ(state, 0) << "stopped reads as 0";
    ctrl().Play();
    // The first playing state is still in the record, so the reopened link makes it two.
    EXPECT_TRUE(player_.WaitState(kPlayStatePlaying, 2));
}

TEST_F(PlayerScript, FullScreenCoversTheMonitorAndComesBackToThePage) {
    ASSERT_TRUE(LayOut());
    // Autoplay is 0, so the engines come up without the link starting and full screen can be tried
    // while nothing plays.
    ASSERT_EQ(player_.Create(clip_.path(), 0, 0), 1);
    ASSERT_TRUE(player_.WaitBootstrap());
    // The window around the play window is the one that moves: a child of the host in the page,
    // without a parent in full screen.
    HWND insert = ::GetParent(ctrl().PlayWindow()->hwnd());
    ASSERT_EQ(::GetParent(insert), host_.hwnd());

    // Not while nothing plays.
    ctrl().put_Full(1);
    int full = -1;
    ctrl().get_Full(&full);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(::GetParent(insert), host_.hwnd());

    ctrl().Play();  // Autoplay is off: Play opens the link
    // The wait is expected to run out: with Autoplay at 0, Play starts nothing within 1.5 s.
    // Autoplay has to be put to 1 before the next Play has an effect.
    ASSERT_FALSE(player_.WaitState(kPlayStatePlaying, 1, 1500)) << "played without being asked";
    ctrl().put_Autoplay(1);
    ctrl().Play();
    ASSERT_TRUE(player_.WaitState(kPlayStatePlaying));
    ctrl().put_Full(1);
    ctrl().get_Full(&full);
    EXPECT_EQ(full, 1);
    RECT onScreen = {};
    ::GetWindowRect(insert, &onScreen);
    // The primary monitor, whose top left corner is 0,0 in screen coordinates.
    const RECT monitor = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(::GetParent(insert), nullptr);
    EXPECT_TRUE(::EqualRect(&onScreen, &monitor)) << onScreen.left << "," << onScreen.top << " "
                                                   << onScreen.right << "x" << onScreen.bottom;
    EXPECT_TRUE(ctrl().PlayWindow()->FullScreen());

    // Escape leaves, back at the page's size.
    ::SendMessageW(host_.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    // The key went to the host window and reached the controller through the router. SendMessageW
    // returns after the message is handled, so the state can be read without pumping.
    ctrl().get_Full(&full);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(::GetParent(insert), host_.hwnd());
    RECT inPage = {};
    ::GetClientRect(insert, &inPage);
    EXPECT_EQ(inPage.right, HostWindow::kDefaultWidth);
    EXPECT_EQ(inPage.bottom, HostWindow::kDefaultHeight);
    EXPECT_FALSE(ctrl().PlayWindow()->FullScreen());
}

TEST_F(PlayerScript, WithoutTheControlBarThePictureTakesItsPlace) {
    StartPlaying(clip_.path());
    const HWND play = ctrl().PlayWindow()->hwnd();
    RECT rc = {};
    ::GetClientRect(play, &rc);
    // Kept so that showing the bar again can be checked against the same height, whatever the skin
    // gives the bar.
    const LONG withBar = rc.bottom;
    EXPECT_LT(withBar, HostWindow::kDefaultHeight);
    ctrl().put_Showcontrol(0);
    int shown = -1;
    ctrl().get_Showcontrol(&shown);
    EXPECT_EQ(shown, 0);
    ::GetClientRect(play, &rc);
    EXPECT_EQ(rc.bottom, HostWindow::kDefaultHeight);
    // The hidden bar stays in the skin tree, so the same pointer serves for both visibility
    // checks.
    ISkin* bar = ctrl().FindDescendant(L"controlbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsVisible());
    ctrl().put_Showcontrol(1);
    ::GetClientRect(play, &rc);
    EXPECT_EQ(rc.bottom, withBar);
    EXPECT_TRUE(bar->IsVisible());
}

TEST_F(PlayerScript, CallFunctionAnswersInTheRequestDocument) {
    StartPlaying(clip_.path());
    const std::wstring version = ctrl().CallFunction(L"<invoke name=\"VexoVersion\" returntype=\"XML\"/>");
    CXmlDoc doc;
    CXmlNode root;
    ASSERT_TRUE(doc.Create() && doc.LoadXml(version) && doc.GetDocumentElement(root)) << ToBytes(version);
    EXPECT_EQ(root.GetAttribute(L"vn"), L"5.9.133");
    EXPECT_EQ(root.GetAttribute(L"name"), L"VexoVersion");

    // The element name and the return type are accepted in either case. The answer keeps the
    // element as the page wrote it, which is why the paths below begin with /INVOKE.
    const std::wstring size = ctrl().CallFunction(L"<INVOKE name=\"width_height\" returntype=\"xml\"/>");
    CXmlDoc sizeDoc;
    CXmlNode width, height;
    ASSERT_TRUE(sizeDoc.Create() && sizeDoc.LoadXml(size)) << ToBytes(size);
    ASSERT_TRUE(sizeDoc.SelectSingleNode(L"/INVOKE/Width", width));
    ASSERT_TRUE(sizeDoc.SelectSingleNode(L"/INVOKE/Height", height));
    // The size of the clip's picture, not of the window showing it.
    EXPECT_EQ(width.GetAttributeInt(L"value", 0), 320);
    EXPECT_EQ(height.GetAttributeInt(L"value", 0), 240);

    const std::wstring pause = ctrl().CallFunction(L"<invoke name=\"pauseAD\" returntype=\"xml\" UserAd=\"3\"/>");
    CXmlDoc pauseDoc;
    CXmlNode pauseRoot;
    ASSERT_TRUE(pauseDoc.Create() && pauseDoc.LoadXml(pause) && pauseDoc.GetDocumentElement(pauseRoot));
    // The argument comes back as returnvalue, and UserAd itself no longer has a value in the
    // answer. A 3 leaves the pause ads on; the 0 sent below turns them off.
    EXPECT_EQ(pauseRoot.GetAttribute(L"returnvalue"), L"3");
    EXPECT_EQ(pauseRoot.GetAttribute(L"UserAd"), L"");
    // The pause-ads switch belongs to the process: off by the page's call,
    // on again for every player created afterwards.
    EXPECT_TRUE(ControllerProcess::Get().PauseAds());
    ctrl().CallFunction(L"<invoke name=\"pauseAD\" returntype=\"xml\" UserAd=\"0\"/>");
    EXPECT_FALSE(ControllerProcess::Get().PauseAds());
    { CVexoCtrlBase another; }
    // Constructing a controller is enough to turn the switch on, and it stays on after that
    // controller is gone.
    EXPECT_TRUE(ControllerProcess::Get().PauseAds());

    // Requests that get an empty answer, among them text that is no XML, another root element, a
    // return type other than xml and an unknown name.
    const wchar_t* silent[] = {
        L"not xml at all",
        L"<call name=\"VexoVersion\" returntype=\"xml\"/>",
        L"<invoke name=\"VexoVersion\" returntype=\"text\"/>",
        L"<invoke name=\"QueryTaskid\" returntype=\"xml\"/>",
        L"<invoke name=\"source\" returntype=\"xml\" type=\"1\" bdurl=\"bdhd://x\"/>",
        L"<invoke name=\"nothing\" returntype=\"xml\"/>",
    };
    for (const wchar_t* request : silent) EXPECT_EQ(ctrl().CallFunction(request), L"") << ToBytes(request);
}

}  // namespace
}  // namespace vexo::test
