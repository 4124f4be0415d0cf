// Loading the skin file into a root: failures, the choice of the view, the
// windows made for subviews, and the element look-up through the registry.
#include "skin/skin_arg.h"
#include "skin/skin_kind.h"
#include "skin/skin_loader.h"
#include "skin/skin_message.h"
#include "skin/skin_store.h"
#include "skin/skin_window.h"
#include "tests/skin/skin_test_support.h"

#include <memory>

using namespace vexo;
using namespace vexo::test;

namespace {

using ElementPtr = std::unique_ptr<CSkinCtrl, SkinDeleter>;

// A controller-like root: an element, its callback answering 4269 from its
// registry, and a host window for the subview windows.
class SkinLoader : public SkinTest {
protected:
    // The owner needs its registry and window before any load, because look-ups during loading are
    // answered through it and subview windows are created under the host.
    void SetUp() override {
        SkinTest::SetUp();
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 300, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
        owner_.registry = &registry_;
        owner_.window = host_;
        root_.reset(TestBlock::Make());
    }
    // The root goes before the registry because its tree holds the element parts of the registered
    // windows. The host goes last, as it is the parent of those windows.
    void TearDown() override {
        root_.reset();
        registry_.DestroyAll();
        ::DestroyWindow(host_);
        SkinTest::TearDown();
    }

    // Writes the skin and loads it into the fixture's root. A second call in one test replaces the
    // file but keeps the same root, registry and skin store, which the template test builds on.
    bool Load(const std::string& xml) {
        EXPECT_TRUE(folder_.WriteSkin(xml));
        return LoadSkin(folder_.installDir(), SkinRoot{root_.get(), &owner_, &registry_, host_});
    }

    SkinFolder folder_;
    HWND host_ = nullptr;
    RecordingOwner owner_;
    CWindowRegistry registry_;
    ElementPtr root_;
};

TEST_F(SkinLoader, FailsWithoutFileTemplateViewsOrView) {
    struct Case {
        const char* what;
        const char* xml;  // null: no file at all
    } cases[] = {
        {"no file", nullptr},
        {"not XML", "<skin><template/><views>"},
        {"no template", "<skin><views><view><block id='a'/></view></views></skin>"},
        {"no views", "<skin><template/></skin>"},
        {"no view for the root", "<skin><template/><views><view id='other'><block id='a'/></view></views></skin>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store keeps the template of an earlier load, and with one kept a skin without a
        // template loads. Releasing it makes each case start afresh, so "no template" can fail.
        ReleaseSkinStore();
        ::DeleteFileW((folder_.SkinDir() + L"skin_insert.xml").c_str());
        // With no text there is nothing to write, so the loader is called directly and finds the
        // file deleted above.
        bool loaded = c.xml ? Load(c.xml) : LoadSkin(folder_.installDir(), SkinRoot{root_.get(), &owner_, &registry_, host_});
        EXPECT_FALSE(loaded);
        // All cases share one root, so a failed load must leave nothing behind in it.
        EXPECT_EQ(root_->ChildCount(), 0u);
    }
}

TEST_F(SkinLoader, TheRootGetsTheFirstViewWithoutAnIdAndNeverAComment) {
    ASSERT_TRUE(Load(
        "<?xml version='1.0' encoding='utf-8'?>"
        "<skin><template/>"
        "<views>"
        "  <!-- a comment has no id either -->"
        "  <view id='panel'><block id='panel-child'/></view>"
        "  <view x='5'><block id='main-child'/><block id='pause'/><block id='noteBar'/></view>"
        "  <view><block id='second-main'/></view>"
        "</views></skin>"));
    // The first view has an id that the root lacks and is passed over, the second is taken, and
    // the third comes too late although it has no id either.
    EXPECT_NE(root_->FindChild(L"main-child"), nullptr);
    EXPECT_EQ(root_->FindChild(L"panel-child"), nullptr);
    EXPECT_EQ(root_->FindChild(L"second-main"), nullptr);
    // A view that is not a subview gives only its children.
    EXPECT_EQ(root_->GetKind(), kSkinKindPlain);
    // The chosen view says x='5', yet the root keeps 0.
    EXPECT_FLOAT_EQ(root_->GetLayoutSpec().x, 0);
    // The pause button and the note bar start hidden.
    EXPECT_FALSE(root_->FindChild(L"pause")->IsVisible());
    EXPECT_FALSE(root_->FindChild(L"noteBar")->IsVisible());
    EXPECT_TRUE(root_->FindChild(L"main-child")->IsVisible());
    EXPECT_EQ(SkinFilePath(), folder_.SkinDir() + L"skin_insert.xml");
}

// The root is given the id first, since the view is chosen by it. Unlike a plain view, a subview
// also hands over its place, size and colour: laid out in 400 x 300, the root lies at 3,4 and is
// 50 x 60.
TEST_F(SkinLoader, ASubviewViewGivesTheRootItsAttributesAndKind21) {
    root_->SetId(L"ctl");
    ASSERT_TRUE(Load("<skin><template/><views><subview id='ctl' x='3' y='4' width='50' height='60' bgcolor='FF0000FF'>"
                     "<block id='c'/></subview></views></skin>"));
    EXPECT_EQ(root_->GetKind(), kSkinKindSubview);
    root_->Layout(400, 300);
    EXPECT_EQ(root_->Rect(), (SkinRect{3, 4, 50, 60}));
    EXPECT_EQ(root_->BackgroundColour(), 0xFF0000FFu);
    EXPECT_NE(root_->FindChild(L"c"), nullptr);
}

TEST_F(SkinLoader, SubviewsBecomeRegisteredWindowsNestedAsInTheFile) {
    ASSERT_TRUE(Load(
        "<skin><template/><views><view>"
        "  <subview id='bar' x='0' y='200' width='400' height='100'>"
        "    <block id='play'/>"
        "    <subview id='inner' InitVisible='0' x='10' y='10' width='30' height='30'><block id='deep'/></subview>"
        "  </subview>"
        "  <list id='nothing'/>"
        "  <block id='after'/>"
        "</view></views></skin>"));
    ASSERT_EQ(registry_.size(), 2u) << "a list with another id makes no window";
    CSkinWindow* bar = registry_.Find(L"bar");
    CSkinWindow* inner = registry_.Find(L"inner");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(::GetParent(bar->hwnd()), host_);
    EXPECT_EQ(::GetParent(inner->hwnd()), bar->hwnd());
    EXPECT_TRUE(::GetWindowLongW(bar->hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongW(inner->hwnd(), GWL_STYLE) & WS_VISIBLE) << "InitVisible 0";
    // The general WS_ styles are in the upper 16 bits, so the lower half is masked off.
    // GetWindowLongW returns a signed value, hence the cast before the comparison.
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(inner->hwnd(), GWL_STYLE)) & 0xFFFF0000u, kSkinWindowStyle);
    wchar_t className[64] = {};
    ::GetClassNameW(bar->hwnd(), className, 64);
    EXPECT_STREQ(className, kSkinWindowClass);

    // The tree holds the windows' element parts where the file puts them;
    // the windows' own elements live in the windows' trees.
    ASSERT_EQ(root_->ChildCount(), 2u);
    // The root has two children, bar and after: the list made neither a window nor an element.
    EXPECT_EQ(root_->ChildAt(0), registry_.FindElement(L"bar"));
    EXPECT_EQ(bar->GetKind(), kSkinKindSubview);
    EXPECT_EQ(bar->GetOwner(), &owner_);
    EXPECT_EQ(bar->FindChild(L"play"), bar->ChildAt(0));
    // Elements inside a window report to that window, not to the loader's owner. The cast turns
    // the window pointer into its callback base, the type GetOwner is compared in.
    EXPECT_EQ(AsSkinCtrl(bar->ChildAt(0))->GetOwner(), static_cast<IVexoCallBack*>(bar));
    EXPECT_NE(inner->FindChild(L"deep"), nullptr);
    // The same holds for a nested window: inner reports to bar, while bar, at the top, reports to
    // the owner given to LoadSkin.
    EXPECT_EQ(inner->GetOwner(), static_cast<IVexoCallBack*>(bar));

    // Laying out the root places the window.
    root_->Layout(400, 300);
    // GetWindowRect answers in screen coordinates. Mapping both corners into the host's client
    // area makes them comparable with the skin: y='200' gives a top of 200, wherever the host
    // stands.
    RECT rc;
    ::GetWindowRect(bar->hwnd(), &rc);
    ::MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.top, 200);
    EXPECT_EQ(rc.bottom - rc.top, 100);
    EXPECT_EQ(rc.right - rc.left, 400);
}

TEST_F(SkinLoader, RegisteredIdsAreReusedAndOnlyWindowsAreAnswered) {
    HWND first = CreateWindowForElement(registry_, host_, L"w", L"subview", true);
    ASSERT_NE(first, nullptr);
    // Asking again for a known id gives back the same window, so the registry still holds one
    // entry after three calls.
    EXPECT_EQ(CreateWindowForElement(registry_, host_, L"w", L"subview", true), first);
    EXPECT_EQ(CreateWindowForElement(registry_, host_, L"l", L"list", true), nullptr);
    EXPECT_EQ(registry_.size(), 1u);

    // The answer is the element part as a message argument, or 0 for an id that is not registered.
    EXPECT_EQ(registry_.AnswerFindElement(ArgFromPointer(L"w")), ArgFromPointer(registry_.FindElement(L"w")));
    EXPECT_NE(registry_.FindElement(L"w"), nullptr);
    EXPECT_EQ(registry_.AnswerFindElement(ArgFromPointer(L"missing")), 0);
    // An element part that stopped being a window kind is not handed out.
    registry_.Find(L"w")->SetKind(kSkinKindPlain);
    EXPECT_EQ(registry_.FindElement(L"w"), nullptr);
    // The id is still taken by the changed element, so the call gives null and does not make a
    // second window under the same name.
    EXPECT_EQ(CreateWindowForElement(registry_, host_, L"w", L"subview", true), nullptr);
}

TEST_F(SkinLoader, TheTemplateIsKeptFromTheFirstLoad) {
    ASSERT_TRUE(Load("<skin><template><time face='Tahoma' size='9'/></template><views><view/></views></skin>"));
    CXmlNode style;
    ASSERT_TRUE(FindSkinStyle(L"time", style));
    EXPECT_EQ(style.GetAttribute(L"face"), L"Tahoma");
    // The template holds only what the file lists, so a style that is not there is reported as not
    // found.
    EXPECT_FALSE(FindSkinStyle(L"date", style));

    // A later load needs no template; the first one's styles stay.
    ASSERT_TRUE(Load("<skin><template><date/></template><views><view/></views></skin>"));
    EXPECT_TRUE(FindSkinStyle(L"time", style));
    // The second file does define date, but its template is not read because one is already kept.
    EXPECT_FALSE(FindSkinStyle(L"date", style));
    // The same kind of file fails in the test of failing loads, where the store is released before
    // each case.
    ASSERT_TRUE(Load("<skin><views><view/></views></skin>"));
}

TEST_F(SkinLoader, WindowsTheBrowserDestroyedFirstAreStillTakenDownCleanly) {
    ASSERT_TRUE(Load("<skin><template/><views><view>"
                     "<subview id='a'><block id='x'/><subview id='b'><block id='y'/></subview></subview>"
                     "</view></views></skin>"));
    ASSERT_EQ(registry_.size(), 2u);
    // Each skin window counts as one user of the window class, so a and b make two.
    EXPECT_EQ(WindowClassUse::UserCount(kSkinWindowClass), 2);
    // The handles are copied now because the objects drop theirs when the windows are destroyed,
    // and IsWindow needs the old values.
    HWND a = registry_.Find(L"a")->hwnd();
    HWND b = registry_.Find(L"b")->hwnd();

    // The browser destroys the host first: both windows go with it, and the
    // objects forget their handles.
    ::DestroyWindow(host_);
    // Keeps TearDown from passing on a handle that is no longer valid and that the system may have
    // given to another window.
    host_ = nullptr;
    EXPECT_FALSE(::IsWindow(a));
    EXPECT_FALSE(::IsWindow(b));
    EXPECT_EQ(registry_.Find(L"a")->hwnd(), nullptr);
    EXPECT_EQ(registry_.Find(L"b")->hwnd(), nullptr);
    // The animation has to end with the window, even though the object itself lives on in the
    // registry.
    EXPECT_FALSE(registry_.Find(L"a")->AnimationRunning());

    // Then the owner's teardown: the root, then the registry.
    const int blocks = TestBlock::liveCount;
    // Counted before the unload: x and y go, the root itself stays alive, so the count falls by
    // exactly 2.
    root_->Unload();
    EXPECT_EQ(TestBlock::liveCount, blocks - 2) << "the windows' trees are emptied";
    registry_.DestroyAll();
    EXPECT_EQ(registry_.size(), 0u);
    EXPECT_EQ(WindowClassUse::UserCount(kSkinWindowClass), 0);
    WNDCLASSEXW wc = {};
    // GetClassInfoExW needs the structure size filled in. Without it the call could fail for that
    // reason alone and the check below would prove nothing.
    wc.cbSize = sizeof(wc);
    EXPECT_FALSE(::GetClassInfoExW(ThisModule(), kSkinWindowClass, &wc)) << "the last user unregistered the class";
}

}  // namespace
