// The control as a page's <object> runs it, under an installation with the
// stand-in engines: loaded with its <param> values, activated in place in a
// site's window, playing a clip while two sinks hear every state change in
// order, finding its page through the site's browser, moving the browser on
// when playback ends, and drawing the notice when the engines are missing.
#include "tests/activex/control_library.h"
#include "tests/activex/test_objects.h"
#include "tests/activex/test_page.h"
#include "tests/player_world/clip_file.h"
#include "tests/player_world/clip_seed.h"
#include "tests/player_world/data_folder_override.h"
#include "tests/player_world/host_window.h"
#include "tests/player_world/player_install.h"
#include "tests/player_world/registry_override.h"
#include "tests/player_world/terminals.h"

#include <vexo_insert.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexo;
using namespace vexo::test;

namespace {

constexpr DWORD kWaitMs = 60000;
constexpr wchar_t kPageAddress[] = L"http://127.0.0.1/pages/control.html";

// Good for ASCII text only, such as the addresses here: each wide character is cut down to one
// char.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// True when `wanted` appears in `states` in this order (other states between).
bool InOrder(const std::vector<LONG>& states, const std::vector<LONG>& wanted) {
    // The search position only moves forward and steps past each match. With 10, 4, 4, 3 the
    // wanted 10, 4, 3 is found; with 4, 10, 3 it is not, because no 4 follows the 10. A state
    // wanted twice must also occur twice.
    auto at = states.begin();
    for (LONG state : wanted) {
        at = std::find(at, states.end(), state);
        if (at == states.end()) return false;
        ++at;
    }
    return true;
}

// The container draws the control into a picture of its own with a white
// ground and the black pen and text colour a page's device has: true when
// any black came out.
bool DrawsBlack(IVexoCtrl* control) {
    ComRef<IViewObject> view;
    if (FAILED(control->QueryInterface(IID_IViewObject, view.put_void()))) return false;
    BITMAPINFO format = {};
    // The negative height puts the top row first, and 32 bits a pixel leave no padding between
    // rows, so the picture can be read as one run of 320 * 240 = 76800 DWORDs.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), 320, -240, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP picture = ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !picture) return false;
    // Remembered so that it can be selected back, since a bitmap should not be deleted while a
    // device context holds it.
    HGDIOBJ old = ::SelectObject(dc, picture);
    const RECT all = {0, 0, 320, 240};
    const RECTL bounds = {0, 0, 320, 240};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    bool black = false;
    // A Draw that fails counts as no black. GDI may hold drawing back in a batch, so it is flushed
    // before the bits are read directly.
    if (view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0) == S_OK) {
        ::GdiFlush();
        const DWORD* pixel = static_cast<const DWORD*>(bits);
        // The top byte carries no colour and is masked off: both 0x00000000 and 0xFF000000 count
        // as black, while the white ground, 0xFFFFFF, does not.
        black = std::any_of(pixel, pixel + 320 * 240, [](DWORD p) { return (p & 0xFFFFFF) == 0; });
    }
    ::SelectObject(dc, old);
    ::DeleteObject(picture);
    ::DeleteDC(dc);
    return black;
}

// The order of the members matters: the data folder and registry overrides come before the
// library, site_ takes its window from host_ and points at browser_, and the sinks write to log_.
// The COM references stand last, so they are released while all of these still exist.
class ControlInPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EndTerminals()) << "a terminal of an earlier test is still running";
        ASSERT_TRUE(data_.ready());
        ASSERT_TRUE(registry_.active());
        ASSERT_TRUE(clip_.ok());
        ASSERT_TRUE(library_.loaded());
    }
    void TearDown() override {
        // Closes a control left behind by a test that stopped at an assertion. Close clears
        // control_, so a test that has closed it already is not closed twice.
        if (control_) Close();
        EXPECT_TRUE(EndTerminals());
    }

    bool LayOut() {
        std::string failed;
        // Tests choose seeds or leave out engines on install_ before this call, which puts the
        // files in place. The registry is then pointed at that folder, and this has to be done
        // before a control is embedded.
        if (!install_.LayOut(&failed)) {
            ADD_FAILURE() << "install: " << failed;
            return false;
        }
        return registry_.SetInstall(install_.folder());
    }
    // The container's steps: create, client site, <param>s, sinks, activation.
    void Embed(PropertyBag& params) {
        control_ = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
        ASSERT_TRUE(control_);
        ASSERT_EQ(control_->QueryInterface(IID_IOleObject, ole_.put_void()), S_OK);
        ASSERT_EQ(ole_->SetClientSite(&site_), S_OK);
        ComRef<IPersistPropertyBag> persist;
        ASSERT_EQ(control_->QueryInterface(IID_IPersistPropertyBag, persist.put_void()), S_OK);
        ASSERT_EQ(persist->Load(&params, nullptr), S_OK);
        ComRef<IConnectionPointContainer> container;
        ASSERT_EQ(control_->QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID__IVexoCtrlEvents, point_.put()), S_OK);
        // first_ goes before second_: the tests check this order, and WaitForState relies on it.
        ASSERT_EQ(point_->Advise(&first_, &firstCookie_), S_OK);
        ASSERT_EQ(point_->Advise(&second_, &secondCookie_), S_OK);
        // The sinks are already advised at this point, so states fired during activation are heard
        // as well.
        ASSERT_EQ(ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site_, 0, host_.hwnd(), &kPosition), S_OK);
    }
    void Close() {
        // The sinks are disconnected before the control is closed, so closing adds nothing to the
        // log. The site is cleared after that, and the last references go at the end.
        point_->Unadvise(firstCookie_);
        point_->Unadvise(secondCookie_);
        point_.reset();
        ole_->Close(OLECLOSE_NOSAVE);
        ole_->SetClientSite(nullptr);
        ole_.reset();
        control_.reset();
    }
    bool WaitForState(LONG state) {
        return host_.PumpUntil(
            [&] {
                // Looks at the second sink, which hears an event after the first, so once the wait
                // ends the first has heard the state too. It searches the whole log, so a test
                // that embeds several controls must clear log_ in between.
                const std::vector<LONG> heard = StatesOf(log_, L"second");
                return std::find(heard.begin(), heard.end(), state) != heard.end();
            },
            kWaitMs);
    }
    std::string Story() const {
        std::string text = "first heard:";
        for (LONG s : StatesOf(log_, L"first")) text += " " + std::to_string(s);
        return text;
    }

    static constexpr RECT kPosition = {0, 0, 320, 240};
    DataFolderOverride data_;
    RegistryOverride registry_;
    PlayerInstall install_;
    ClipFile clip_;
    ClipSeed seed_;
    HostWindow host_;
    ComScope com_;
    ControlLibrary library_;
    TestBrowser browser_{kPageAddress};
    TestSite site_{host_.hwnd(), kPosition, &browser_};
    std::vector<SinkCall> log_;
    EventSink first_{L"first", log_};
    EventSink second_{L"second", log_};
    DWORD firstCookie_ = 0, secondCookie_ = 0;
    ComRef<IVexoCtrl> control_;
    ComRef<IOleObject> ole_;
    ComRef<IConnectionPoint> point_;
};

// Embed takes the address of kPosition, which before C++17 needs this definition outside the
// class.
constexpr RECT ControlInPage::kPosition;

TEST_F(ControlInPage, PlaysTheLinkAndEverySinkHearsTheStatesInAdviseOrder) {
    std::wstring error;
    ASSERT_TRUE(seed_.Start(clip_, {}, &error)) << Narrow(error);
    // The seed has to be running by now, because its address becomes part of the installation that
    // LayOut writes.
    install_.WithSeeds({seed_.BaseUrl()});
    ASSERT_TRUE(LayOut());
    PropertyBag params;
    params.Set(L"URL", clip_.ProductLink());
    params.Set(L"Autoplay", L"1");
    Embed(params);
    ASSERT_TRUE(WaitForState(3)) << Story();

    const std::vector<LONG> heard = StatesOf(log_, L"first");
    // Other states may come between these three; the check is on their order only.
    EXPECT_TRUE(InOrder(heard, {10, 4, 3})) << Story();
    EXPECT_EQ(StatesOf(log_, L"second"), heard);
    for (std::size_t i = 0; i < log_.size(); ++i) {
        const SinkCall& call = log_[i];
        // Both sinks write to one log, so entries 0, 2, 4 must be the first sink's and 1, 3, 5 the
        // second's. Two events to the same sink in a row would break the pattern.
        EXPECT_EQ(call.sink, i % 2 == 0 ? L"first" : L"second") << i << ": each event reaches them in advise order";
        EXPECT_EQ(call.dispid, 1);
        EXPECT_EQ(call.flags, DISPATCH_METHOD);
        EXPECT_EQ(call.locale, ::GetUserDefaultLCID());
        EXPECT_EQ(call.argumentTypes, (std::vector<VARTYPE>{VT_I4}));
    }

    LONG state = 0;
    EXPECT_EQ(control_->get_PlayState(&state), S_FALSE) << "the controller answers 1 when it delivered a state";
    EXPECT_EQ(state, 3);
    LONG width = 0, height = 0;
    EXPECT_EQ(control_->GetClipSize(&width, &height), S_OK);
    EXPECT_EQ(width, ShortClipOptions().width);
    EXPECT_EQ(height, ShortClipOptions().height);
    EXPECT_EQ(control_->put_Volume(250), S_OK);
    LONG volume = 0;
    EXPECT_EQ(control_->get_Volume(&volume), S_OK);
    // 250 was set and accepted with S_OK, yet 100 is read back.
    EXPECT_EQ(volume, 100) << "a script's volume goes through the setter's clamp";
    EXPECT_FALSE(DrawsBlack(control_.get())) << "with the engines up the player's windows cover the control";

    // The page's address reached the network task: the site has no HTML
    // document, so it came from the browser.
    bool added = false;
    // The address is checked on each AddTask line. The flag is needed because a log without such a
    // line would otherwise pass unnoticed.
    for (const JsonValue& line : data_.NetLog().lines)
        if (line["call"].str() == "AddTask") {
            added = true;
            EXPECT_EQ(line["page"].str(), Narrow(kPageAddress));
        }
    EXPECT_TRUE(added) << "the link became a network task";

    // Closed here rather than in TearDown, so that the reference counts and the unload answer can
    // be checked with the control gone.
    Close();
    EXPECT_EQ(site_.held(), 0);
    EXPECT_EQ(first_.held(), 0);
    EXPECT_EQ(library_.CanUnloadNow(), S_OK) << "nothing of the library is alive";
}

// The page's address, as the network task is given it: the top window's
// when the frames up to it can be read, the browser's otherwise.
TEST_F(ControlInPage, FindsThePageItIsOnThroughItsFramesOrItsBrowser) {
    std::wstring error;
    ASSERT_TRUE(seed_.Start(clip_, {}, &error)) << Narrow(error);
    install_.WithSeeds({seed_.BaseUrl()});
    ASSERT_TRUE(LayOut());
    // Frames are listed from the site's own document outwards, so the last one is the top window:
    // of inner, outer and top, the top address is expected. Where there is no document or a parent
    // belongs to another domain, the browser's address is expected.
    const struct {
        const char* story;
        std::vector<std::wstring> frames;  // none: the site is in no HTML document
        const wchar_t* page;
    } cases[] = {
        {"no document", {}, kPageAddress},
        {"a top-level page", {L"http://127.0.0.1/site/alone.html"}, L"http://127.0.0.1/site/alone.html"},
        {"two frames deep",
         {L"http://127.0.0.1/site/inner.html", L"http://127.0.0.1/site/outer.html", L"http://127.0.0.1/site/top.html"},
         L"http://127.0.0.1/site/top.html"},
        {"a parent of another domain", {L"http://127.0.0.1/site/inner.html", L""}, kPageAddress},
    };
    for (const auto& c : cases) {
        TestPage page(c.frames);
        // The container is set before Embed, so the control finds the frames in place when it is
        // given the site.
        site_.SetContainer(c.frames.empty() ? nullptr : page.document());
        PropertyBag params;
        // Only the link is set. The test waits for the network task that comes of it, not for
        // playback.
        params.Set(L"URL", clip_.ProductLink());
        Embed(params);
        std::string added;
        ASSERT_TRUE(host_.PumpUntil(
            [&] {
                // The log is read anew on each call, and if it has several AddTask lines the last
                // one counts.
                for (const JsonValue& line : data_.NetLog().lines)
                    if (line["call"].str() == "AddTask") added = line["page"].str();
                return !added.empty();
            },
            kWaitMs))
            << c.story;
        EXPECT_EQ(added, Narrow(c.page)) << c.story;
        Close();
        // The site lets go of the document first, so that the count below shows whether the
        // control still holds it. The page is destroyed at the end of this round.
        site_.SetContainer(nullptr);
        EXPECT_EQ(page.document()->held(), 0) << c.story;
        // An AddTask line left from this case would end the next wait at once, with the wrong
        // address.
        ASSERT_TRUE(::DeleteFileW(data_.NetLogPath().c_str())) << "a fresh log for the next case";
        EXPECT_TRUE(EndTerminals());
    }
}

// When playback ends the page moves on, but only to an address on the web:
// the top window's location when there is one, else the browser.
TEST_F(ControlInPage, FinishingMovesThePageOnOnlyToAnAddressOnTheWeb) {
    ASSERT_TRUE(LayOut());
    // Where the move is expected to arrive. The file and javascript addresses must go nowhere,
    // with or without frames, and the upper-case HTTPS shows that the scheme is matched without
    // regard to case.
    enum class Where { Nowhere, Browser, TopLocation };
    const struct {
        const wchar_t* next;
        bool inFrames;
        Where where;
    } cases[] = {
        {L"http://127.0.0.1/next.html", false, Where::Browser},
        {L"file:///C:/next.html", false, Where::Nowhere},
        {L"HTTPS://127.0.0.1/next.html", true, Where::TopLocation},
        {L"javascript:alert(1)", true, Where::Nowhere},
    };
    for (const auto& c : cases) {
        TestPage page({L"http://127.0.0.1/site/frame.html", L"http://127.0.0.1/site/top.html"});
        site_.SetContainer(c.inFrames ? page.document() : nullptr);
        PropertyBag params;
        // A local clip is played to its end, so this test starts no seed.
        params.Set(L"URL", clip_.path());
        params.Set(L"NextWebPage", c.next);
        // The browser lives as long as the fixture and its list grows from case to case, so a move
        // shows as growth and not as a list that is no longer empty.
        const std::size_t before = browser_.navigations().size();
        Embed(params);
        // No messages are pumped after this wait, so the move must have been made by the time it
        // ends.
        ASSERT_TRUE(WaitForState(6)) << Story();
        EXPECT_EQ(StatesOf(log_, L"first").back(), 6) << "the page heard of the end";
        const bool browserMoved = browser_.navigations().size() > before;
        EXPECT_EQ(browserMoved, c.where == Where::Browser) << Narrow(c.next);
        if (browserMoved) {
            EXPECT_EQ(browser_.navigations().back(), c.next);
        }
        // Location 0 is the frame the site is in and location 1 the top window. The whole list is
        // compared, so a second move would fail as well.
        const std::vector<std::wstring>& top = page.location(1).sentTo();
        EXPECT_EQ(top, c.where == Where::TopLocation ? std::vector<std::wstring>{c.next} : std::vector<std::wstring>{})
            << Narrow(c.next);
        EXPECT_TRUE(page.location(0).sentTo().empty()) << "the frame itself stays";
        Close();
        site_.SetContainer(nullptr);
        // The 6 of this case would otherwise satisfy the next wait before its clip has played.
        log_.clear();
        EXPECT_TRUE(EndTerminals());
    }
}

TEST_F(ControlInPage, MissingEnginesDrawTheNoticeAndSendNoEvents) {
    // Left out before LayOut, so the installation is written without this engine from the start.
    install_.Without(L"VexoNet.dll");
    ASSERT_TRUE(LayOut());
    PropertyBag params;
    params.Set(L"URL", clip_.path());
    Embed(params);

    // Drawn again and again while messages are pumped, until black appears on the white ground.
    // The playing test expects no black from the same helper, so the two checks support each
    // other.
    EXPECT_TRUE(host_.PumpUntil([&] { return DrawsBlack(control_.get()); }, kWaitMs))
        << "the frame and text of the notice";
    EXPECT_TRUE(log_.empty()) << Story();
    // The bootstrap started the terminal before it missed the network
    // engine; the teardown ends it once it is there.
    EXPECT_TRUE(WaitForTerminalWindow(kWaitMs));
}

}  // namespace
