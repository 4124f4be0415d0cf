// CPlayWnd ("playWnd"): the play area. It holds the video window and the
// bars, paints black around the picture (or the logo when nothing is open),
// places the picture per frame mode and turns mouse activity into requests
// to its owner: bars, cursor, click pause, full screen.
#pragma once

#include "skin/skin_message.h"
#include "skin/skin_window.h"

#include <string>

namespace vexo {

class CVideoWnd;

// What the play window reads from the player's settings and state; the
// owner keeps it current.
struct PlayWindowSettings {
    int clickPause = 0;  // "Clickpause": a click toggles pause
    int pauseAd = 0;     // the user pause-ad flag: the click pause waits for a double click
    int speedUp = 0;     // the download speed-up is on
};

class CPlayWnd : public CSkinWindow {
public:
    static CSkinWindow* Make();
    CPlayWnd();

    // IVexoCallBack: "speed_open" reaches the owner as pressed (value 1).
    int OnEngineEvent(int code, int wParam, int lParam) override;
    void Render() override;

    void ResetPlayWindow();
    void ShowVideo(bool show);
    void GetVideoArea(int& width, int& height);
    int ApplyAspect(int mode, int cinema);
    void FitSpeedBar();
    void ShowMouseCursor(bool show);

    // The owner's settings and state.
    void SetEngine(IMediaEngine* engine) { engine_ = engine; }
    IMediaEngine* Engine() const { return engine_; }
    // Leaving full screen gives the cursor back.
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_ != 0; }
    void SetBarsHeld(bool held) { barsHeld_ = held ? 1 : 0; }
    void SetControlBarMode(int mode) { controlBarMode_ = mode; }
    void SetLive(bool live) { live_ = live ? 1 : 0; }
    void SetSavedProcedure(LONG_PTR procedure) { savedProcedure_ = procedure; }
    void SetBarAutoHide(bool on) { barAutoHide_ = on ? 1 : 0; }
    void SetSettings(const PlayWindowSettings* settings) { settings_ = settings; }
    // Where "Skins\logo.png" is looked for.
    void SetInstallDir(const std::wstring& dir) { installDir_ = dir; }

    CVideoWnd* VideoWindow();
    int IdleCountdown() const { return idleCountdown_; }
    bool CursorShown() const { return cursorShown_ != 0; }
    int FrameMode() const { return frameMode_; }

protected:
    ~CPlayWnd() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnRButtonUpMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroyMessage(WPARAM wParam, LPARAM lParam) override;

private:
    bool SystemCommand(WPARAM wParam, LRESULT& result);
    void OnTimer(unsigned id);
    void IdleTick();
    void HideCursorIfIdle();
    void TogglePause();
    // The engine's play state; -1 without an engine or when it cannot be read.
    int EngineState();
    bool Playing() { return EngineState() >= 2; }
    bool CursorOutsideFullBar();
    void ShowChild(const wchar_t* id, bool show);
    int NotifyOwner(int code, int value) { return SendToOwner(kSkinMsgPlayWindow, code, value); }
    void RenderLogo(int width, int height);
    void FillBorders(int width, int height, int pictureWidth, int pictureHeight);

    IMediaEngine* engine_ = nullptr;
    int fullScreen_ = 0;
    int idleCountdown_ = 0;
    int barsHeld_ = 0;
    CVideoWnd* video_ = nullptr;
    int cursorShown_ = 1;
    int controlBarMode_ = 0;
    int frameMode_ = 0;
    int cinema_ = 0;
    int live_ = 0;
    int doubleClicked_ = 0;
    int rightClicked_ = 0;
    LONG_PTR savedProcedure_ = 0;
    int barAutoHide_ = 1;
    // The hold as the idle timer last saw it: a hold that ends after the
    // countdown expired hides the bars at the next tick. Kept per window so
    // that two players on one page do not hide each other's bars.
    int barsWereHeld_ = 0;
    const PlayWindowSettings* settings_ = nullptr;
    std::wstring installDir_;
};

}  // namespace vexo
