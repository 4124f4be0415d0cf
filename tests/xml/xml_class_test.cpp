// Which DOMDocument version a document is created from.
#include "platform/handle.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/dom_classes.h"
#include "services/xml/xml_doc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using namespace vexo;

namespace {

enum Version { V30 = 30, V40 = 40, V50 = 50, V60 = 60 };

// V30 is served by the default branch, so a new enumerator without its own case would silently map
// to 3.0.
const CLSID& ClassOf(Version v) {
    switch (v) {
        case V60: return kClsidDomDocument60;
        case V50: return kClsidDomDocument50;
        case V40: return kClsidDomDocument40;
        default: return kClsidDomDocument30;
    }
}

// The reverse of ClassOf, found by trying the four versions; 0 means none of them and equals no
// enumerator.
int VersionOf(const CLSID& id) {
    for (Version v : {V30, V40, V50, V60})
        if (IsEqualCLSID(id, ClassOf(v))) return v;
    return 0;
}

// A set iterates in ascending order, so {V60, V30} reads "registered: 30 60".
std::string Name(const std::set<Version>& versions) {
    std::string s = "registered:";
    for (Version v : versions) s += " " + std::to_string(static_cast<int>(v));
    return s;
}

// Asks the live DOM object through IDispatch, so the answer does not depend on what CXmlDoc says
// about itself. A failed call or an answer that is not a string gives "(none)".
std::wstring SelectionLanguage(IDispatch* dom) {
    Bstr name(L"SelectionLanguage");
    Variant answer;
    if (FAILED(CallMethod(dom, L"getProperty", {BstrArg(name.get())}, answer.get())) ||
        answer.type() != VT_BSTR)
        return L"(none)";
    // The text is copied into the returned wstring before answer is destroyed.
    return answer.ref().bstrVal;
}

// For this process, HKEY_CLASSES_ROOT is a private key that holds the class
// keys of the given versions only: the registry of another machine as far as
// the choice of class is concerned.
class ClassesRootOverride {
public:
    explicit ClassesRootOverride(const std::set<Version>& versions) {
        // The process id keeps test programs running at the same time out of each other's keys.
        path_ = L"Software\\VexoTest\\ClassesRoot-" + std::to_wstring(::GetCurrentProcessId());
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, root_.put(), nullptr) != ERROR_SUCCESS)
            return;
        for (Version v : versions) {
            // A braced class id takes 38 characters and the terminator, so 40 is enough.
            wchar_t braced[40];
            ::StringFromGUID2(ClassOf(v), braced, 40);
            UniqueRegKey key;
            ::RegCreateKeyExW(root_.get(), (std::wstring(L"CLSID\\") + braced).c_str(), 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
        }
        // Done after the keys are in place; from here on this process looks up HKEY_CLASSES_ROOT
        // in root_.
        active_ = ::RegOverridePredefKey(HKEY_CLASSES_ROOT, root_.get()) == ERROR_SUCCESS;
    }
    ClassesRootOverride(const ClassesRootOverride&) = delete;
    ClassesRootOverride& operator=(const ClassesRootOverride&) = delete;
    // The order matters: first the redirection ends, then the handle to the key is closed, and
    // only then is the tree deleted.
    ~ClassesRootOverride() {
        Restore();
        root_.reset();
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    bool active() const { return active_; }
    void Restore() {
        // A null key brings the predefined one back. Clearing active_ afterwards makes a second
        // call harmless, as when the destructor follows an explicit Restore.
        if (active_) ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        active_ = false;
    }

private:
    std::wstring path_;
    UniqueRegKey root_;
    bool active_ = false;
};

}  // namespace

// The order has five entries: the newest registered version, then 3.0, 4.0, 5.0 and 6.0 whatever
// is registered. For {V60, V30} that is 60, 30, 40, 50, 60, so the chosen version occurs twice;
// with nothing registered the list starts 30, 30.
TEST(XmlClassChoice, NewestRegisteredVersionFirstThenAscendingFallbacks) {
    struct Case {
        std::set<Version> registered;
        Version chosen;
    } cases[] = {
        {{}, V30},           {{V30}, V30},           {{V60, V30}, V60},
        {{V50, V40}, V50},   {{V40, V30}, V40},      {{V30, V40, V50, V60}, V60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.registered));
        // Stands in for the registry lookup. A class that VersionOf does not know becomes 0, which
        // is in no set, and so counts as unregistered.
        std::vector<CLSID> order = DomCreationOrder([&](const CLSID& id) {
            return c.registered.count(static_cast<Version>(VersionOf(id))) > 0;
        });
        ASSERT_EQ(order.size(), 5u);
        EXPECT_EQ(VersionOf(order[0]), c.chosen);
        EXPECT_EQ(VersionOf(order[1]), V30);
        EXPECT_EQ(VersionOf(order[2]), V40);
        EXPECT_EQ(VersionOf(order[3]), V50);
        EXPECT_EQ(VersionOf(order[4]), V60);
    }
}

TEST(XmlClassChoice, CreateFollowsTheRegistryOfTheMachine) {
    // 5.0 is never installed in the test world: its key alone makes the
    // creation fail and the fallbacks start again from 3.0.
    struct Case {
        std::set<Version> registered;
        Version created;
        const wchar_t* selectionLanguage;
    } cases[] = {
        {{V30}, V30, L"XSLPattern"},
        {{V60, V30}, V60, L"XPath"},
        {{V40, V30}, V40, L"XPath"},
        {{}, V30, L"XSLPattern"},
        {{V50}, V30, L"XSLPattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.registered));
        CXmlDoc doc;
        {
            // The inner block limits the override to Create; the checks after it run with the real
            // classes root again.
            ClassesRootOverride machine(c.registered);
            ASSERT_TRUE(machine.active());
            ASSERT_TRUE(doc.Create());
        }
        EXPECT_EQ(VersionOf(doc.GetClassId()), c.created);
        // The object really is of that version: 3.0 selects with XSL Patterns.
        EXPECT_EQ(SelectionLanguage(doc.Object()), c.selectionLanguage);
    }
}

TEST(XmlClassChoice, ThisMachineGetsItsNewestVersion) {
    // Without an override the result depends on the machine, so the presence of 6.0 is checked
    // first.
    ASSERT_TRUE(IsClassRegistered(kClsidDomDocument60));
    CXmlDoc doc;
    ASSERT_TRUE(doc.Create());
    EXPECT_EQ(VersionOf(doc.GetClassId()), V60);
    EXPECT_EQ(doc.GetLastResult(), S_OK);
}

// A new thread starts without COM, whatever the main test thread has done. The results travel
// through captured locals, which are read only after join.
TEST(XmlClassChoice, CreateInitialisesComOnAThreadWithoutIt) {
    bool created = false, loaded = false;
    // Starts as a failure, so a worker that never got to CoInitialize cannot pass.
    HRESULT later = E_FAIL;
    std::thread worker([&] {
        CXmlDoc doc;
        created = doc.Create();
        loaded = created && doc.LoadXml(L"<r/>");
        later = ::CoInitialize(nullptr);  // S_FALSE: already initialised by Create
        // S_FALSE is a success code too and needs its own CoUninitialize; it is given back while
        // doc is still alive.
        if (SUCCEEDED(later)) ::CoUninitialize();
    });
    worker.join();
    EXPECT_TRUE(created);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(later, S_FALSE);
}
