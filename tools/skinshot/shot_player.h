// A stand-in for the player around the skin: a real top-level window of the
// asked size, a root element whose view is the skin's main view, the window
// registry, and an owner that answers the toolkit's questions as the player
// does when nothing is loaded.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/window/window_class.h"
#include "platform/window/window_impl.h"
#include "skin/skin_ctrl.h"
#include "skin/window_registry.h"

#include <string>
#include <vector>

namespace vexo::skinshot {

class HostWindow : public WindowImpl {
public:
    ~HostWindow() override {
        if (hwnd()) DestroyWindow();
    }

protected:
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};

class ShotPlayer : public IVexoCallBack {
public:
    ShotPlayer();
    ~ShotPlayer();

    // Makes the window and loads the skin of installDir\Skins\Common into it.
    bool Build(const std::wstring& installDir, int width, int height, std::wstring& error);
    // The element with the id anywhere in the tree; null when none.
    ISkin* Find(const std::wstring& id);
    // Every element with the id: the full-screen buttons sit both in the
    // control bar and in the full-screen bar.
    std::vector<ISkin*> FindAll(const std::wstring& id);
    // Full screen: the play window is told, and the full-screen bar shown.
    void SetFullScreen(bool on);

    HWND hwnd() const { return host_.hwnd(); }
    CWindowRegistry& registry() { return registry_; }

    int OnEngineEvent(int code, int wParam, int lParam) override;

private:
    WindowClassUse hostClass_;
    HostWindow host_;
    CWindowRegistry registry_;
    CSkinCtrl* root_ = nullptr;
};

}  // namespace vexo::skinshot
