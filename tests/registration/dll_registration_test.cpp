// npVexoInsert.dll registered and unregistered as an installer does it, with
// regsvr32, and the registry compared before, during and after.
#include "hosts/registration/registration.h"
#include "hosts/registration/registration_ids.h"
#include "platform/com.h"
#include "platform/handle.h"
#include "tests/registration/browser_machine.h"
#include "tests/registration/registry_snapshot.h"
#include "vexo_insert.h"

#include <objsafe.h>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;

namespace {

// A GUID in braces takes 38 characters, and the 39th holds the terminating null. The hex digits
// come out in upper case. That matters where the result is compared as data, because snapshots
// fold the case of names but not of data.
std::wstring Braced(REFGUID id) {
    wchar_t text[39];
    ::StringFromGUID2(id, text, 39);
    return text;
}

// Takes the running test program's path, cuts it at the last backslash and puts the DLL's name
// there, so C:\t\tests.exe gives C:\t\npVexoInsert.dll. The DLL therefore has to lie beside the
// test program.
std::wstring DllPath() {
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, length);
    return path.substr(0, path.rfind(L'\\')) + L"\\npVexoInsert.dll";
}

// regsvr32's exit code (0: the entry point succeeded).
DWORD Regsvr32(const std::wstring& options) {
    // /s keeps regsvr32 from showing message boxes, which would hold up the endless wait below.
    // The quotes keep a path with spaces together as one argument. The command is a mutable string
    // because CreateProcessW may write into the buffer it is given.
    std::wstring command = L"regsvr32.exe /s " + options + L" \"" + DllPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        // A process that could not be started gives a code other than 0, so callers that expect 0
        // see a failure.
        return ~0u;
    }
    // The caller of CreateProcessW owns both handles, the thread's too although nothing here uses
    // it.
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = ~0u;
    ::GetExitCodeProcess(process.hProcess, &code);
    return code;
}

// These constants are built at run time, in the order they are written. kClassKey and the ones
// after it use kClassId or Braced, so a constant must stay below those it is made from.
const std::wstring kClassId = Braced(CLSID_VexoCtrl);
const std::wstring kLibraryId = Braced(LIBID_VexoInsertLib);
const std::wstring kClassKey = L"CLSID\\" + kClassId;
const std::wstring kStats = std::wstring(kExtKey) + L"\\Stats";
const std::wstring kSafeForScripting = L"Component Categories\\" + Braced(CATID_SafeForScripting);
const std::wstring kSafeForInitializing = L"Component Categories\\" + Braced(CATID_SafeForInitializing);

// Everything registration may touch, and the neighbours it must not.
std::vector<SnapshotRoot> Watched() {
    // Snapshot walks each root with its subkeys and skips a root that does not exist. AppID,
    // Component Categories and the MIME list are watched whole, so a lost neighbour shows as a
    // missing key. Under CLSID only the control's own key is read, which keeps the snapshot small.
    return {
        {HKEY_CLASSES_ROOT, L"AppID"},
        {HKEY_CLASSES_ROOT, kClassKey},
        {HKEY_CLASSES_ROOT, L"VexoInsert.VexoCtrl"},
        {HKEY_CLASSES_ROOT, L"VexoInsert.VexoCtrl.1"},
        {HKEY_CLASSES_ROOT, L"TypeLib\\" + kLibraryId},
        {HKEY_CLASSES_ROOT, L"Interface\\" + Braced(IID_IVexoCtrl)},
        {HKEY_CLASSES_ROOT, L"Interface\\" + Braced(DIID__IVexoCtrlEvents)},
        {HKEY_CLASSES_ROOT, L"Component Categories"},
        {HKEY_CLASSES_ROOT, L"MIME\\Database\\Content Type"},
        {HKEY_LOCAL_MACHINE, L"SOFTWARE\\MozillaPlugins"},
        {HKEY_LOCAL_MACHINE, std::wstring(kExtKey) + L"\\PreApproved"},
        {HKEY_LOCAL_MACHINE, kStats},
        {HKEY_CURRENT_USER, std::wstring(kExtKey) + L"\\PreApproved"},
        {HKEY_CURRENT_USER, kStats},
    };
}

// The type library's keys are the platform's to write; they are checked on
// their own, everything else must match exactly.
RegistryTree WithoutTypeLibrary(RegistryTree tree) {
    for (auto it = tree.begin(); it != tree.end();) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // prefixes are in lower case because the tree's paths are. erase returns the next entry,
        // so the loop must not step the iterator itself after removing one.
        const bool library = it->first.rfind(L"hkcr\\typelib\\", 0) == 0 || it->first.rfind(L"hkcr\\interface\\", 0) == 0;
        it = library ? tree.erase(it) : std::next(it);
    }
    return tree;
}

// Lays one tree over a copy of another. A key in both keeps its old values and gains the new ones,
// and for a value in both the added data wins. base[path] creates the key even when it brings no
// values, so bare keys are carried over as well.
RegistryTree Merged(RegistryTree base, const RegistryTree& added) {
    for (const auto& [path, values] : added) {
        KeyValues& into = base[path];
        for (const auto& [name, data] : values) into[name] = data;
    }
    return base;
}

// The two safety categories with their descriptions: they stay after
// unregistration, other controls use them too.
RegistryTree SafetyCategories() {
    RegistryTree t;
    AddValue(&t, L"HKCR\\" + kSafeForInitializing, L"409", L"Controls safely initializable from persistent data!");
    AddValue(&t, L"HKCR\\" + kSafeForScripting, L"409", L"Controls safely scriptable!");
    return t;
}

// Every key and value registration writes outside the type library.
RegistryTree Footprint(const std::wstring& module) {
    // AddValue and AddKey enter only the key they are given and not its parents. Each level that
    // registration creates must therefore have a line of its own, or the comparison reports it as
    // an unexpected key. That is why MimeTypes and the class's bare subkeys are listed apart.
    const std::wstring appId = kAppId;
    const std::wstring cls = L"HKCR\\" + kClassKey;
    RegistryTree t = SafetyCategories();
    AddValue(&t, L"HKCR\\AppID\\" + appId, L"", L"VexoInsert");
    AddValue(&t, L"HKCR\\AppID\\VexoInsert.DLL", L"AppID", appId);
    AddValue(&t, L"HKCR\\VexoInsert.VexoCtrl.1", L"", L"VexoCtrl Class");
    AddValue(&t, L"HKCR\\VexoInsert.VexoCtrl.1\\CLSID", L"", kClassId);
    AddValue(&t, L"HKCR\\VexoInsert.VexoCtrl", L"", L"VexoCtrl Class");
    AddValue(&t, L"HKCR\\VexoInsert.VexoCtrl\\CLSID", L"", kClassId);
    AddValue(&t, L"HKCR\\VexoInsert.VexoCtrl\\CurVer", L"", L"VexoInsert.VexoCtrl.1");
    AddValue(&t, cls, L"", L"VexoCtrl Class");
    AddValue(&t, cls, L"AppID", appId);
    AddValue(&t, cls + L"\\ProgID", L"", L"VexoInsert.VexoCtrl.1");
    AddValue(&t, cls + L"\\VersionIndependentProgID", L"", L"VexoInsert.VexoCtrl");
    AddKey(&t, cls + L"\\Programmable");
    AddValue(&t, cls + L"\\InprocServer32", L"", module);
    AddValue(&t, cls + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    AddKey(&t, cls + L"\\Control");
    AddValue(&t, cls + L"\\ToolboxBitmap32", L"", module + L", 102");
    AddValue(&t, cls + L"\\MiscStatus", L"", L"0");
    AddValue(&t, cls + L"\\MiscStatus\\1", L"", L"131473");
    AddValue(&t, cls + L"\\TypeLib", L"", kLibraryId);
    AddValue(&t, cls + L"\\Version", L"", L"1.0");
    // An empty default value is not the same as no default value: this key has an entry with empty
    // text, while Programmable and Control have no entry at all.
    AddValue(&t, cls + L"\\Implemented Categories", L"", L"");
    AddKey(&t, cls + L"\\Implemented Categories\\" + Braced(CATID_SafeForInitializing));
    AddKey(&t, cls + L"\\Implemented Categories\\" + Braced(CATID_SafeForScripting));
    AddValue(&t, L"HKCR\\MIME\\Database\\Content Type\\application/vexo-plugin", L"CLSID", kClassId);
    const std::wstring plugin = L"HKLM\\SOFTWARE\\MozillaPlugins\\@vexo.com/VexoInsert";
    AddValue(&t, plugin, L"Description", L"VexoInsert 5.9 Plugin");
    AddValue(&t, plugin, L"Path", module);
    AddValue(&t, plugin, L"ProductName", L"VexoInsert 5.9 Plugin");
    AddValue(&t, plugin, L"Vendor", L"Vexo, Inc.");
    AddValue(&t, plugin, L"Version", L"5.9.133");
    AddKey(&t, plugin + L"\\MimeTypes");
    AddValue(&t, plugin + L"\\MimeTypes\\application/vexo-plugin", L"Description", L"VexoInsert");
    AddKey(&t, L"HKLM\\" + std::wstring(kExtKey) + L"\\PreApproved\\" + kClassId);
    // The path grows by one part in each round and is entered each time: Stats\{class id}, then
    // \iexplore, \AllowedDomains and \*. With two roots this gives eight bare keys.
    for (const wchar_t* root : {L"HKCU\\", L"HKLM\\"}) {
        std::wstring path = root + kStats;
        for (const std::wstring& part : {kClassId, std::wstring(L"iexplore"), std::wstring(L"AllowedDomains"),
                                         std::wstring(L"*")}) {
            path += L"\\" + part;
            AddKey(&t, path);
        }
    }
    return t;
}

// Reads one default value through Snapshot. The first entry is the key itself when the tree is
// ordered by path, since a path sorts ahead of the longer paths that begin with it. The two
// markers in angle brackets let a failed comparison tell a missing key from a missing value.
std::wstring DefaultValue(HKEY root, const std::wstring& path) {
    const RegistryTree tree = Snapshot({{root, path}});
    auto key = tree.begin();
    if (key == tree.end()) return L"<no key>";
    auto value = key->second.find(L"");
    return value == key->second.end() ? L"<no value>" : value->second;
}

// Brackets each case with an unregistration on both sides, so a case may stop at any assertion
// without cleaning up. The cases compare against a snapshot they take themselves, after SetUp and
// after any planting.
class ControlRegistration : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(machine_.ok());
        // A registration an interrupted run left behind is not part of "before".
        Regsvr32(L"/u");
        // Asked after the unregistration, which leaves the categories in place. If either one was
        // there, TearDown leaves both alone.
        categoriesBefore_ = KeyExists(HKEY_CLASSES_ROOT, kSafeForScripting) ||
                            KeyExists(HKEY_CLASSES_ROOT, kSafeForInitializing);
    }
    void TearDown() override {
        // Whatever the case left, the prefix ends as it began.
        Regsvr32(L"/u");
        // Planted keys go only after the unregistration, which has to meet them as the case left
        // them.
        for (const auto& [root, path] : planted_) DeleteTree(root, path);
        if (!categoriesBefore_) {
            DeleteTree(HKEY_CLASSES_ROOT, kSafeForScripting);
            DeleteTree(HKEY_CLASSES_ROOT, kSafeForInitializing);
        }
    }

    // Another program's key top\below; top is taken away when the case ends.
    void Plant(HKEY root, const std::wstring& top, const std::wstring& below) {
        // Noted before it is created, so that TearDown also clears up after a creation that failed
        // halfway. The whole of top is deleted later, so it must be a key that nothing else on the
        // machine needs.
        planted_.emplace_back(root, top);
        ASSERT_TRUE(CreateKey(root, top + L"\\" + below));
    }

    // What unregistration leaves: the registry as before, with the categories kept.
    RegistryTree AfterUnregistration(const RegistryTree& before) const { return Merged(before, SafetyCategories()); }

    BrowserMachine machine_;
    bool categoriesBefore_ = false;
    std::vector<std::pair<HKEY, std::wstring>> planted_;
};

TEST_F(ControlRegistration, RegistersTheFootprintAndRemovesItAgain) {
    const RegistryTree before = Snapshot(Watched());
    ASSERT_EQ(Regsvr32(L""), 0u);
    const RegistryTree registered = Snapshot(Watched());
    // The expected tree is the earlier registry with the footprint laid over it, so a neighbour
    // that was changed or lost fails the test just as a missing key of ours does.
    EXPECT_EQ(Differences(WithoutTypeLibrary(Merged(before, Footprint(DllPath()))), WithoutTypeLibrary(registered)),
              "");
    // A type library is registered under its version, then its locale (0 for neutral), then its
    // platform, and the last of these holds the file's path.
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, L"TypeLib\\" + kLibraryId + L"\\1.0\\0\\win32"), DllPath());
    EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, L"Interface\\" + Braced(IID_IVexoCtrl) + L"\\TypeLib"), kLibraryId);

    ASSERT_EQ(Regsvr32(L"/u"), 0u);
    EXPECT_EQ(Differences(AfterUnregistration(before), Snapshot(Watched())), "");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"AppID"));
    // CLSID itself is not among the watched roots, so its survival needs a check of its own.
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, L"CLSID"));
}

TEST_F(ControlRegistration, RegisteringAgainRecreatesTheClassKeyAndKeepsTheAllSitesEntry) {
    const RegistryTree before = Snapshot(Watched());
    ASSERT_EQ(Regsvr32(L""), 0u);
    const RegistryTree once = Snapshot(Watched());
    const std::wstring allowed = kStats + L"\\" + kClassId + L"\\iexplore\\AllowedDomains\\*";
    // The two stale entries lie inside the class key and must vanish when it is recreated. The
    // marker lies in the all-sites entry, which must outlast a second registration. The expected
    // tree is therefore the first registration plus the marker alone.
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, kClassKey + L"\\Stale\\Deeper", L"left", L"from before"));
    ASSERT_TRUE(SetString(HKEY_CLASSES_ROOT, kClassKey, L"StaleValue", L"from before"));
    ASSERT_TRUE(SetString(HKEY_CURRENT_USER, allowed, L"Marker", L"kept"));

    ASSERT_EQ(Regsvr32(L""), 0u);
    RegistryTree expected = once;
    AddValue(&expected, L"HKCU\\" + allowed, L"Marker", L"kept");
    EXPECT_EQ(Differences(expected, Snapshot(Watched())), "");

    // Unregistration takes the all-sites entry away even with the marker in it, since the registry
    // must match the state before the first registration.
    ASSERT_EQ(Regsvr32(L"/u"), 0u);
    EXPECT_EQ(Differences(AfterUnregistration(before), Snapshot(Watched())), "");
}

TEST_F(ControlRegistration, UnregistrationLeavesAStatsKeyThatHoldsAnotherOne) {
    // Other sits beside the AllowedDomains key that registration adds. Unregistration must remove
    // AllowedDomains but keep iexplore and the class id's key above it, because they still hold
    // Other. "before" is taken after the planting and so includes these keys.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        Plant(root, kStats + L"\\" + kClassId, L"iexplore\\Other");
    }
    const RegistryTree before = Snapshot(Watched());
    ASSERT_EQ(Regsvr32(L""), 0u);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kStats + L"\\" + kClassId + L"\\iexplore\\AllowedDomains\\*"));
    ASSERT_EQ(Regsvr32(L"/u"), 0u);
    EXPECT_EQ(Differences(AfterUnregistration(before), Snapshot(Watched())), "");
}

TEST_F(ControlRegistration, ModulePathLongerThanTheLimitChangesNothing) {
    // This program carries the same scripts, so a missing limit would show
    // as their keys written or removed.
    const std::wstring tooLong = L"C:\\" + std::wstring(kMaxModulePath - 8, L'd') + L"\\x.dll";
    ASSERT_EQ(tooLong.size(), kMaxModulePath + 1);
    const RegistryTree before = Snapshot(Watched());
    EXPECT_TRUE(FAILED(RegisterVexoCtrl(::GetModuleHandleW(nullptr), tooLong)));
    EXPECT_EQ(Differences(before, Snapshot(Watched())), "");

    // The refusal to unregister can only be seen with a registration in place. TearDown removes it
    // afterwards with the proper path.
    ASSERT_EQ(Regsvr32(L""), 0u);
    const RegistryTree registered = Snapshot(Watched());
    EXPECT_TRUE(FAILED(UnregisterVexoCtrl(::GetModuleHandleW(nullptr), tooLong)));
    EXPECT_EQ(Differences(registered, Snapshot(Watched())), "");
}

TEST_F(ControlRegistration, RegistrationGivesTheThreadItsLocaleBack) {
    // Not the system default of any machine these tests run on.
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    // If German were the system default, a call that left the thread on the default locale would
    // pass unnoticed.
    ASSERT_NE(::GetSystemDefaultLCID(), german);
    ASSERT_TRUE(::SetThreadLocale(german));
    ComScope com;
    // This program's own scripts, with the library's type library and path.
    EXPECT_EQ(RegisterVexoCtrl(::GetModuleHandleW(nullptr), DllPath()), S_OK);
    EXPECT_EQ(::GetThreadLocale(), german);
    // The S_OK checks matter as much as the locale ones: a call that gave up early could leave the
    // locale untouched without proving anything.
    EXPECT_EQ(UnregisterVexoCtrl(::GetModuleHandleW(nullptr), DllPath()), S_OK);
    EXPECT_EQ(::GetThreadLocale(), german);
}

TEST_F(ControlRegistration, RegisteredClassIsCreatedByItsProgId) {
    ASSERT_EQ(Regsvr32(L""), 0u);
    // Declared ahead of the interface pointers, so that they are released before this scope ends.
    ComScope com;
    for (const wchar_t* progId : {L"VexoInsert.VexoCtrl", L"VexoInsert.VexoCtrl.1"}) {
        CLSID found{};
        ASSERT_EQ(::CLSIDFromProgID(progId, &found), S_OK) << progId;
        EXPECT_TRUE(::IsEqualCLSID(found, CLSID_VexoCtrl)) << progId;
    }
    CLSID byProgId{};
    ASSERT_EQ(::CLSIDFromProgID(L"VexoInsert.VexoCtrl", &byProgId), S_OK);
    ComRef<IDispatch> control;
    // Creating the object makes COM load the DLL from the registered InprocServer32 path, so this
    // covers the path and the class factory as well as the ProgID.
    ASSERT_EQ(::CoCreateInstance(byProgId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, control.put_void()), S_OK);
    ComRef<IVexoCtrl> scripted;
    EXPECT_EQ(control->QueryInterface(IID_IVexoCtrl, scripted.put_void()), S_OK);
}

}  // namespace
