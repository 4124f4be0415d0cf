/*
 * Turns an XML node into an element with its subtree, lays that tree out, paints it and carries
 * its state and messages. Parse reads the attributes and builds the children through the factory;
 * Layout then stores a rectangle relative to the parent, which Paint, GetChildRect and Redraw rely
 * on. State changes set the dirty flag and wake the owner's animation, while notifications leave
 * through SendToOwner. Unload empties the element so that a later Parse builds its children anew.
 */
#include "skin/skin_ctrl.h"

#include "controller/engine_interfaces.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text.h"
#include "services/xml/xml_node_list.h"
#include "skin/animation_wake.h"
#include "skin/command_numbers.h"
#include "skin/skin_arg.h"
#include "skin/skin_cursor.h"
#include "skin/skin_factory.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"

#include <cmath>
#include <cwchar>

namespace vexo {

CSkinCtrl::~CSkinCtrl() {
    // The owner normally unloads the root first; children it forgot are not
    // leaked.
    for (Child& c : children_) {
        // Unload lets go of borrowed children too, but here they are not touched at all.
        if (!c.owned) continue;
        c.element->Unload();
        c.element->Destroy();
    }
}

// The element must come from new, and the caller may not use it after this call.
void CSkinCtrl::Destroy() { delete this; }

int CSkinCtrl::Parse(CXmlNode& node, IVexoCallBack* owner) {
    id_ = node.GetAttribute(L"id");

    // LoadSkinImage leaves its target alone on failure, so without this reset a second Parse could
    // keep the picture of the first.
    mainImage_.reset();
    const std::wstring image = node.GetAttribute(L"image");
    if (!image.empty()) LoadSkinImage(SkinPath(image), mainImage_);

    const std::wstring tag = node.GetTagName();
    ReadNumberedImages(node, tag);

    // Without these attributes the show area reaches 65550 pixels to each side of the parent's
    // origin.
    showLeft_ = node.GetAttributeInt(L"CanShowRc_left", -65550);
    showRight_ = node.GetAttributeInt(L"CanShowRc_right", 65550);
    showTop_ = node.GetAttributeInt(L"CanShowRc_top", -65550);
    showBottom_ = node.GetAttributeInt(L"CanShowRc_bottom", 65550);

    x_ = static_cast<float>(node.GetAttributeFloat(L"x", 0));
    y_ = static_cast<float>(node.GetAttributeFloat(L"y", 0));
    width_ = static_cast<float>(node.GetAttributeFloat(L"width", 0));
    height_ = static_cast<float>(node.GetAttributeFloat(L"height", 0));
    if (kind_ != kSkinKindImage) {
        // No size given means the parent's full size.
        if (std::fabs(width_) < 0.000001f) width_ = 1.0f;
        if (std::fabs(height_) < 0.000001f) height_ = 1.0f;
    }

    alignment_ = HorizontalAlignmentOf(node.GetAttribute(L"horizontal")) |
                 VerticalAlignmentOf(node.GetAttribute(L"vertical"));
    cursorIndex_ = _wcsicmp(node.GetAttribute(L"cursor").c_str(), L"hand") == 0 ? kSkinCursorHand : kSkinCursorArrow;
    // A node without bgcolor gives 0 here, not the initial value of the field.
    bgColour_ = node.GetAttributeHex(L"bgcolor", 0);

    if (kind_ == kSkinKindImage) {
        // A picture without a size takes its image's size, or the full size
        // when it is stretched or tiled that way.
        ImageSize size = GetImageSize(mainImage_.get());
        // The alignment has to be known by now. A 40 by 30 image with horizontal stretch and no
        // size gets width 1.0 and height 30.
        if (width_ == 0) width_ = (alignment_ & (kAlignHStretch | kAlignHTiled)) ? 1.0f : static_cast<float>(size.width);
        if (height_ == 0) height_ = (alignment_ & (kAlignVStretch | kAlignVTiled)) ? 1.0f : static_cast<float>(size.height);
    }

    BuildChildren(node, owner);
    // Set only after the build: the factory makes new children while this is 0 and looks up
    // existing ones by id once it is 1.
    childrenBuilt_ = 1;
    return 1;
}

void CSkinCtrl::ReadNumberedImages(CXmlNode& node, const std::wstring& tag) {
    // Matches every tag that begins with "progress", and "volumebtn" exactly.
    if (tag.compare(0, 8, L"progress") != 0 && tag != L"volumebtn") return;
    const int count = node.GetAttributeInt(L"imagenum", 0);
    for (int i = 0; i < count; ++i) {
        // imagenum 3 reads image0, image1 and image2. The path goes out as the command name and
        // the number as wParam; the string dies with this pass of the loop, so an override must
        // copy what it keeps. mainImage_ serves as the loading slot, so each success replaces the
        // picture in it.
        std::wstring path = SkinPath(node.GetAttribute(FormatW(L"image%d", i)));
        // The element keeps the numbered images it wants through DoCommand.
        if (LoadSkinImage(path, mainImage_)) DoCommand(path.c_str(), i, 0);
    }
}

void CSkinCtrl::BuildChildren(CXmlNode& node, IVexoCallBack* owner) {
    CXmlNodeList list;
    if (!node.GetChildNodes(list)) return;
    const int32_t count = list.GetLength();
    for (int32_t i = 0; i < count; ++i) {
        CXmlNode childNode;
        if (!list.GetItem(i, childNode)) continue;
        bool owned = false;
        ISkin* child = BuildSkinElement(*this, childNode, owner, owned);
        // On a second Parse the child is in the list already; appending it again would paint it
        // twice and unload it twice.
        if (child && !childrenBuilt_) AppendChild(child, owned);
    }
}

void CSkinCtrl::Unload() {
    mainImage_.reset();
    // The list is taken first: a child's Unload may reach back to this one.
    std::vector<Child> children;
    // A call that comes back during the loop sees an element without children and cannot disturb
    // the list being walked.
    children.swap(children_);
    for (Child& c : children) {
        c.element->Unload();
        if (c.owned) c.element->Destroy();
    }
    childrenBuilt_ = 0;
}

void CSkinCtrl::Broadcast() {
    for (Child& c : children_) c.element->Broadcast();
}

int CSkinCtrl::Layout(int parentWidth, int parentHeight) {
    // A hit also skips the children, so clearing only a child's cache does not get it laid out
    // from here. The cache starts out valid for 0 by 0, so a first call with that size does
    // nothing.
    if (layoutCached_ && parentWidth == lastParentWidth_ && parentHeight == lastParentHeight_) return 0;
    layoutCached_ = true;
    lastParentWidth_ = parentWidth;
    lastParentHeight_ = parentHeight;
    SkinRect r = ComputeLayout(GetLayoutSpec(), parentWidth, parentHeight);
    left_ = r.left;
    top_ = r.top;
    cx_ = r.width;
    cy_ = r.height;
    for (Child& c : children_) c.element->Layout(cx_, cy_);
    return 1;
}

ISkin* CSkinCtrl::FindChild(const std::wstring& id) {
    // The element itself comes first, then its children depth first; with duplicate ids the first
    // one in that order wins.
    if (id_ == id) return this;
    for (Child& c : children_)
        if (ISkin* found = c.element->FindChild(id)) return found;
    return nullptr;
}

ISkin* CSkinCtrl::FindDescendant(const std::wstring& id) {
    // Elements without an id hold an empty string, and FindChild would return the first of them.
    if (id.empty()) return nullptr;
    for (Child& c : children_)
        if (ISkin* found = c.element->FindChild(id)) return found;
    return nullptr;
}

void CSkinCtrl::Paint(Gdiplus::GpGraphics* graphics) {
    if (!graphics) return;
    const float dx = static_cast<float>(left_), dy = static_cast<float>(top_);
    // Children paint relative to this element, so the shifts add up: a child at 5 in an element at
    // 10 lands at 15. The opposite shift below restores the transform for the next sibling.
    gp::GdipTranslateWorldTransform(graphics, dx, dy, Gdiplus::MatrixOrderPrepend);
    for (Child& c : children_) c.element->Paint(graphics);
    gp::GdipTranslateWorldTransform(graphics, -dx, -dy, Gdiplus::MatrixOrderPrepend);
}

void CSkinCtrl::SetState(int code) {
    // Only a real change marks the element dirty, except that showing always
    // does and hiding never does.
    auto change = [this](int& flag, int value) {
        if (flag != value) {
            flag = value;
            MarkDirty();
        }
    };
    switch (code) {
    case kSkinStateDisable: change(disabled_, 1); break;
    case kSkinStateEnable: change(disabled_, 0); break;
    case kSkinStateHoverOff: change(hover_, 0); break;
    case kSkinStateHoverOn: change(hover_, 1); break;
    case kSkinStatePressed: change(pressed_, 1); break;
    case kSkinStateReleased: change(pressed_, 0); break;
    case kSkinStateShow:
        visible_ = 1;
        MarkDirty();
        break;
    case kSkinStateHide:
        visible_ = 0;
        // Otherwise the element would still look hovered when it is shown again.
        hover_ = 0;
        break;
    default: break;
    }
}

int CSkinCtrl::DoCommand(const wchar_t*, int, int) { return 0; }

bool CSkinCtrl::HitTest(int, int) { return false; }

// The rectangle is relative to the parent of the element first asked, since every level adds its
// own offset on the way back up. rect stays unchanged when the id is not found.
bool CSkinCtrl::GetChildRect(const std::wstring& id, SkinRect& rect) {
    if (id_ == id) {
        rect = Rect();
        return true;
    }
    for (Child& c : children_) {
        if (c.element->GetChildRect(id, rect)) {
            rect.left += left_;
            rect.top += top_;
            return true;
        }
    }
    return false;
}

bool CSkinCtrl::OnMouseEnter(int, int) {
    SetState(kSkinStateHoverOn);
    return true;
}

bool CSkinCtrl::OnMouseLeave() {
    SetState(kSkinStateHoverOff);
    SetSkinCursor(kSkinCursorArrow);
    return true;
}

bool CSkinCtrl::OnLButtonDown(int, int) {
    SetState(kSkinStatePressed);
    if (cursorIndex_ != kSkinCursorArrow) SetSkinCursor(cursorIndex_);
    return true;
}

bool CSkinCtrl::OnLButtonUp(int, int) {
    SetState(kSkinStateReleased);
    if (cursorIndex_ != kSkinCursorArrow) SetSkinCursor(cursorIndex_);
    return true;
}

// Uses the parent size of the last Layout; the parent itself is not laid out again.
void CSkinCtrl::Relayout() {
    ClearLayoutCache();
    Layout(lastParentWidth_, lastParentHeight_);
}

void CSkinCtrl::Redraw(int mode) {
    if (mode != 0) {
        SendToOwner(kSkinMsgRepaintRequest, 0, 0);
        return;
    }
    // The element alone, over black, straight into the owner's window.
    HWND window = PointerFromArg<HWND__>(SendToOwner(kSkinMsgGetWindow, 0, 0));
    // Paint shifts by left_ and top_, so the bitmap must reach from the parent's origin to the far
    // edges: left 20 and width 100 need 120 columns, of which the last 100 are copied.
    const int width = left_ + cx_, height = top_ + cy_;
    if (!window || cx_ <= 0 || cy_ <= 0 || width <= 0 || height <= 0) return;
    WindowDC screen(window);
    if (!screen) return;
    MemoryDC memory(screen.get());
    UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
    if (!memory || !bitmap) return;
    // Declared after the bitmap and so destroyed before it, because a bitmap should not be deleted
    // while a device context has it selected.
    SelectedObject selected(memory.get(), bitmap.get());
    {
        // The inner scope ends the GDI+ graphics before BitBlt reads the bitmap, so no drawing is
        // still pending.
        Gdiplus::GpGraphics* raw = nullptr;
        if (gp::GdipCreateFromHDC(memory.get(), &raw) != Ok) return;
        GdipGraphics graphics(raw);
        Paint(graphics.get());
    }
    ::BitBlt(screen.get(), left_, top_, cx_, cy_, memory.get(), left_, top_, SRCCOPY);
}

void CSkinCtrl::EnableChildren(bool enable) {
    // Sets the flag of the direct children without SetState, so nothing is marked dirty; a caller
    // that wants it seen must ask for a repaint.
    for (Child& c : children_) AsSkinCtrl(c.element)->disabled_ = enable ? 0 : 1;
}

SkinLayoutSpec CSkinCtrl::GetLayoutSpec() const {
    SkinLayoutSpec layoutRule;
    layoutRule.alignment = alignment_;
    layoutRule.x = x_;
    layoutRule.y = y_;
    layoutRule.width = width_;
    layoutRule.height = height_;
    return layoutRule;
}

// The layout cache stays valid, so the new values show only after ClearLayoutCache or Relayout, or
// when the parent size changes.
void CSkinCtrl::SetLayoutSpec(const SkinLayoutSpec& layoutRule) {
    alignment_ = layoutRule.alignment;
    x_ = layoutRule.x;
    y_ = layoutRule.y;
    width_ = layoutRule.width;
    height_ = layoutRule.height;
}

void CSkinCtrl::ClearLayoutCache() { layoutCached_ = false; }

void CSkinCtrl::InsertChild(size_t index, ISkin* child, bool owned) {
    if (!child) return;
    // An index past the end appends.
    if (index > children_.size()) index = children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), Child{child, owned});
}

SkinRect CSkinCtrl::ShowArea() const {
    return SkinRect{showLeft_, showTop_, showRight_ - showLeft_, showBottom_ - showTop_};
}

bool CSkinCtrl::InShowArea() const {
    // Touching an edge still counts as inside; one pixel beyond it does not.
    return showLeft_ <= left_ && left_ + cx_ <= showRight_ && showTop_ <= top_ && top_ + cy_ <= showBottom_;
}

void CSkinCtrl::WakeOwnerAnimation() {
    if (auto* window = dynamic_cast<AnimationWake*>(owner_)) window->WakeAnimation();
}

int CSkinCtrl::Notify(int code, int value) { return SendToOwner(CommandNumberOf(id_), code, value); }

int CSkinCtrl::SendToOwner(int message, int wParam, int lParam) {
    // 0 can mean no owner as well as an answer of 0, which Redraw takes as no window.
    return owner_ ? owner_->OnEngineEvent(message, wParam, lParam) : 0;
}

}  // namespace vexo
