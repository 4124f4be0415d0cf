/*
 * Builds a real skin window tree for tests under a visible popup host. Load creates the host if
 * needed, reads the skin into the element tree and window registry, lays it out and resets the
 * play window; the finders and WindowRect then look windows up in that registry. The owner records
 * the events it gets and answers some from values a test sets. The fixture has to register the
 * element and window classes before any Load.
 */
#include "tests/skin_windows/player_tree.h"

#include "skin/buttons/button_elements.h"
#include "skin/skin_arg.h"
#include "skin/skin_loader.h"
#include "skin/skin_message.h"
#include "skin/skin_store.h"
#include "skin/sliders/slider_elements.h"
#include "skin/text/text_elements.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/player_windows.h"

namespace vexo::test {

namespace {
constexpr wchar_t kHostClass[] = L"VexoPlayerTreeHost";

// Turns a Unix path into one on drive Z:, which Wine maps to the Unix root by default: /opt/build
// becomes Z:\opt\build. Characters are widened one by one, so the path should be plain ASCII.
std::wstring WindowsPath(const char* unix) {
    std::wstring out = L"Z:";
    for (const char* p = unix; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}
}  // namespace

std::wstring BuiltInstallDir() { return WindowsPath(VEXO_BUILD_DIR); }

int PlayerOwner::OnEngineEvent(int code, int wParam, int lParam) {
    // The base is called first, so an event is recorded even when its answer is replaced below.
    int answer = RecordingOwner::OnEngineEvent(code, wParam, lParam);
    if (code == kPlayAskState) return playState;
    if (code == kPlayAskFocusWindow) return ArgFromPointer(focusWindow);
    if (code == kSkinMsgPlayWindow && wParam == kPlayReqKeepCursor) return keepCursor;
    return answer;
}

int PlayerOwner::PlayWindowRequests(int code, int value) const {
    int n = 0;
    for (const Event& e : events)
        if (e.code == kSkinMsgPlayWindow && e.wParam == code && e.lParam == value) ++n;
    return n;
}

PlayerTree::PlayerTree() : root_(new CSkinCtrl()) {
    WindowClassSpec classInfo;
    classInfo.name = kHostClass;
    classInfo.procedure = &WindowImpl::StaticProcedure;
    hostClass_.Acquire(classInfo);
    owner_.registry = &registry_;
}

PlayerTree::~PlayerTree() {
    root_.reset();
    registry_.DestroyAll();
}

bool PlayerTree::Load(const std::wstring& installDir, int width, int height) {
    RECT rc = {0, 0, width, height};
    // The host is made once and kept with its first size; a later Load changes only the layout.
    if (!host_.hwnd() && !host_.Create(kHostClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc)) return false;
    owner_.window = host_.hwnd();
    if (!LoadSkin(installDir, SkinRoot{root_.get(), &owner_, &registry_, host_.hwnd()})) return false;
    // Cached layout results must go before Layout, so that the new size is worked out afresh.
    root_->ClearLayoutCache();
    root_->Layout(width, height);
    if (CPlayWnd* p = play()) p->ResetPlayWindow();
    PumpMessages();
    return true;
}

// Null both when the id is missing and when its window is of another class, which lets tests check
// the class.
CPlayWnd* PlayerTree::play() const { return dynamic_cast<CPlayWnd*>(registry_.Find(kPlayWindowId)); }
CVideoWnd* PlayerTree::video() const { return dynamic_cast<CVideoWnd*>(registry_.Find(kVideoWindowId)); }

SkinRect PlayerTree::WindowRect(const wchar_t* id) const {
    CSkinWindow* window = registry_.Find(id);
    if (!window || !window->hwnd()) return SkinRect{0, 0, 0, 0};
    RECT rc;
    ::GetWindowRect(window->hwnd(), &rc);
    ::MapWindowPoints(nullptr, host_.hwnd(), reinterpret_cast<POINT*>(&rc), 2);
    return SkinRect{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

void PlayerWindowTest::SetUp() {
    SkinTest::SetUp();
    RegisterTextElements();
    RegisterButtonElements();
    RegisterSliderElements();
    RegisterPlayerWindows();
}

// Null takes the two window classes out again, so the next test starts without them.
void PlayerWindowTest::TearDown() {
    RegisterSkinWindow(kPlayWindowId, nullptr);
    RegisterSkinWindow(kVideoWindowId, nullptr);
    ReleaseSkinStore();
    SkinTest::TearDown();
}

}  // namespace vexo::test
