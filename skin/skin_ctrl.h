// CSkinCtrl: the base behaviour of every skin element (id, layout, laid-out
// rectangle, flags, main image, children, owner) and the root class of the
// element tree. Elements are created by the factory (skin_factory.h) or by
// their owner and deleted through Destroy.
#pragma once

#include "platform/gdi/gdiplus_object.h"
#include "skin/skin_interface.h"
#include "skin/skin_layout.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vexo {

class CSkinCtrl : public ISkin {
public:
    CSkinCtrl() = default;
    CSkinCtrl(const CSkinCtrl&) = delete;
    CSkinCtrl& operator=(const CSkinCtrl&) = delete;

    // ISkin
    void Destroy() override;
    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    void Broadcast() override;
    int Layout(int parentWidth, int parentHeight) override;
    ISkin* FindChild(const std::wstring& id) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    int GetKind() override { return kind_; }
    void GetId(std::wstring& id) override { id = id_; }
    bool HitTest(int x, int y) override;
    bool GetChildRect(const std::wstring& id, SkinRect& rect) override;
    bool IsVisible() override { return visible_ != 0; }
    bool IsEnabled() override { return disabled_ == 0; }
    bool Tick() override { return false; }
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnCaptureMove(int, int) override { return false; }
    bool OnRButtonUp(int, int) override { return false; }
    bool OnRButtonDown(int, int) override { return false; }
    bool OnMouseMove(int, int) override { return false; }
    bool OnLButtonDblClk(int, int) override { return false; }
    bool OnMouseWheel(int) override { return false; }
    bool OnKeyDown(int) override { return false; }
    void Relayout() override;
    void Redraw(int mode) override;
    void EnableChildren(bool enable) override;

    // Builds the children of node into this element with the factory: all
    // of them while the children are not built yet, otherwise the existing
    // ones are found by id and parsed again.
    void BuildChildren(CXmlNode& node, IVexoCallBack* owner);
    // The first descendant (not this element) with the id; never matches an
    // empty id.
    ISkin* FindDescendant(const std::wstring& id);

    void SetOwner(IVexoCallBack* owner) { owner_ = owner; }
    IVexoCallBack* GetOwner() const { return owner_; }
    const std::wstring& Id() const { return id_; }
    void SetId(const std::wstring& id) { id_ = id; }
    void SetKind(int kind) { kind_ = kind; }
    bool ChildrenBuilt() const { return childrenBuilt_ != 0; }

    // The laid-out rectangle, relative to the parent element.
    SkinRect Rect() const { return SkinRect{left_, top_, cx_, cy_}; }
    SkinLayoutSpec GetLayoutSpec() const;
    void SetLayoutSpec(const SkinLayoutSpec& layoutRule);
    // The next Layout lays out again even at the same parent size.
    void ClearLayoutCache();

    // Children in paint and hit order. Owned children were made by the
    // factory and are deleted by Unload; others (windows, elements the owner
    // supplied) are only let go.
    size_t ChildCount() const { return children_.size(); }
    ISkin* ChildAt(size_t index) const { return index < children_.size() ? children_[index].element : nullptr; }
    void InsertChild(size_t index, ISkin* child, bool owned);
    void AppendChild(ISkin* child, bool owned) { InsertChild(children_.size(), child, owned); }

    Gdiplus::GpBitmap* MainImage() const { return mainImage_.get(); }
    void SetMainImage(GdipBitmap image) { mainImage_ = std::move(image); }

    uint32_t BackgroundColour() const { return bgColour_; }
    uint32_t TransparentColour() const { return transparentColour_; }
    int CursorIndex() const { return cursorIndex_; }
    bool IsHovered() const { return hover_ != 0; }
    bool IsPressed() const { return pressed_ != 0; }
    SkinRect ShowArea() const;  // as left, top, width, height
    bool InShowArea() const;    // the laid-out rectangle lies inside the show area

    // Sets the dirty flag and wakes the animation thread that paints it.
    void MarkDirty() {
        dirty_ = 1;
        WakeOwnerAnimation();
    }
    bool IsDirty() const { return dirty_ != 0; }
    // Reads and clears the dirty flag (the painter does).
    bool TakeDirty() { return dirty_.exchange(0) != 0; }
    // Asks the owner's animation thread for another pass: a Tick that moved
    // a fade or an animation on without painting calls it, or the thread
    // would rest with the animation half done. Nothing when the owner is
    // not a skin window.
    void WakeOwnerAnimation();

    // A notification: the command number of the id, with (code, value).
    int Notify(int code, int value);
    // Any message to the owner; 0 without one.
    int SendToOwner(int message, int wParam, int lParam);

protected:
    virtual ~CSkinCtrl();

    struct Child {
        ISkin* element;
        bool owned;
    };

    // Fields in the order the element model lists them.
    std::vector<Child> children_;
    int childrenBuilt_ = 0;
    uint32_t alignment_ = 0;
    float x_ = 0, y_ = 0, width_ = 1.0f, height_ = 1.0f;
    int hover_ = 0;
    std::wstring id_;
    int left_ = 0, top_ = 0, cx_ = 0, cy_ = 0;
    int lastParentWidth_ = 0, lastParentHeight_ = 0;
    bool layoutCached_ = true;  // false: the next Layout runs whatever the parent size
    GdipBitmap mainImage_;
    int showLeft_ = -65550, showTop_ = -65550, showRight_ = 65550, showBottom_ = 65550;
    int kind_ = 0;
    int cursorIndex_ = 0;
    uint32_t bgColour_ = 0xFF121212;
    uint32_t transparentColour_ = 0;
    int visible_ = 1;
    int pressed_ = 0;
    int disabled_ = 0;
    std::atomic<int> dirty_{0};  // set by the user-interface thread, cleared by the painter
    IVexoCallBack* owner_ = nullptr;

private:
    void ReadNumberedImages(CXmlNode& node, const std::wstring& tag);
};

// Every element of this system is a CSkinCtrl.
inline CSkinCtrl* AsSkinCtrl(ISkin* element) { return static_cast<CSkinCtrl*>(element); }

}  // namespace vexo
