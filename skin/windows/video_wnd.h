// CVideoWnd ("videownd"): the child window the media engine draws into. It
// paints nothing itself, asks the engine to repaint, and passes mouse, key
// and system messages on to the play window so that the play area behaves
// the same over the picture and over the borders.
#pragma once

#include "skin/skin_window.h"

namespace vexo {

class CVideoWnd : public CSkinWindow {
public:
    static CSkinWindow* Make();
    CVideoWnd();

    void Render() override;
    // Where forwarded messages go, and the engine that repaints.
    void SetPlayWindow(HWND playWindow, IMediaEngine* engine) {
        playWindow_ = playWindow;
        engine_ = engine;
    }
    HWND PlayWindow() const { return playWindow_; }
    IMediaEngine* Engine() const { return engine_; }

protected:
    ~CVideoWnd() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Forward(UINT message, WPARAM wParam, LPARAM lParam);

    HWND playWindow_ = nullptr;
    IMediaEngine* engine_ = nullptr;
    LPARAM lastMouse_ = 0;  // a move to the same place is not passed on again
};

}  // namespace vexo
