// The player as the play-window tests need it: the default skin (as the
// build lays it out) loaded into a root under a real top-level window of a
// given size, with every widget family and the player windows registered,
// and an owner that records what reaches it and answers the play state.
#pragma once

#include "platform/window/window_class.h"
#include "skin/skin_window.h"
#include "skin/windows/play_wnd.h"
#include "skin/windows/video_wnd.h"
#include "tests/skin/skin_test_support.h"
#include "tests/skin_text/widget_test_support.h"

#include <memory>
#include <ostream>

namespace vexo::test {

// The owner the play window reports to: records, and answers the play-state
// question and the keep-the-cursor question as the test sets them.
class PlayerOwner : public RecordingOwner {
public:
    int OnEngineEvent(int code, int wParam, int lParam) override;
    int playState = 0;    // answer to 16424
    int keepCursor = 0;   // answer to 4641 (6, 0)
    HWND focusWindow = nullptr;  // answer to 16425
    int PlayWindowRequests(int code, int value) const;
};

// Where the build lays out the default skin (holding Skins\Common and Skins\logo.png).
std::wstring BuiltInstallDir();

class PlayerTree {
public:
    PlayerTree();
    ~PlayerTree();

    // Loads the skin of installDir\Skins\Common at width x height; false
    // when the skin does not load (the tree is then empty).
    bool Load(const std::wstring& installDir, int width, int height);
    bool LoadDefault(int width, int height) { return Load(BuiltInstallDir(), width, height); }

    CSkinCtrl& root() { return *root_; }
    CWindowRegistry& registry() { return registry_; }
    PlayerOwner& owner() { return owner_; }
    HWND host() const { return host_.hwnd(); }
    CPlayWnd* play() const;
    CVideoWnd* video() const;
    // A window's rectangle in the host's client coordinates; empty when none.
    SkinRect WindowRect(const wchar_t* id) const;

private:
    WindowClassUse hostClass_;
    TestParentWindow host_;
    PlayerOwner owner_;
    CWindowRegistry registry_;
    std::unique_ptr<CSkinCtrl, SkinDeleter> root_;
};

// The fixture: COM, GDI+ and every widget family registered.
class PlayerWindowTest : public SkinTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace vexo::test
