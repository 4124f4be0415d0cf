/*
 * Hosts a skin without the rest of the player. Build makes the window, loads the skin into the
 * root element, lays it out and puts paired buttons into their resting state; it has to succeed
 * before the find and full-screen methods have a tree to work on. Elements are looked up through
 * the root, skin windows through the registry, and the player object itself is handed to the
 * loader as the callback that answers the skin's questions.
 */
#include "tools/skinshot/shot_player.h"

#include "skin/skin_arg.h"
#include "skin/skin_loader.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_window.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/play_wnd.h"

namespace vexo::skinshot {

namespace {
constexpr wchar_t kHostClass[] = L"VexoSkinshotHost";
}

ShotPlayer::ShotPlayer() : root_(new CSkinCtrl()) {}

// The element tree is taken down first, then the registered windows. The members follow in reverse
// order of declaration, so the host window is gone before the use of its window class ends.
ShotPlayer::~ShotPlayer() {
    root_->Unload();
    root_->Destroy();
    registry_.DestroyAll();
}

bool ShotPlayer::Build(const std::wstring& installDir, int width, int height, std::wstring& error) {
    WindowClassSpec classInfo;
    classInfo.name = kHostClass;
    classInfo.procedure = &WindowImpl::StaticProcedure;
    classInfo.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    RECT rc = {0, 0, width, height};
    // The window is made only once its class is held. A bare popup has no frame, so its client
    // area is exactly width by height, and it must be visible because ShootWindows skips windows
    // for which IsWindowVisible is false.
    if (!hostClass_.Acquire(classInfo) || !host_.Create(kHostClass, nullptr, WS_POPUP | WS_VISIBLE, 0, &rc)) {
        error = L"cannot make the player window";
        return false;
    }
    if (!LoadSkin(installDir, SkinRoot{root_, this, &registry_, host_.hwnd()})) {
        error = L"cannot load the skin under " + installDir;
        return false;
    }
    // The controller lays its tree out at the host's size once the view is
    // applied, then resets the play window.
    root_->ClearLayoutCache();
    root_->Layout(width, height);
    // The cast gives null both for a missing window and for one of another type; the build then
    // goes on without this step and still succeeds.
    if (auto* play = dynamic_cast<CPlayWnd*>(registry_.Find(kPlayWindowId))) {
        play->SetInstallDir(installDir);
        play->ResetPlayWindow();
    }
    // Of each pair of buttons the player shows one; at rest the first.
    for (const wchar_t* id : {L"exitfullscreen", L"fb_enhance_close", L"speed_shut", L"unmute"})
        for (ISkin* element : FindAll(id)) element->SetState(kSkinStateHide);
    return true;
}

namespace {

// Walks depth first and adds a parent before its descendants. The starting element itself is not
// tested, so FindAll does not return the root.
void Collect(CSkinCtrl& element, const std::wstring& id, std::vector<ISkin*>& found) {
    for (size_t i = 0; i < element.ChildCount(); ++i) {
        CSkinCtrl* child = AsSkinCtrl(element.ChildAt(i));
        if (child->Id() == id) found.push_back(child);
        Collect(*child, id, found);
    }
}

}  // namespace

ISkin* ShotPlayer::Find(const std::wstring& id) { return root_->FindChild(id); }

std::vector<ISkin*> ShotPlayer::FindAll(const std::wstring& id) {
    std::vector<ISkin*> found;
    Collect(*root_, id, found);
    return found;
}

void ShotPlayer::SetFullScreen(bool on) {
    if (auto* play = dynamic_cast<CPlayWnd*>(registry_.Find(kPlayWindowId))) {
        play->SetFullScreen(on);
        play->FitSpeedBar();
    }
    // The bar and the two kinds of button change together: switching on shows the bar and each
    // exit button and hides each enter button, switching off does the reverse.
    if (ISkin* bar = Find(kFullBarId)) bar->SetState(on ? kSkinStateShow : kSkinStateHide);
    for (ISkin* button : FindAll(L"fullscreen")) button->SetState(on ? kSkinStateHide : kSkinStateShow);
    for (ISkin* button : FindAll(L"exitfullscreen")) button->SetState(on ? kSkinStateShow : kSkinStateHide);
}

int ShotPlayer::OnEngineEvent(int code, int wParam, int) {
    switch (code) {
    case kSkinMsgGetWindow: return ArgFromPointer(host_.hwnd());
    case kSkinMsgFindElement: return registry_.AnswerFindElement(wParam);
    default: return 0;  // nothing is loaded: no state, no strings, no tooltips
    }
}

}  // namespace vexo::skinshot
