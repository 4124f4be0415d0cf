// The library's class object and the control's identity as COM defines
// them: what DllGetClassObject answers, creation stand-alone and aggregated,
// QueryInterface over every interface a container asks for, the fixed
// answers (safety, error information, class information, status, extent),
// and DllCanUnloadNow while anything of the library is held.
#include "tests/activex/control_library.h"
#include "tests/activex/test_objects.h"

#include <vexo_insert.h>

#include <objsafe.h>
#include <ocidl.h>
#include <olectl.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// Members are built in declaration order and destroyed in reverse, so com_ is there before the
// library loads and outlasts it. Each test gets a fixture of its own.
class ControlObject : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library_.loaded()) << "npVexoInsert.dll next to the test program"; }
    ComRef<IClassFactory> Factory() {
        ComRef<IClassFactory> factory;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers check the returned reference themselves before they use it.
        EXPECT_EQ(library_.GetClassObject(ControlLibrary::ClassId(), IID_IClassFactory, factory.put_void()), S_OK);
        return factory;
    }
    ComScope com_;
    ControlLibrary library_;
};

// An object that aggregates the control: its own identity, everything else
// asked of the inner object.
class OuterObject final : public IUnknown {
public:
    int held() const { return refs_.held(); }
    ComRef<IUnknown>& inner() { return inner_; }
    // IUnknown is answered with this object, which makes it the identity of the whole aggregate.
    // Other interfaces come from the inner unknown; until that is set the answer is E_NOINTERFACE.
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (::IsEqualIID(iid, IID_IUnknown)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        return inner_ ? inner_->QueryInterface(iid, out) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override { return refs_.Drop(); }

private:
    TestRefs refs_;
    ComRef<IUnknown> inner_;
};

// Base interfaces stand beside the derived ones, such as IViewObject and IViewObject2 beside
// IViewObjectEx. QueryInterface compares exact ids, so a control that answers for the derived
// interface must still name its bases one by one.
const IID* const kControlInterfaces[] = {
    &IID_IVexoCtrl,          &IID_IDispatch,
    &IID_IPersistStreamInit, &IID_IPersist,
    &IID_IOleControl,        &IID_IOleObject,
    &IID_IOleInPlaceActiveObject, &IID_IViewObjectEx,
    &IID_IViewObject2,       &IID_IViewObject,
    &IID_IOleInPlaceObjectWindowless, &IID_IOleInPlaceObject,
    &IID_IOleWindow,         &IID_ISupportErrorInfo,
    &IID_IConnectionPointContainer, &IID_IPersistStorage,
    &IID_ISpecifyPropertyPages, &IID_IQuickActivate,
    &IID_IDataObject,        &IID_IProvideClassInfo,
    &IID_IProvideClassInfo2, &IID_IPersistPropertyBag,
    &IID_IObjectSafety,
};

TEST_F(ControlObject, TheClassObjectAnswersOnlyForTheControl) {
    // Starts as a non-null pointer, its own address, so that the null seen after the refused call
    // proves that the callee cleared it.
    void* out = &out;
    EXPECT_EQ(library_.GetClassObject(ControlLibrary::ClassId(), IID_IClassFactory, nullptr), E_POINTER);
    // An interface id passed as the class id stands for a class the library does not have.
    EXPECT_EQ(library_.GetClassObject(IID_IDispatch, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    ComRef<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    ComRef<IUnknown> same;
    ASSERT_EQ(library_.GetClassObject(ControlLibrary::ClassId(), IID_IUnknown, same.put_void()), S_OK);
    ComRef<IUnknown> identity;
    ASSERT_EQ(factory->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
    // COM compares objects by their IUnknown pointer, so asking for the class object by either
    // interface must lead to the same one.
    EXPECT_EQ(same.get(), identity.get());
    EXPECT_EQ(factory->QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
}

TEST_F(ControlObject, AnswersEveryInterfaceWithOneIdentity) {
    ComRef<IUnknown> control = library_.Create<IUnknown>(IID_IUnknown);
    ASSERT_TRUE(control);
    ComRef<IVexoCtrl> script;
    // Kept as the reference pointer: each interface in the loop must lead back to this same
    // IVexoCtrl, not just to some working one.
    ASSERT_EQ(control->QueryInterface(IID_IVexoCtrl, script.put_void()), S_OK);
    for (const IID* iid : kControlInterfaces) {
        wchar_t name[40];
        ::StringFromGUID2(*iid, name, 40);
        ComRef<IUnknown> face;
        ASSERT_EQ(control->QueryInterface(*iid, face.put_void()), S_OK) << name;
        // Going back to IUnknown from each interface must give the pointer that creation gave, or
        // a container would take one control for two objects.
        ComRef<IUnknown> back;
        ASSERT_EQ(face->QueryInterface(IID_IUnknown, back.put_void()), S_OK) << name;
        EXPECT_EQ(back.get(), control.get()) << name;
        ComRef<IVexoCtrl> again;
        ASSERT_EQ(face->QueryInterface(IID_IVexoCtrl, again.put_void()), S_OK) << name;
        EXPECT_EQ(again.get(), script.get()) << name;
    }
    // Interfaces the control does not offer. The refusal must also null the out pointer, which
    // again starts as its own address.
    for (const IID* iid : {&IID_IPersistFile, &IID_IOleCache, &IID_IClassFactory, &IID_IEnumConnections}) {
        void* out = &out;
        EXPECT_EQ(control->QueryInterface(*iid, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(ControlObject, AggregatedItsInterfacesCountOnTheOuterObject) {
    ComRef<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    // Lives on the stack and its Release only counts, so the test can read the count after the
    // references are gone. It must outlive the inner control, whose interfaces call back into it.
    OuterObject outer;
    void* out = &out;
    // Under aggregation a creator may ask for nothing but IUnknown, since the outer object needs
    // the inner object's own unknown to control its lifetime.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IVexoCtrl, &out), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, outer.inner().put_void()), S_OK);
    ASSERT_TRUE(outer.inner());
    EXPECT_NE(static_cast<void*>(outer.inner().get()), static_cast<void*>(&outer)) << "the inner unknown is its own";
    // Later counts are compared with this one instead of a fixed number, so the test does not
    // depend on what creation left on the outer object.
    const int before = outer.held();
    {
        ComRef<IVexoCtrl> script;
        // The outer object forwards this to the inner unknown, and the interface that comes back
        // counts its reference on the outer object: before + 1 while `script` lives.
        ASSERT_EQ(outer.QueryInterface(IID_IVexoCtrl, script.put_void()), S_OK);
        EXPECT_EQ(outer.held(), before + 1) << "the interface's reference is the outer object's";
        ComRef<IUnknown> identity;
        // Asked through an inner interface, the question goes to the outer object, which answers
        // with itself.
        ASSERT_EQ(script->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
        EXPECT_EQ(static_cast<void*>(identity.get()), static_cast<void*>(&outer)) << "identity is the outer object";
        ComRef<IObjectSafety> safety;
        EXPECT_EQ(script->QueryInterface(IID_IObjectSafety, safety.put_void()), S_OK) << "through the outer object";
    }
    // The three references in the block have been released, so the count must be back where it
    // started.
    EXPECT_EQ(outer.held(), before);
    // Dropping the inner unknown ends the control. The library still answers S_FALSE because of
    // the factory alone, and S_OK once that goes too.
    outer.inner().reset();
    EXPECT_EQ(library_.CanUnloadNow(), S_FALSE) << "the class object is still held";
    factory.reset();
    EXPECT_EQ(library_.CanUnloadNow(), S_OK);
}

TEST_F(ControlObject, GivesTheFixedAnswersAContainerAsksFor) {
    ComRef<IVexoCtrl> control = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
    ASSERT_TRUE(control);

    ComRef<IObjectSafety> safety;
    ASSERT_EQ(control->QueryInterface(IID_IObjectSafety, safety.put_void()), S_OK);
    // A made-up interface id: the control gives the same options for an interface it does not know
    // as for its own.
    const GUID unknownInterface = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const IID* iid : {&IID_IDispatch, &IID_IPersistPropertyBag, &IID_IVexoCtrl, &unknownInterface}) {
        DWORD supported = 0, enabled = 0;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(*iid, &supported, &enabled), S_OK);
        EXPECT_EQ(supported, 3u);
        EXPECT_EQ(enabled, 3u);
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(*iid, INTERFACESAFE_FOR_UNTRUSTED_CALLER, 0), S_OK);
        // Even a request with all bits set is accepted, and the next round of the loop still has
        // to read 3 for both values.
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(*iid, 0xFFFFFFFF, 0xFFFFFFFF), S_OK);
    }

    ComRef<ISupportErrorInfo> errors;
    ASSERT_EQ(control->QueryInterface(IID_ISupportErrorInfo, errors.put_void()), S_OK);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IVexoCtrl), S_OK);
    // S_FALSE is a success code, so the exact value is compared; SUCCEEDED would not tell yes from
    // no.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    ComRef<IProvideClassInfo2> classInfo;
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo2, classInfo.put_void()), S_OK);
    GUID source = GUID_NULL;
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_TRUE(::IsEqualGUID(source, DIID__IVexoCtrlEvents));
    ComRef<ITypeInfo> coclass;
    ASSERT_EQ(classInfo->GetClassInfo(coclass.put()), S_OK);
    // The attributes belong to the type information and go back through ReleaseTypeAttr on the
    // same object.
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(::IsEqualGUID(attr->guid, ControlLibrary::ClassId()));
    coclass->ReleaseTypeAttr(attr);

    ComRef<IOleObject> ole;
    ASSERT_EQ(control->QueryInterface(IID_IOleObject, ole.put_void()), S_OK);
    DWORD status = 0;
    EXPECT_EQ(ole->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    // Quick activation must report this same number in dwMiscStatus, as a later test checks, so
    // the two answers have to change together.
    EXPECT_EQ(status, 131473u);
    SIZEL extent = {};
    EXPECT_EQ(ole->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // Extents are in hundredths of a millimetre: 5080 is 50.8 mm or two inches, which makes 192
    // pixels at 96 dpi.
    EXPECT_EQ(extent.cx, 5080);
    EXPECT_EQ(extent.cy, 5080);
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(ole->GetUserClassID(&clsid), S_OK);
    EXPECT_TRUE(::IsEqualGUID(clsid, ControlLibrary::ClassId()));

    ComRef<ISpecifyPropertyPages> pages;
    ASSERT_EQ(control->QueryInterface(IID_ISpecifyPropertyPages, pages.put_void()), S_OK);
    // Filled with a wrong count and a non-null pointer, so that the zero and the null below prove
    // that GetPages wrote both fields. The pointer is never followed.
    CAUUID list = {7, reinterpret_cast<GUID*>(&list)};
    EXPECT_EQ(pages->GetPages(&list), S_OK);
    EXPECT_EQ(list.cElems, 0u);
    EXPECT_EQ(list.pElems, nullptr);
}

TEST_F(ControlObject, CanUnloadOnlyWhenNothingIsHeld) {
    ASSERT_EQ(library_.CanUnloadNow(), S_OK) << "a fresh library holds nothing";
    ComRef<IClassFactory> factory = Factory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(library_.CanUnloadNow(), S_FALSE) << "the class object is held";
    // The lock alone must keep the library in use once the factory reference is dropped on the
    // next line.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory.reset();
    EXPECT_EQ(library_.CanUnloadNow(), S_FALSE) << "locked";
    ASSERT_EQ(library_.GetClassObject(ControlLibrary::ClassId(), IID_IClassFactory, factory.put_void()), S_OK);
    // The lock is released through a newly fetched class object, so it must be counted for the
    // library and not for the pointer that took it.
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    ComRef<IUnknown> control;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, control.put_void()), S_OK);
    // With the factory gone and the lock released, the control is all that still holds the
    // library.
    factory.reset();
    EXPECT_EQ(library_.CanUnloadNow(), S_FALSE) << "a control lives";
    control.reset();
    EXPECT_EQ(library_.CanUnloadNow(), S_OK);
}

TEST_F(ControlObject, QuickActivationTakesTheSiteAndTheEventSink) {
    ComRef<IVexoCtrl> control = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
    ASSERT_TRUE(control);
    ComRef<IQuickActivate> quick;
    ASSERT_EQ(control->QueryInterface(IID_IQuickActivate, quick.put_void()), S_OK);
    // The site and the sink are declared after the control and so go first. The test must
    // therefore unadvise the sink and clear the site before it ends, or the control would be left
    // with dangling pointers.
    TestSite site(nullptr, RECT{});
    std::vector<SinkCall> log;
    EventSink sink(L"page", log);
    QACONTAINER container = {};
    container.cbSize = sizeof container;
    container.pClientSite = &site;
    container.pUnkEventSink = &sink;
    QACONTROL answer = {};
    answer.cbSize = sizeof answer;
    // A null container is refused before the real call is made with the same answer structure.
    EXPECT_EQ(quick->QuickActivate(nullptr, &answer), E_POINTER);
    ASSERT_EQ(quick->QuickActivate(&container, &answer), S_OK);
    EXPECT_EQ(answer.dwMiscStatus, 131473u);
    EXPECT_EQ(answer.dwViewStatus, static_cast<DWORD>(VIEWSTATUS_SOLIDBKGND | VIEWSTATUS_OPAQUE));
    EXPECT_NE(answer.dwEventCookie, 0u);
    EXPECT_EQ(sink.held(), 1) << "the sink is advised";

    ComRef<IOleObject> ole;
    ASSERT_EQ(control->QueryInterface(IID_IOleObject, ole.put_void()), S_OK);
    ComRef<IOleClientSite> given;
    ASSERT_EQ(ole->GetClientSite(given.put()), S_OK);
    EXPECT_EQ(given.get(), static_cast<IOleClientSite*>(&site));
    // GetClientSite returned a counted reference; kept, it would make the final count of the site
    // 1 instead of 0.
    given.reset();
    ComRef<IConnectionPointContainer> points;
    ComRef<IConnectionPoint> point;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, points.put_void()), S_OK);
    ASSERT_EQ(points->FindConnectionPoint(DIID__IVexoCtrlEvents, point.put()), S_OK);
    // Unadvising with the cookie from quick activation shows that the sink was connected through
    // the ordinary connection point.
    EXPECT_EQ(point->Unadvise(answer.dwEventCookie), S_OK) << "the cookie handed back is the connection's";
    EXPECT_EQ(sink.held(), 0);
    ASSERT_EQ(ole->SetClientSite(nullptr), S_OK);
    EXPECT_EQ(site.held(), 0);
}

// What a form designer and the loader read from the library beside the type
// library: the toolbox picture and the isolation manifest.
TEST_F(ControlObject, TheLibraryCarriesTheControlsResources) {
    // Finds the module only because the fixture has loaded it, and takes no reference of its own,
    // so it must not be freed here.
    HMODULE module = ::GetModuleHandleW(ControlLibraryPath().c_str());
    ASSERT_TRUE(module);
    EXPECT_TRUE(::FindResourceW(module, MAKEINTRESOURCEW(1), L"TYPELIB"));
    // With width and height 0 and no default-size flag the picture keeps its stored size, so the
    // 16 by 15 below measures the resource itself.
    HBITMAP toolbox = static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(102), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_TRUE(toolbox);
    BITMAP info = {};
    ASSERT_TRUE(::GetObjectW(toolbox, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 15);
    ::DeleteObject(toolbox);
    HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
    ASSERT_TRUE(manifest);
    const char* text = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
    ASSERT_TRUE(text);
    // Resource data has no closing zero, so its length is passed along.
    const std::string xml(text, ::SizeofResource(module, manifest));
    EXPECT_NE(xml.find("<assembly"), std::string::npos);
    EXPECT_EQ(xml.find("dependency"), std::string::npos) << "no side-by-side assemblies";
}

}  // namespace
