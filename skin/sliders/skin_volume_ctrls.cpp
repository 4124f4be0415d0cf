/*
 * Joins a volume bar and two mute buttons into one element that hands layout, painting, mouse,
 * keys and commands on to its children. Parse finds the three parts by id in the child list, and
 * commands reach them through the pointers it keeps. A mouse move sets hovered_, a press moves
 * that child to pressed_ and the release clears it, so a press takes effect only after an enter or
 * move has found a child. Repaint requests of the group and its children meet in Tick.
 */
#include "skin/sliders/skin_volume_ctrls.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_layout.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/sliders/slider_notify.h"
#include "skin/tooltip_ids.h"

#include <cwchar>

namespace vexo {

namespace {

constexpr wchar_t kVolumeId[] = L"volume";
constexpr wchar_t kMuteId[] = L"mute";
constexpr wchar_t kUnmuteId[] = L"unmute";
// Unmute buttons whose tooltip is "unmute" followed by the mute text.
constexpr const wchar_t* kUnmuteIds[] = {L"unmute", L"min_unmute"};

}  // namespace

ISkin* CSkinVolumeCtrls::Part(int part) const {
    switch (part) {
    case kVolumePartMute: return mute_;
    case kVolumePartUnmute: return unmute_;
    case kVolumePartVolume: return volume_;
    default: return nullptr;
    }
}

int CSkinVolumeCtrls::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    hovered_ = pressed_ = nullptr;
    CSkinCtrl::Parse(node, owner);
    volume_ = mute_ = unmute_ = nullptr;
    // The first child with an id takes the role. A second "mute" is still laid out and painted,
    // but commands for the mute part do not reach it. A role without a child stays null, so code
    // using these pointers checks them first.
    for (const Child& c : children_) {
        std::wstring id;
        c.element->GetId(id);
        if (id == kVolumeId && !volume_) volume_ = c.element;
        if (id == kMuteId && !mute_) mute_ = c.element;
        if (id == kUnmuteId && !unmute_) unmute_ = c.element;
    }
    MarkDirty();
    return 1;
}

void CSkinVolumeCtrls::Unload() {
    // The children go with the tree: nothing may point at them afterwards.
    hovered_ = pressed_ = volume_ = mute_ = unmute_ = nullptr;
    CSkinCtrl::Unload();
}

int CSkinVolumeCtrls::Layout(int parentWidth, int parentHeight) {
    // With an unchanged parent size the children are not laid out again either, and the result is
    // 0 instead of 1.
    if (layoutCached_ && parentWidth == lastParentWidth_ && parentHeight == lastParentHeight_) return 0;
    layoutCached_ = true;
    lastParentWidth_ = parentWidth;
    lastParentHeight_ = parentHeight;
    const SkinRect r = ComputeLayout(GetLayoutSpec(), parentWidth, parentHeight);
    left_ = r.left;
    top_ = r.top;
    cx_ = r.width;
    cy_ = r.height;
    // The parts are placed as the group's siblings.
    for (Child& c : children_) c.element->Layout(parentWidth, parentHeight);
    return 1;
}

void CSkinVolumeCtrls::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    for (Child& c : children_) c.element->Paint(graphics);  // no offset: they are in the parent's space
}

bool CSkinVolumeCtrls::GetChildRect(const std::wstring& id, SkinRect& rect) {
    if (id_ == id) {
        rect = Rect();
        return true;
    }
    for (Child& c : children_)
        if (c.element->GetChildRect(id, rect)) return true;
    return false;
}

ISkin* CSkinVolumeCtrls::ChildAt(int x, int y) const {
    for (const Child& c : children_)
        if (c.element->IsVisible() && c.element->HitTest(x, y)) return c.element;
    return nullptr;
}

void CSkinVolumeCtrls::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
    for (ISkin* part : {mute_, unmute_, volume_})
        if (part) part->SetState(code);
}

bool CSkinVolumeCtrls::Tick() {
    // The parts are not the window's children, so their own repaint
    // requests (a dragged volume thumb) come through the group.
    bool repaint = TakeDirty();
    // Tick stands left of the || so that it runs for every child. The other way round, the first
    // request would keep the later children from being asked.
    for (Child& c : children_) repaint = c.element->Tick() || repaint;
    return visible_ && repaint;
}

bool CSkinVolumeCtrls::FollowMouse(int x, int y) {
    ISkin* child = ChildAt(x, y);
    // The pressed child gets its moves as a drag and is not made hovered_ as well, so one child is
    // never in both pointers.
    if (child && child == pressed_) {
        pressed_->OnCaptureMove(x, y);
        return true;
    }
    if (child != hovered_) {
        if (hovered_) hovered_->OnMouseLeave();
        hovered_ = child;
        if (child) child->OnMouseEnter(x, y);
        return true;
    }
    if (hovered_) hovered_->OnMouseMove(x, y);
    // A move inside the same child asks for no repaint here; if the child needs one, its own Tick
    // reports it.
    return false;
}

bool CSkinVolumeCtrls::OnMouseEnter(int x, int y) {
    OwnerWindowLock lock(owner_);
    SendToOwner(kMsgVolumeGroupHover, 1, 0);
    // The part under the mouse is entered at once: a press that follows
    // without another move must find it.
    if (FollowMouse(x, y)) MarkDirty();
    return true;
}

bool CSkinVolumeCtrls::OnMouseMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (FollowMouse(x, y)) MarkDirty();
    return true;
}

bool CSkinVolumeCtrls::OnMouseLeave() {
    OwnerWindowLock lock(owner_);
    // Only the hover ends here. pressed_ is kept, so a drag goes on when the mouse is outside the
    // group.
    if (ISkin* child = hovered_) {
        hovered_ = nullptr;
        child->OnMouseLeave();
    }
    SendToOwner(kMsgVolumeGroupHover, 0, 0);
    MarkDirty();
    return true;
}

bool CSkinVolumeCtrls::OnLButtonDown(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!hovered_) return true;
    pressed_ = hovered_;
    // The child changes from hovered to pressed without an OnMouseLeave. After the release both
    // pointers are null, and the next move over it enters it again.
    hovered_ = nullptr;
    pressed_->OnLButtonDown(x, y);
    MarkDirty();
    return true;
}

bool CSkinVolumeCtrls::OnLButtonUp(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (ISkin* child = pressed_) {
        pressed_ = nullptr;
        child->OnLButtonUp(x, y);
        MarkDirty();
    }
    return true;
}

bool CSkinVolumeCtrls::OnCaptureMove(int x, int y) {
    OwnerWindowLock lock(owner_);
    if (!pressed_) return false;
    pressed_->OnCaptureMove(x, y);
    MarkDirty();
    // Taken: the window's hover handling would give the pressed part the
    // same move a second time.
    return true;
}

// The arrow keys go to the volume bar wherever the mouse is; other keys are left unhandled.
bool CSkinVolumeCtrls::OnKeyDown(int virtualKey) {
    if (disabled_ || !volume_ || (virtualKey != VK_UP && virtualKey != VK_DOWN)) return false;
    return volume_->OnKeyDown(virtualKey);
}

std::wstring CSkinVolumeCtrls::OwnerString(int stringId) {
    if (stringId == 0) return std::wstring();
    // Zeroed first, so the result is empty if the owner writes nothing.
    wchar_t buffer[kSkinTextBufferSize] = {};
    SendToOwner(kSkinMsgLoadString, stringId, ArgFromPointer(buffer));
    buffer[kSkinTextBufferSize - 1] = 0;
    return buffer;
}

// The child's own text wins. Without one, the unmute ids get two owner strings joined, and other
// ids get the single string TooltipStringIdOf names.
std::wstring CSkinVolumeCtrls::TooltipOf(ISkin* child) {
    wchar_t own[kSkinTextBufferSize] = {};
    child->DoCommand(kCmdGetTip, ArgFromPointer(own), kSkinTextBufferSize);
    own[kSkinTextBufferSize - 1] = 0;
    if (own[0]) return own;
    std::wstring id;
    child->GetId(id);
    for (const wchar_t* unmute : kUnmuteIds)
        if (id == unmute) return OwnerString(kStringUnmuteTooltipPrefix) + OwnerString(kStringMuteTooltip);
    return OwnerString(TooltipStringIdOf(id));
}

int CSkinVolumeCtrls::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdSetPos) == 0) {
        if (volume_) volume_->DoCommand(kCmdSetPos, 0, lParam);
        MarkDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdSetState) == 0) {
        // This changes the parts alone, while the group's own SetState changes the group too. An
        // unknown part number does nothing but still returns 1.
        if (wParam == kVolumePartAll) {
            for (ISkin* part : {mute_, unmute_, volume_})
                if (part) part->SetState(lParam);
        } else if (ISkin* part = Part(wParam)) {
            part->SetState(lParam);
        }
        MarkDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdGetImg) == 0) return volume_ ? volume_->DoCommand(kCmdGetImg, wParam, 0) : 1;
    if (std::wcscmp(name, kCmdSetMute) == 0) {
        // Both buttons are needed, as one replaces the other: wParam 1 shows mute_ and hides
        // unmute_, 0 does the reverse. The volume bar is not told.
        if (mute_ && unmute_) {
            mute_->SetState(wParam ? kSkinStateShow : kSkinStateHide);
            unmute_->SetState(wParam ? kSkinStateHide : kSkinStateShow);
            MarkDirty();
        }
        return 1;
    }
    if (std::wcscmp(name, kCmdSetAlpha) == 0) {
        if (volume_) volume_->DoCommand(kCmdSetAlpha, 0, lParam);
        MarkDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdSetImg) == 0) {
        if (wParam == kVolumePartMute || wParam == kVolumePartUnmute) {
            if (ISkin* part = Part(wParam)) part->DoCommand(kCmdSetImage, lParam, 0);
        }
        MarkDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdDirty) == 0) {
        if (wParam)
            MarkDirty();
        else
            TakeDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdNormal) == 0) {
        ISkin* hovered = hovered_;
        ISkin* pressed = pressed_;
        // Both pointers are cleared before the calls. The pressed child gets a leave and no button
        // release, so the press is dropped, not completed.
        hovered_ = pressed_ = nullptr;
        if (hovered) hovered->OnMouseLeave();
        if (pressed) pressed->OnMouseLeave();
        MarkDirty();
        return 1;
    }
    if (std::wcscmp(name, kCmdGetTip) == 0) {
        wchar_t* buffer = PointerFromArg<wchar_t>(wParam);
        // A press empties hovered_, so the pressed child supplies the tip meanwhile.
        ISkin* child = hovered_ ? hovered_ : pressed_;
        if (!buffer || lParam <= 0 || !child) return 0;
        const std::wstring tip = TooltipOf(child);
        // lParam counts characters including the final zero: with 8, a tip of 7 fits, while one of
        // 8 is refused, not cut.
        if (tip.empty() || static_cast<int>(tip.size()) >= lParam) return 0;
        std::wcscpy(buffer, tip.c_str());
        return 1;
    }
    return 0;
}

}  // namespace vexo
