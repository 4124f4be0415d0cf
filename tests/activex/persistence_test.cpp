// The control's persisted property list as a page's <object> gives it: the
// <param> values loaded from a property bag (integers stored as given,
// strings through their setters, missing names left at their defaults,
// the extent), saved back in the list's order, and carried through a
// stream and a storage.
#include "tests/activex/control_library.h"
#include "tests/activex/test_objects.h"

#include <vexo_insert.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// The first test compares the saved names with this list index by index, so a property added to
// the saved list needs its row here, in the same place.
const wchar_t* const kListOrder[] = {
    L"_cx",        L"_cy",       L"URL",     L"Autoplay",     L"Mute",        L"Showcontrol",
    L"Volume",     L"NumLoop",   L"SoundTrack", L"SkipBegin", L"SkipEnd",     L"EnableTextAd",
    L"NextWebPage", L"VexoAdUrl", L"VexoTextAdUrl",
};

// Tests load a control from one bag, save it into another and compare the two. Members are
// destroyed in reverse order, library_ before com_, and the references held in a test body are
// gone before either.
class ControlPersistence : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no control is requested from a
    // library that did not load.
    void SetUp() override { ASSERT_TRUE(library_.loaded()); }

    // A control loaded from `bag`.
    ComRef<IVexoCtrl> Loaded(PropertyBag& bag) {
        ComRef<IVexoCtrl> control = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
        ComRef<IPersistPropertyBag> persist;
        // A null result means the class or its property bag interface could not be had, so callers
        // assert it before use. The two expectations below only record a failure and still return
        // the control.
        if (!control || FAILED(control->QueryInterface(IID_IPersistPropertyBag, persist.put_void()))) return nullptr;
        EXPECT_EQ(persist->InitNew(), S_OK);
        EXPECT_EQ(persist->Load(&bag, nullptr), S_OK);
        return control;
    }
    static HRESULT SaveTo(IVexoCtrl* control, PropertyBag& bag) {
        ComRef<IPersistPropertyBag> persist;
        HRESULT hr = control->QueryInterface(IID_IPersistPropertyBag, persist.put_void());
        // The first TRUE clears the dirty mark, the second asks for properties that still hold
        // their defaults as well. The comparison with the whole of kListOrder depends on the
        // second.
        return SUCCEEDED(hr) ? persist->Save(&bag, TRUE, TRUE) : hr;
    }
    // A missing property reads as VT_EMPTY and yields the marker, as does a null BSTR. An expected
    // empty string is therefore met only by a real, zero-length BSTR, not by a value that was
    // never written.
    static std::wstring Text(const VARIANT& v) { return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"<not text>"; }

    ComScope com_;
    ControlLibrary library_;
};

TEST_F(ControlPersistence, LoadsTheParamsAndSavesTheListInOrder) {
    PropertyBag page;
    page.Set(L"_cx", L"8467");
    page.Set(L"_cy", L"6350");
    page.Set(L"URL", L"C:\\clips\\%u4E2D.avi");
    page.Set(L"Autoplay", L"0");
    page.Set(L"Volume", L"250");
    // A negative count from the page is kept and saved as -3, whereas the script binding tests
    // show a script write of -5 reading back as 0.
    page.Set(L"NumLoop", L"-3");
    page.Set(L"SoundTrack", L"2");
    page.Set(L"SkipBegin", L"12");
    page.Set(L"NextWebPage", L"http://127.0.0.1/next.html");
    ComRef<IVexoCtrl> control = Loaded(page);
    ASSERT_TRUE(control);

    // Through the script interface: the URL went through its setter, which
    // decodes the page's escapes.
    BSTR text = nullptr;
    ASSERT_EQ(control->get_URL(&text), S_OK);
    // A BSTR may be null, which std::wstring cannot be built from. The copy has to be taken before
    // the string is freed.
    const std::wstring url = text ? text : L"";
    ::SysFreeString(text);
    // The six characters %u4E2D in the param have become the single character U+4E2D.
    EXPECT_EQ(url, L"C:\\clips\\\u4E2D.avi");
    LONG autoplay = -1;
    EXPECT_EQ(control->get_Autoplay(&autoplay), S_OK);
    EXPECT_EQ(autoplay, 0);
    ComRef<IOleObject> ole;
    ASSERT_EQ(control->QueryInterface(IID_IOleObject, ole.put_void()), S_OK);
    SIZEL extent = {};
    ASSERT_EQ(ole->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // The _cx and _cy params are also the extent an OLE container sees, so 8467 by 6350 must come
    // back without rounding.
    EXPECT_EQ(extent.cx, 8467);
    EXPECT_EQ(extent.cy, 6350);

    PropertyBag saved;
    ASSERT_EQ(SaveTo(control.get(), saved), S_OK);
    // This check is fatal because the loop below indexes kListOrder by the saved count and would
    // run past its end if more names were written.
    ASSERT_EQ(saved.writtenNames().size(), sizeof kListOrder / sizeof *kListOrder);
    for (std::size_t i = 0; i < saved.writtenNames().size(); ++i)
        EXPECT_EQ(saved.writtenNames()[i], kListOrder[i]) << i;

    // Mute, Showcontrol, SkipEnd and EnableTextAd are not on the page, so their rows give
    // defaults. The others arrived as text, such as "250", and must be saved as numbers.
    const struct {
        const wchar_t* name;
        VARTYPE type;
        LONG value;
    } numbers[] = {
        {L"_cx", VT_UI4, 8467},      {L"_cy", VT_UI4, 6350},    {L"Autoplay", VT_I4, 0},
        {L"Mute", VT_I4, 0},         {L"Showcontrol", VT_I4, 1}, {L"Volume", VT_I4, 250},
        {L"NumLoop", VT_I4, -3},     {L"SkipBegin", VT_I4, 12}, {L"SkipEnd", VT_I4, 0},
        {L"SoundTrack", VT_I4, 2},   {L"EnableTextAd", VT_I4, 1},
    };
    for (const auto& n : numbers) {
        const VARIANT& v = saved.Written(n.name);
        EXPECT_EQ(v.vt, n.type) << n.name;
        // lVal also reads the VT_UI4 rows, since both members share the same four bytes of the
        // VARIANT and these values fit in a signed LONG.
        EXPECT_EQ(v.lVal, n.value) << n.name;
    }
    EXPECT_EQ(Text(saved.Written(L"URL")), L"C:\\clips\\\u4E2D.avi");
    EXPECT_EQ(Text(saved.Written(L"NextWebPage")), L"http://127.0.0.1/next.html");
    EXPECT_EQ(Text(saved.Written(L"VexoAdUrl")), L"");
}

TEST_F(ControlPersistence, AnEmptyPageKeepsTheDefaultsAndAScriptVolumeWaitsForTheEngines) {
    PropertyBag empty;
    // The bag answers each Read with E_INVALIDARG because it holds no texts, and Load must still
    // succeed.
    ComRef<IVexoCtrl> control = Loaded(empty);
    ASSERT_TRUE(control);
    // The script's write goes through the setter, which needs the engines:
    // unlike a start-up value it is not stored as given.
    EXPECT_EQ(control->put_Volume(250), S_OK);
    PropertyBag saved;
    ASSERT_EQ(SaveTo(control.get(), saved), S_OK);
    // Volume is expected at 100 although put_Volume(250) answered S_OK: success there does not
    // mean that the value was kept.
    const struct {
        const wchar_t* name;
        LONG value;
    } defaults[] = {{L"_cx", 5080}, {L"_cy", 5080}, {L"Autoplay", 1}, {L"Mute", 0},
                    {L"Showcontrol", 1}, {L"Volume", 100}, {L"NumLoop", 0}};
    for (const auto& d : defaults) EXPECT_EQ(saved.Written(d.name).lVal, d.value) << d.name;
    EXPECT_EQ(Text(saved.Written(L"URL")), L"");
}

TEST_F(ControlPersistence, AStreamAndAStorageGiveTheSameListBack) {
    PropertyBag page;
    page.Set(L"_cx", L"1234");
    page.Set(L"URL", L"C:\\clips\\stream.avi");
    page.Set(L"Volume", L"250");
    page.Set(L"Mute", L"1");
    page.Set(L"VexoAdUrl", L"http://127.0.0.1/ad.html");
    ComRef<IVexoCtrl> original = Loaded(page);
    ASSERT_TRUE(original);
    // What the original saves into a bag is the reference; both copies are later saved the same
    // way and compared with it.
    PropertyBag expected;
    ASSERT_EQ(SaveTo(original.get(), expected), S_OK);

    // Stream.
    ComRef<IStream> stream;
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ComRef<IPersistStreamInit> out;
    ASSERT_EQ(original->QueryInterface(IID_IPersistStreamInit, out.put_void()), S_OK);
    ASSERT_EQ(out->Save(stream.get(), TRUE), S_OK);
    // Save was called with TRUE for clearing the dirty mark, so the control must now report itself
    // unchanged.
    EXPECT_EQ(out->IsDirty(), S_FALSE);
    LARGE_INTEGER start = {};
    // Saving leaves the stream position after the written data; without going back to the start,
    // Load would find nothing to read.
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    ComRef<IVexoCtrl> fromStream = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
    ASSERT_TRUE(fromStream);
    ComRef<IPersistStreamInit> in;
    ASSERT_EQ(fromStream->QueryInterface(IID_IPersistStreamInit, in.put_void()), S_OK);
    ASSERT_EQ(in->Load(stream.get()), S_OK);

    // Storage, in memory.
    ComRef<ILockBytes> bytes;
    ComRef<IStorage> storage;
    ASSERT_EQ(::CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put()), S_OK);
    // The storage is opened in direct mode, as no transacted flag is given, so the later Load from
    // the same object needs no Commit in between.
    ASSERT_EQ(::StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                             storage.put()),
              S_OK);
    ComRef<IPersistStorage> storageOut;
    ASSERT_EQ(original->QueryInterface(IID_IPersistStorage, storageOut.put_void()), S_OK);
    ASSERT_EQ(storageOut->Save(storage.get(), TRUE), S_OK);
    ComRef<IVexoCtrl> fromStorage = library_.Create<IVexoCtrl>(IID_IVexoCtrl);
    ASSERT_TRUE(fromStorage);
    ComRef<IPersistStorage> storageIn;
    ASSERT_EQ(fromStorage->QueryInterface(IID_IPersistStorage, storageIn.put_void()), S_OK);
    ASSERT_EQ(storageIn->Load(storage.get()), S_OK);

    // Both copies are compared only now, after the stream and the storage have each been loaded
    // into a control of their own.
    for (IVexoCtrl* copy : {fromStream.get(), fromStorage.get()}) {
        PropertyBag again;
        ASSERT_EQ(SaveTo(copy, again), S_OK);
        ASSERT_EQ(again.writtenNames(), expected.writtenNames());
        for (const std::wstring& name : expected.writtenNames()) {
            const VARIANT& want = expected.Written(name);
            const VARIANT& got = again.Written(name);
            // The type is settled first because it decides which member of the VARIANT may be
            // read. Copying the name character by character is enough for the message, as these
            // names are plain ASCII.
            ASSERT_EQ(got.vt, want.vt) << std::string(name.begin(), name.end());
            if (want.vt == VT_BSTR)
                EXPECT_EQ(Text(got), Text(want)) << std::string(name.begin(), name.end());
            else
                EXPECT_EQ(got.lVal, want.lVal) << std::string(name.begin(), name.end());
        }
    }
    EXPECT_EQ(Text(expected.Written(L"VexoAdUrl")), L"http://127.0.0.1/ad.html") << "the copies compare a real value";
    EXPECT_EQ(expected.Written(L"Volume").lVal, 250);
}

}  // namespace
