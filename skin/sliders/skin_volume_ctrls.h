// CSkinVolumeCtrls (tag "volumectrls"): a transparent group around the mute
// button ("mute"), the unmute button ("unmute") and the volume bar
// ("volume"). The skin places the three as if they were the group's
// siblings: they are laid out, painted and hit-tested in the group's parent's
// coordinates, and the group routes the mouse between them.
#pragma once

#include "skin/skin_ctrl.h"

namespace vexo {

// Parts of the "SetState" and "SetImg" commands (wparam).
constexpr int kVolumePartMute = 0;
constexpr int kVolumePartUnmute = 1;
constexpr int kVolumePartVolume = 2;
constexpr int kVolumePartAll = 3;  // "SetState" only

class CSkinVolumeCtrls : public CSkinCtrl {
public:
    CSkinVolumeCtrls() = default;

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    int Layout(int parentWidth, int parentHeight) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    // True over a visible child: the group itself is only their frame.
    bool HitTest(int x, int y) override { return ChildAt(x, y) != nullptr; }
    // The children's rectangles are already in the parent's coordinates.
    bool GetChildRect(const std::wstring& id, SkinRect& rect) override;
    bool Tick() override;
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    bool OnKeyDown(int virtualKey) override;

    ISkin* VolumePart() const { return volume_; }
    ISkin* MutePart() const { return mute_; }
    ISkin* UnmutePart() const { return unmute_; }
    ISkin* HoveredChild() const { return hovered_; }
    ISkin* PressedChild() const { return pressed_; }

protected:
    ~CSkinVolumeCtrls() override = default;

private:
    // The first visible child under the point, in list order.
    ISkin* ChildAt(int x, int y) const;
    ISkin* Part(int part) const;
    // Hover follows the point: the child under it is entered, the one
    // before left. True when something changed.
    bool FollowMouse(int x, int y);
    // The tooltip of a child: its own, or the owner's text for its id.
    std::wstring TooltipOf(ISkin* child);
    std::wstring OwnerString(int stringId);

    ISkin* hovered_ = nullptr;
    ISkin* pressed_ = nullptr;
    ISkin* volume_ = nullptr;
    ISkin* mute_ = nullptr;
    ISkin* unmute_ = nullptr;
};

}  // namespace vexo
