// CSkinImage (tag "pic"): a still picture, a strip of frames that the window's
// animation thread steps through, or a picture tiled along the element.
#pragma once

#include "skin/animation_thread.h"
#include "skin/skin_ctrl.h"

namespace vexo {

class CSkinImage : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new CSkinImage(); }
    CSkinImage();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    bool HitTest(int x, int y) override;
    bool Tick() override;

    int CurrentFrame() const { return currentFrame_; }
    int FrameCount() const { return frameCount_; }
    bool Animated() const { return animate_ != 0; }
    int Delay() const { return delay_; }
    bool Static() const { return static_ != 0; }

protected:
    ~CSkinImage() override = default;

private:
    void PaintTiled(Gdiplus::GpGraphics* graphics, bool across, bool down);
    void PaintFrame(Gdiplus::GpGraphics* graphics);

    // Fields in the order the design lists them.
    int currentFrame_ = 0;
    int frameCount_ = 1;
    int animate_ = 0;
    int delay_ = 0;  // milliseconds a frame stays
    int elapsed_ = kTickMs;
    int static_ = 1;  // a static picture never takes the mouse
    int running_ = 0;

    // A frame lasts whole animation passes of the window.
    static constexpr int kTickMs = static_cast<int>(AnimationThread::kPassIntervalMs);
};

}  // namespace vexo
