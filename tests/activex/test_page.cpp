/*
 * Builds a chain of fake browser windows from a list of addresses and answers the calls by which a
 * control climbs it. The path runs from the document to its window, from there through get_parent
 * to the top, and from each window to its location. Objects handed out carry a new reference,
 * which the caller must release. The reference counts do not control lifetime: the page owns all
 * the objects.
 */
#include "tests/activex/test_page.h"

#include <algorithm>

namespace vexo::test {

namespace {

// The pointer is stored as void*, so it must already have the exact interface type the caller will
// use. For a class with two bases, the static_cast at the call decides which vtable goes out.
template <typename I>
HRESULT Answer(I* self, void** out) {
    *out = self;
    self->AddRef();
    return S_OK;
}

}  // namespace

STDMETHODIMP TestLocation::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) || ::IsEqualIID(iid, IID_IHTMLLocation))
        return Answer(this, out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestLocation::get_href(BSTR* href) {
    if (!href) return E_POINTER;
    *href = nullptr;
    if (!readable_) return E_ACCESSDENIED;
    *href = ::SysAllocString(href_.c_str());
    return S_OK;
}

// Records the target without touching href_, so a later get_href still gives the old address. It
// ignores readable_: a location that refuses to be read can still be sent elsewhere.
STDMETHODIMP TestLocation::put_href(BSTR href) {
    sentTo_.emplace_back(href ? href : L"");
    return S_OK;
}

STDMETHODIMP TestHtmlWindow::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) ||
        ::IsEqualIID(iid, IID_IHTMLFramesCollection2) || ::IsEqualIID(iid, IID_IHTMLWindow2))
        return Answer(this, out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestHtmlWindow::get_location(IHTMLLocation** location) {
    if (!location) return E_POINTER;
    return Answer(static_cast<IHTMLLocation*>(location_), reinterpret_cast<void**>(location));
}

// The top window is its own parent, as in a browser.
STDMETHODIMP TestHtmlWindow::get_parent(IHTMLWindow2** parent) {
    if (!parent) return E_POINTER;
    return Answer(static_cast<IHTMLWindow2*>(parent_ ? parent_ : this), reinterpret_cast<void**>(parent));
}

STDMETHODIMP TestDocument::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch) ||
        ::IsEqualIID(iid, IID_IHTMLDocument) || ::IsEqualIID(iid, IID_IHTMLDocument2))
        return Answer(static_cast<IHTMLDocument2*>(this), out);
    if (::IsEqualIID(iid, IID_IOleContainer) || ::IsEqualIID(iid, IID_IParseDisplayName))
        return Answer(static_cast<IOleContainer*>(this), out);
    return E_NOINTERFACE;
}

STDMETHODIMP TestDocument::get_parentWindow(IHTMLWindow2** window) {
    if (!window) return E_POINTER;
    return Answer(static_cast<IHTMLWindow2*>(window_), reinterpret_cast<void**>(window));
}

TestPage::TestPage(const std::vector<std::wstring>& hrefs) {
    TestHtmlWindow* parent = nullptr;
    // Goes from the top inwards, because each window needs its parent to exist already.
    for (auto href = hrefs.rbegin(); href != hrefs.rend(); ++href) {
        locations_.push_back(std::make_unique<TestLocation>(*href, !href->empty()));
        windows_.push_back(std::make_unique<TestHtmlWindow>(locations_.back().get(), parent));
        parent = windows_.back().get();
    }
    // For hrefs {a, b, c} the loop stored the locations as c, b, a; reversing makes location(0) a
    // again. This moves the owning pointers and not the objects, so the windows' raw pointers stay
    // valid.
    std::reverse(locations_.begin(), locations_.end());
    document_ = std::make_unique<TestDocument>(parent);
}

}  // namespace vexo::test
