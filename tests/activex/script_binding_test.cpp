// The script interface through the control: names and DISPIDs as the type
// library gives them, properties and methods called through IDispatch, the
// vtable's own rules (null out pointers, the clip size, rows without an
// operation), and a closed control that leaves outputs alone.
#include "hosts/script/not_yet_connected.h"
#include "hosts/script/script_members.h"
#include "tests/activex/control_library.h"
#include "tests/activex/test_objects.h"
#include "tests/player_world/host_window.h"

#include <vexo_insert.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// Widens character by character without a code page, which is right for ASCII names such as the
// member names in the table.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

// Each test starts with a fresh control, created but not yet placed in a container. control_ is
// declared last so that it is destroyed first, while the library that holds its code is still
// loaded.
class ScriptBinding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.loaded());
        control_ = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
        ASSERT_TRUE(control_);
    }
    // One dispatch call with `args` given in call order.
    HRESULT Call(DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* exception = nullptr) {
        // DISPPARAMS wants the last argument first, so a call (a, b) is passed as {b, a}. The
        // copies are shallow and share their strings with args.
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        // Automation requires the new value of a property put to be a named argument with the id
        // DISPID_PROPERTYPUT. The variable named is declared outside this block because params
        // points at it during Invoke.
        if (flags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        // Zeroed so that the three strings are null, and freeing them does nothing, when the call
        // raises no exception.
        EXCEPINFO ignored = {};
        UINT argError = 0;
        const HRESULT hr = control_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                            exception ? exception : &ignored, &argError);
        // Call takes over the argument strings. Clearing args frees them once; reversed must not
        // be cleared as well, and callers must not use or free the strings they passed in.
        for (VARIANT& v : args) ::VariantClear(&v);
        // A caller that passes its own EXCEPINFO has to free its strings; otherwise they are freed
        // here.
        if (!exception) {
            ::SysFreeString(ignored.bstrSource);
            ::SysFreeString(ignored.bstrDescription);
            ::SysFreeString(ignored.bstrHelpFile);
        }
        return hr;
    }
    static VARIANT Number(LONG value) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    // The string allocated here is released by Call, so the result is meant to be handed straight
    // to it as an argument.
    static VARIANT Text(const wchar_t* text) {
        VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = ::SysAllocString(text);
        return v;
    }

    ComScope com_;
    ControlLibrary library_;
    ComRef<IVexoCtrl> control_;
};

TEST_F(ScriptBinding, NamesResolveToTheTablesIdentifiersInAnyCase) {
    for (const script::ScriptMember& row : script::kScriptMembers) {
        // The two spellings of a row must both lead to its one DISPID. The name is copied because
        // GetIDsOfNames takes pointers to writable text.
        for (const std::wstring& name : {Wide(row.comName), Wide(row.pluginName)}) {
            std::wstring copy = name;
            LPOLESTR names[] = {&copy[0]};
            DISPID id = 0;
            EXPECT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << row.comName;
            EXPECT_EQ(id, row.dispid) << row.comName;
        }
    }
    // A name outside the table must be refused, or the loop above would also pass with a lookup
    // that accepts anything.
    std::wstring unknown = L"Rewind";
    LPOLESTR names[] = {&unknown[0]};
    DISPID id = 0;
    EXPECT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(ScriptBinding, PropertiesAndMethodsAnswerByDispid) {
    Variant version;
    ASSERT_EQ(Call(15, DISPATCH_PROPERTYGET, {}, version.get()), S_OK);
    ASSERT_EQ(version.type(), VT_BSTR);
    EXPECT_STREQ(version.ref().bstrVal, L"5.9.133");

    // Each row writes one value and reads it back through the same DISPID, so a setter that
    // changes the value shows up as a difference between written and read.
    struct Write {
        DISPID id;
        LONG written;
        LONG read;
    };
    // Autoplay is stored as given; a negative repeat count is none.
    for (const Write& w : {Write{2, 0, 0}, Write{2, 7, 7}, Write{11, -5, 0}, Write{11, 3, 3}}) {
        // A separate result for the read keeps whatever the put left behind from being taken for
        // the answer. For example, writing 7 to id 2 must read 7, not 1, while writing -5 to id 11
        // must read 0.
        Variant ignored, read;
        ASSERT_EQ(Call(w.id, DISPATCH_PROPERTYPUT, {Number(w.written)}, ignored.get()), S_OK) << w.id;
        ASSERT_EQ(Call(w.id, DISPATCH_PROPERTYGET, {}, read.get()), S_OK) << w.id;
        ASSERT_EQ(read.type(), VT_I4);
        EXPECT_EQ(read.ref().lVal, w.read) << w.id << " " << w.written;
    }

    Variant answer;
    ASSERT_EQ(Call(28, DISPATCH_METHOD, {Text(L"<invoke name=\"VexoVersion\" returntype=\"xml\"/>")}, answer.get()),
              S_OK);
    ASSERT_EQ(answer.type(), VT_BSTR);
    const std::wstring xml = answer.ref().bstrVal;
    // Searching backwards from position 0 can match only at the very start, so the answer must
    // begin with the tag; anywhere else gives npos.
    EXPECT_EQ(xml.rfind(L"<invoke", 0), 0u) << std::string(xml.begin(), xml.end());
    EXPECT_NE(xml.find(L"vn=\"5.9.133\""), std::wstring::npos) << std::string(xml.begin(), xml.end());

    Variant none;
    EXPECT_EQ(Call(12, DISPATCH_METHOD, {}, none.get()), S_OK) << "Play without engines";
    // The member exists but not for this kind of access, and the answer is the same code that the
    // unknown id 999 gets below.
    EXPECT_EQ(Call(7, DISPATCH_PROPERTYPUT, {Number(1)}, none.get()), DISP_E_MEMBERNOTFOUND) << "Duration is read-only";
    EXPECT_EQ(Call(16, DISPATCH_PROPERTYPUT, {Number(3)}, none.get()), DISP_E_MEMBERNOTFOUND) << "PlayState";
    EXPECT_EQ(Call(32, DISPATCH_PROPERTYGET, {}, none.get()), DISP_E_MEMBERNOTFOUND) << "VexoTextAdUrl is write-only";
    EXPECT_EQ(Call(999, DISPATCH_METHOD, {}, none.get()), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ScriptBinding, NullOutPointersAnswerSFalseAndTheClipSizeWaitsForTheEngines) {
    // The getters answer a null pointer with S_FALSE, a success code, so a caller testing with
    // SUCCEEDED sees no error.
    EXPECT_EQ(control_->get_Volume(nullptr), S_FALSE);
    EXPECT_EQ(control_->get_URL(nullptr), S_FALSE);
    EXPECT_EQ(control_->get_PlayState(nullptr), S_FALSE);
    EXPECT_EQ(control_->get_Rate(nullptr), S_FALSE);
    Bstr request(L"<invoke name=\"vexoversion\" returntype=\"xml\"/>");
    EXPECT_EQ(control_->CallFunction(request.get(), nullptr), S_FALSE);

    // The odd starting values make a write visible. With one pointer null the other output must
    // stay untouched too, so the size is never half delivered.
    LONG width = 77, height = 88;
    EXPECT_EQ(control_->GetClipSize(&width, nullptr), S_FALSE);
    EXPECT_EQ(control_->GetClipSize(nullptr, &height), S_FALSE);
    EXPECT_EQ(width, 77);
    EXPECT_EQ(height, 88);
    EXPECT_EQ(control_->GetClipSize(&width, &height), S_OK);
    EXPECT_EQ(width, 77) << "no engines: nothing is asked or written";
    EXPECT_EQ(height, 88);
}

// A row of the table without an operation is a member the control cannot
// serve yet; the type library still has it, so the call reaches the control.
TEST_F(ScriptBinding, RowsWithoutAnOperationAnswerNotImplemented) {
    // Counts the rows really tried, so that the loop cannot pass by skipping everything.
    int checked = 0;
    for (const script::ScriptMember& row : script::kScriptMembers) {
        std::vector<VARIANT> args;
        WORD flags = DISPATCH_METHOD;
        // A writable property without a put is tried as a property put, a method without a call as
        // a method call. Other rows, read-only properties among them, are skipped.
        if (row.property != script::Kind::None && row.writable && !row.put) {
            flags = DISPATCH_PROPERTYPUT;
            args.push_back(row.property == script::Kind::String ? Text(L"x") : Number(1));
        } else if (row.property == script::Kind::None && !row.call) {
            // The argument has to match the declared type so that the call gets past argument
            // conversion and the control itself gives the answer. Methods with other argument
            // kinds are called with none.
            if (row.argument == script::Argument::String) args.push_back(Text(L"x"));
            if (row.argument == script::Argument::Integer || row.argument == script::Argument::StrictInteger)
                args.push_back(Number(1));
        } else {
            continue;
        }
        Variant result;
        EXCEPINFO exception = {};
        // args is passed by value, but the copies share their strings and Call frees them, so args
        // must not be used after this line.
        const HRESULT hr = Call(row.dispid, flags, args, result.get(), &exception);
        // Invoke reports a failing member as DISP_E_EXCEPTION and carries the member's own HRESULT
        // in scode, which is where E_NOTIMPL is looked for.
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << row.comName;
        EXPECT_EQ(exception.scode, E_NOTIMPL) << row.comName;
        ::SysFreeString(exception.bstrSource);
        ::SysFreeString(exception.bstrDescription);
        ::SysFreeString(exception.bstrHelpFile);
        ++checked;
    }
    // Ties the table to the separately kept count: connecting a member, or adding one without an
    // operation, must change both.
    EXPECT_EQ(checked, static_cast<int>(script::kMembersNotYetConnectedCount))
        << "every member listed as not yet connected was tried";
}

TEST_F(ScriptBinding, AClosedControlLeavesOutputsAloneAndIgnoresWrites) {
    HostWindow host(400, 300);
    TestSite site(host.hwnd(), RECT{10, 20, 330, 260});
    {
        // The interface references live in this block so that they are gone before the site's
        // count is checked below.
        ComRef<IOleObject> ole;
        ASSERT_EQ(control_->QueryInterface(IID_IOleObject, ole.put_void()), S_OK);
        // The site has to be set before the verb, since activation asks it for the parent window
        // and the position.
        ASSERT_EQ(ole->SetClientSite(&site), S_OK);
        ASSERT_EQ(ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host.hwnd(), nullptr), S_OK);
        ComRef<IOleInPlaceObject> inPlace;
        ASSERT_EQ(control_->QueryInterface(IID_IOleInPlaceObject, inPlace.put_void()), S_OK);
        HWND window = nullptr;
        ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
        wchar_t className[64] = {};
        ::GetClassNameW(window, className, 64);
        EXPECT_STREQ(className, L"VEXOPLAYERCLASS");
        // Passes only if all four bits of the mask are set; other style bits are ignored.
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & 0x56000000u, 0x56000000u);
        EXPECT_EQ(::GetParent(window), host.hwnd());
        // The rectangle is in the parent's client coordinates while GetWindowRect answers in
        // screen coordinates, hence the mapping of its two corners. Bottom must be 200, an edge,
        // not the height of 160.
        const RECT moved = {30, 40, 250, 200};
        ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
        RECT placed = {};
        ::GetWindowRect(window, &placed);
        ::MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, 30);
        EXPECT_EQ(placed.bottom, 200);
        EXPECT_EQ(site.activations(), 1);

        ASSERT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
        EXPECT_FALSE(::IsWindow(window)) << "closing takes the window, and the player with it";
        EXPECT_EQ(site.deactivations(), 1);
        // Closing ends the activation but the control may still hold its site; setting a null site
        // makes it let go, which held() confirms.
        ASSERT_EQ(ole->SetClientSite(nullptr), S_OK);
    }
    EXPECT_EQ(site.held(), 0) << "the control gave the site back";

    // After closing, calls still answer S_OK, so only an unchanged 77 shows that nothing was
    // written.
    LONG number = 77;
    EXPECT_EQ(control_->get_Volume(&number), S_OK);
    EXPECT_EQ(number, 77);
    // Not a real string, just an address that is easy to recognise. It is compared as a pointer
    // and must not be freed or read.
    BSTR sentinel = reinterpret_cast<BSTR>(&number);
    BSTR text = sentinel;
    EXPECT_EQ(control_->get_URL(&text), S_OK);
    EXPECT_EQ(text, sentinel);
    Bstr request(L"<invoke name=\"vexoversion\" returntype=\"xml\"/>");
    EXPECT_EQ(control_->CallFunction(request.get(), &text), S_OK);
    EXPECT_EQ(text, sentinel);
    LONG width = 5, height = 6;
    EXPECT_EQ(control_->GetClipSize(&width, &height), S_OK);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);

    EXPECT_EQ(control_->put_Autoplay(0), S_OK);
    EXPECT_EQ(control_->put_NumLoop(4), S_OK);
    Bstr url(L"C:\\clips\\late.avi");
    EXPECT_EQ(control_->put_URL(url.get()), S_OK);
    PropertyBag saved;
    ComRef<IPersistPropertyBag> persist;
    ASSERT_EQ(control_->QueryInterface(IID_IPersistPropertyBag, persist.put_void()), S_OK);
    ASSERT_EQ(persist->Save(&saved, FALSE, TRUE), S_OK);
    // Saving still works on a closed control and gives the defaults, 1 and 0, instead of the 0 and
    // 4 written above.
    EXPECT_EQ(saved.Written(L"Autoplay").lVal, 1) << "the write was ignored";
    EXPECT_EQ(saved.Written(L"NumLoop").lVal, 0) << "the write was ignored";
}

// UI activation tells the frame which object is active, and deactivation
// takes that back before the window goes.
TEST_F(ScriptBinding, UiActivationMakesTheControlTheFramesActiveObject) {
    HostWindow host(400, 300);
    TestFrame frame(host.hwnd());
    // The site hands this frame to the control through GetWindowContext, adding a reference that
    // the control must release.
    TestSite site(host.hwnd(), RECT{0, 0, 320, 240}, nullptr, &frame);
    {
        ComRef<IOleObject> ole;
        ASSERT_EQ(control_->QueryInterface(IID_IOleObject, ole.put_void()), S_OK);
        ASSERT_EQ(ole->SetClientSite(&site), S_OK);
        ASSERT_EQ(ole->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, host.hwnd(), nullptr), S_OK);
        // The control was not active yet, so UI activation has to go through in-place activation
        // first, and the site sees one of each.
        EXPECT_EQ(site.activations(), 1);
        EXPECT_EQ(site.uiActivations(), 1);
        ComRef<IOleInPlaceActiveObject> active;
        ASSERT_EQ(control_->QueryInterface(IID_IOleInPlaceActiveObject, active.put_void()), S_OK);
        // Both sides are pointers to the same interface, so comparing them directly shows that the
        // frame was given this control.
        EXPECT_EQ(frame.active(), active.get());
        ASSERT_EQ(ole->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, host.hwnd(), nullptr), S_OK);
        EXPECT_EQ(site.uiActivations(), 1) << "already active";

        // One Close has to undo both levels: the frame's active object is taken back, then the
        // site hears one UI deactivation and one in-place deactivation.
        ASSERT_EQ(ole->Close(OLECLOSE_NOSAVE), S_OK);
        EXPECT_EQ(frame.active(), nullptr);
        EXPECT_EQ(site.uiDeactivations(), 1);
        EXPECT_EQ(site.deactivations(), 1);
        ASSERT_EQ(ole->SetClientSite(nullptr), S_OK);
    }
    EXPECT_EQ(frame.held(), 0) << "the control let the frame go";
    EXPECT_EQ(site.held(), 0);
}

}  // namespace
