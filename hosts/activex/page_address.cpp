/*
 * Finds the address of the page around the control by two routes that both start at its client
 * site. The first goes from the site's container to the HTML document and climbs the window chain
 * to the top location. The second asks the site's service provider for the browser, and
 * FindPageAddress turns to it only when the first yields no readable address.
 */
#include "hosts/activex/page_address.h"

#include <servprov.h>

namespace vexo::activex {

namespace {

// The service ids of the browser a page is shown in.
constexpr GUID kTopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};
constexpr GUID kWebBrowserAppService = {0x0002df05, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// A null BSTR counts as an empty address and still succeeds; on failure href is left untouched.
bool ReadHref(IHTMLLocation* location, std::wstring* href) {
    BSTR text = nullptr;
    if (FAILED(location->get_href(&text))) return false;
    href->assign(text ? text : L"", ::SysStringLen(text));
    ::SysFreeString(text);
    return true;
}

ComRef<IHTMLWindow2> DocumentWindow(IOleClientSite* site) {
    ComRef<IOleContainer> container;
    ComRef<IHTMLDocument2> document;
    ComRef<IHTMLWindow2> window;
    if (!site || FAILED(site->GetContainer(container.put())) || !container) return window;
    if (FAILED(container->QueryInterface(IID_IHTMLDocument2, document.put_void())) || !document) return window;
    document->get_parentWindow(window.put());
    return window;
}

}  // namespace

ComRef<IHTMLLocation> FindTopLocation(IOleClientSite* site) {
    ComRef<IHTMLWindow2> window = DocumentWindow(site);
    // For a page A framed by B, the first pass sees two addresses and climbs; B is then its own
    // parent, so the addresses match and B's location is returned.
    for (int depth = 0; window && depth < kMaxFrameDepth; ++depth) {
        ComRef<IHTMLLocation> location;
        std::wstring href;
        if (FAILED(window->get_location(location.put())) || !location || !ReadHref(location.get(), &href))
            return nullptr;
        ComRef<IHTMLWindow2> parent;
        ComRef<IHTMLLocation> parentLocation;
        if (FAILED(window->get_parent(parent.put())) || !parent || FAILED(parent->get_location(parentLocation.put())) ||
            !parentLocation)
            return location;
        std::wstring parentHref;
        // A parent that exists but can't be read gives null, whereas a missing parent makes the
        // current window the top.
        if (!ReadHref(parentLocation.get(), &parentHref)) return nullptr;
        if (parentHref == href) return location;
        window = parent;
    }
    return nullptr;
}

ComRef<IWebBrowser2> FindTopBrowser(IOleClientSite* site) {
    ComRef<IServiceProvider> services;
    ComRef<IServiceProvider> topLevel;
    ComRef<IWebBrowser2> browser;
    if (!site || FAILED(site->QueryInterface(IID_IServiceProvider, services.put_void())) || !services) return browser;
    // The first service is asked for another service provider, and only that one is asked for the
    // browser itself.
    if (FAILED(services->QueryService(kTopLevelBrowserService, IID_IServiceProvider, topLevel.put_void())) ||
        !topLevel)
        return browser;
    topLevel->QueryService(kWebBrowserAppService, IID_IWebBrowser2, browser.put_void());
    return browser;
}

std::wstring FindPageAddress(IOleClientSite* site) {
    std::wstring address;
    if (ComRef<IHTMLLocation> location = FindTopLocation(site)) {
        if (ReadHref(location.get(), &address)) return address;
    }
    ComRef<IWebBrowser2> browser = FindTopBrowser(site);
    // Stays null when there is no browser or the call fails, and SysFreeString accepts null.
    BSTR url = nullptr;
    if (browser && SUCCEEDED(browser->get_LocationURL(&url))) address.assign(url ? url : L"", ::SysStringLen(url));
    ::SysFreeString(url);
    return address;
}

}  // namespace vexo::activex
