// The browser the control finds through its container: the page's address
// as LocationURL, navigation printed instead of done, and every other
// member a clean E_NOTIMPL.
#include "tools/controlhost/page_browser.h"

#include "platform/com.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vexo;
using namespace vexo::controlhost;

namespace {

class PageBrowserTest : public ::testing::Test {
protected:
    // The address goes in as UTF-8, where the bytes E4 B8 AD are the one character U+4E2D. A hex
    // escape runs on over following hex digits, so the character after it must not be one; here it
    // is a slash.
    PageBrowserTest()
        : browser_(ComRef<PageBrowser>::adopt(PageBrowser::Create("http://127.0.0.1/\xE4\xB8\xAD/page.html",
                                                                  [this](const std::string& line) {
                                                                      lines_.push_back(line);
                                                                  }))) {}

    // Declared before browser_ so that it is destroyed after it: the browser's callback appends
    // here through the captured this.
    std::vector<std::string> lines_;
    ComRef<PageBrowser> browser_;
};

TEST_F(PageBrowserTest, AnswersThePageAddressAsLocationUrl) {
    // get_LocationURL hands out a BSTR that the caller has to free. The UTF-8 bytes of the address
    // come back as the single UTF-16 unit 4E2D.
    BSTR url = nullptr;
    ASSERT_EQ(browser_->get_LocationURL(&url), S_OK);
    EXPECT_STREQ(url, L"http://127.0.0.1/\x4E2D/page.html");
    ::SysFreeString(url);
    EXPECT_EQ(browser_->get_LocationURL(nullptr), E_POINTER);
}

// Navigate takes its address as a BSTR, Navigate2 as a VARIANT, which may hold the text itself or
// point to another VARIANT that does. All three accepted calls print the same kind of line, with
// the text turned back into UTF-8.
TEST_F(PageBrowserTest, PrintsEachNavigationInsteadOfLeavingThePage) {
    Bstr first(L"http://127.0.0.1/next.html");
    ASSERT_EQ(browser_->Navigate(first.get(), nullptr, nullptr, nullptr, nullptr), S_OK);

    Variant byValue;
    byValue.get()->vt = VT_BSTR;
    byValue.get()->bstrVal = ::SysAllocString(L"http://127.0.0.1/\x4E2D.html");
    ASSERT_EQ(browser_->Navigate2(byValue.get(), nullptr, nullptr, nullptr, nullptr), S_OK);

    // Only points at byValue, so byValue has to outlive the call and the string stays with it;
    // nothing is freed through this variant.
    VARIANT byReference;
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = byValue.get();
    ASSERT_EQ(browser_->Navigate2(&byReference, nullptr, nullptr, nullptr, nullptr), S_OK);

    // A number is refused rather than converted to the text 5, and a null address is refused too.
    // Neither prints, so the expected list stays at three lines.
    VARIANT number;
    number.vt = VT_I4;
    number.lVal = 5;
    EXPECT_EQ(browser_->Navigate2(&number, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(browser_->Navigate(nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

    const std::vector<std::string> expected{"navigate http://127.0.0.1/next.html",
                                            "navigate http://127.0.0.1/\xE4\xB8\xAD.html",
                                            "navigate http://127.0.0.1/\xE4\xB8\xAD.html"};
    EXPECT_EQ(lines_, expected);
}

// IWebBrowser2 derives in a single line from the other four interfaces, so one pointer can serve
// all five ids. Comparing raw addresses shows that no separate object is handed out.
TEST_F(PageBrowserTest, IsEveryBrowserInterfaceOfOneObject) {
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IWebBrowser, &IID_IWebBrowserApp, &IID_IWebBrowser2}) {
        ComRef<IUnknown> asked;
        ASSERT_EQ(browser_->QueryInterface(*iid, asked.put_void()), S_OK);
        EXPECT_EQ(static_cast<void*>(asked.get()), static_cast<void*>(static_cast<IWebBrowser2*>(browser_.get())));
    }
    ComRef<IUnknown> none;
    EXPECT_EQ(browser_->QueryInterface(IID_IOleObject, none.put_void()), E_NOINTERFACE);
    // The five granted references were released with their ComRefs, and the refused one was never
    // counted.
    EXPECT_EQ(browser_->live(), 1u);
}

TEST_F(PageBrowserTest, WhatTheControlDoesNotUseIsNotImplemented) {
    IWebBrowser2* b = browser_.get();
    BSTR text = nullptr;
    LONG number = 0;
    VARIANT_BOOL flag = VARIANT_FALSE;
    IDispatch* object = nullptr;
    READYSTATE ready = READYSTATE_UNINITIALIZED;
    SHANDLE_PTR window = 0;
    // The calls run in the order written while the array is filled, before any answer is checked.
    // A failure prints its index: 0 is GoBack, 7 is get_LocationName, 8 is get_Document.
    const HRESULT answers[] = {
        b->GoBack(), b->GoForward(), b->GoHome(), b->GoSearch(), b->Refresh(), b->Stop(), b->Quit(),
        b->get_LocationName(&text), b->get_Document(&object), b->get_Application(&object),
        b->get_Left(&number), b->put_Width(5), b->get_Busy(&flag), b->get_HWND(&window),
        b->get_ReadyState(&ready), b->put_Silent(VARIANT_TRUE), b->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT,
                                                                            nullptr, nullptr),
        b->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr),
        b->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
    };
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; ++i) EXPECT_EQ(answers[i], E_NOTIMPL) << i;
    // The refused getters must leave the caller's pointers as they were, so there is nothing to
    // free or release here. No member may print a line either.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
