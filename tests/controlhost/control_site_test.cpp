// The control's site as the control walks it: its window and place for
// in-place activation, the container, and the service chain to the
// browser whose LocationURL is the page address.
#include "tools/controlhost/control_site.h"

#include "platform/com.h"

#include <gtest/gtest.h>
#include <shlguid.h>

using namespace vexo;
using namespace vexo::controlhost;

namespace {

// The service asked of the container first. It answers with another IServiceProvider, and that one
// is then asked for the browser.
const GUID kTopLevelBrowser = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

// The order of the members matters. C++ initialises them as declared, and site_ is built from the
// two handles, kPlace and browser_, so these must stay above it. Destruction runs the other way,
// so the site goes before the test's own browser reference.
class ControlSiteTest : public ::testing::Test {
protected:
    // adopt takes over the reference that Create returns without adding one. The live() counts in
    // the last test depend on this.
    ControlSiteTest()
        : browser_(ComRef<PageBrowser>::adopt(PageBrowser::Create("file:///Z:/page.html", nullptr))),
          site_(ComRef<ControlSite>::adopt(ControlSite::Create(kParent, kFrame, kPlace, browser_.get()))) {}

    // Window handles the site only hands on.
    HWND const kParent = reinterpret_cast<HWND>(0x1234);
    HWND const kFrame = reinterpret_cast<HWND>(0x5678);
    const RECT kPlace{0, 0, 320, 240};
    ComRef<PageBrowser> browser_;
    ComRef<ControlSite> site_;
};

// Walks the chain one interface at a time: client site, container, its service provider, the
// top-level provider, then the browser. Each step needs the pointer from the one before, hence the
// ASSERTs.
TEST_F(ControlSiteTest, LeadsFromTheContainerToTheBrowserThroughTheTopLevelBrowser) {
    ComRef<IOleClientSite> client;
    ASSERT_EQ(site_->QueryInterface(IID_IOleClientSite, client.put_void()), S_OK);
    ComRef<IOleContainer> container;
    ASSERT_EQ(client->GetContainer(container.put()), S_OK);
    ComRef<IServiceProvider> services;
    ASSERT_EQ(container->QueryInterface(IID_IServiceProvider, services.put_void()), S_OK);
    ComRef<IServiceProvider> top;
    ASSERT_EQ(services->QueryService(kTopLevelBrowser, IID_IServiceProvider, top.put_void()), S_OK);
    ComRef<IWebBrowser2> browser;
    ASSERT_EQ(top->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, browser.put_void()), S_OK);
    // The caller owns the returned BSTR and has to free it.
    BSTR url = nullptr;
    ASSERT_EQ(browser->get_LocationURL(&url), S_OK);
    EXPECT_STREQ(url, L"file:///Z:/page.html");
    ::SysFreeString(url);

    ComRef<IUnknown> other;
    // An interface id that names no service here. The refusal must also leave the out pointer
    // null, as the next check shows.
    EXPECT_EQ(services->QueryService(IID_IOleObject, IID_IUnknown, other.put_void()), E_NOINTERFACE);
    EXPECT_FALSE(other);
}

// The container has to refuse the document interface with an error code. A success here would make
// a control expect a document to ask for its address.
TEST_F(ControlSiteTest, OffersNoHtmlDocumentSoTheControlFallsBackToTheBrowser) {
    ComRef<IOleContainer> container;
    ASSERT_EQ(site_->GetContainer(container.put()), S_OK);
    // IHTMLDocument2's interface id: the page has no document object.
    const IID htmlDocument2 = {0x332c4425, 0x26cb, 0x11d0, {0xb4, 0x83, 0x00, 0xc0, 0x4f, 0xd9, 0x01, 0x19}};
    ComRef<IUnknown> document;
    EXPECT_EQ(container->QueryInterface(htmlDocument2, document.put_void()), E_NOINTERFACE);
}

// Two window handles are kept apart: the site and its frame object both report kParent as their
// window, while kFrame appears only in the frame info.
TEST_F(ControlSiteTest, GivesTheElementsWindowAndPlaceForInPlaceActivation) {
    ComRef<IOleInPlaceSite> inPlace;
    ASSERT_EQ(site_->QueryInterface(IID_IOleInPlaceSite, inPlace.put_void()), S_OK);
    EXPECT_EQ(inPlace->CanInPlaceActivate(), S_OK);
    HWND window = nullptr;
    ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(window, kParent);
    ComRef<IOleInPlaceFrame> frame;
    ComRef<IOleInPlaceUIWindow> document;
    RECT position{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    // The caller states the structure's size before the call, as OLE requires for
    // OLEINPLACEFRAMEINFO.
    info.cb = sizeof info;
    ASSERT_EQ(inPlace->GetWindowContext(frame.put(), document.put(), &position, &clip, &info), S_OK);
    ASSERT_TRUE(frame);
    // In OLE a null document window means that the document window and the frame window are the
    // same.
    EXPECT_FALSE(document);
    EXPECT_TRUE(::EqualRect(&position, &kPlace));
    EXPECT_TRUE(::EqualRect(&clip, &kPlace));
    EXPECT_EQ(info.hwndFrame, kFrame);
    EXPECT_FALSE(info.fMDIApp);
    EXPECT_EQ(info.cAccelEntries, 0u);
    HWND frameWindow = nullptr;
    ASSERT_EQ(frame->GetWindow(&frameWindow), S_OK);
    EXPECT_EQ(frameWindow, kParent);
}

// Counts references through live(). The five interfaces share one count, so the fixture's own
// reference and five queried ones make 6, and leaving the inner scope brings it back to 1.
TEST_F(ControlSiteTest, GivesBackEveryReferenceItWasGiven) {
    {
        ComRef<IUnknown> parts[5];
        const IID* iids[] = {&IID_IOleClientSite, &IID_IOleInPlaceSite, &IID_IOleInPlaceFrame, &IID_IOleContainer,
                             &IID_IServiceProvider};
        for (int i = 0; i < 5; ++i) ASSERT_EQ(site_->QueryInterface(*iids[i], parts[i].put_void()), S_OK);
        EXPECT_EQ(site_->live(), 6u);
    }
    EXPECT_EQ(site_->live(), 1u);
    EXPECT_EQ(browser_->live(), 2u);  // ours and the site's
    // Drops the last reference to the site, which must then release the browser it held: the count
    // falls from 2 to 1.
    site_.reset();
    EXPECT_EQ(browser_->live(), 1u);
}

}  // namespace
