// CSkinCombobox (tag "combox"): a drop-down selector. It draws the chosen
// text with a drop button; a press opens its list in a real pop-up window
// below it, and picking an item there shows that item and tells the owner.
#pragma once

#include "skin/skin_ctrl.h"
#include "skin/text/drop_list.h"
#include "skin/text/life_token.h"

#include <string>

namespace vexo {

constexpr wchar_t kDefaultComboboxFace[] = L"Arial";
constexpr float kDefaultComboboxSize = 9.0f;

class CSkinCombobox : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new CSkinCombobox(); }
    CSkinCombobox();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Unload() override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool HitTest(int x, int y) override { return Rect().Contains(x, y); }
    bool Tick() override { return TakeDirty(); }
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnRButtonDown(int x, int y) override { return OnLButtonDown(x, y); }

    // The list, as the owner fills and reads it.
    void ClearList();
    bool AddString(const std::wstring& text);
    int FindString(const std::wstring& text) const;  // -1 when absent
    std::wstring GetItemText(int index) const;
    // Shows an item's text as the current text (item 0 for an index out of
    // range); tells nobody.
    void ShowItem(int index);
    // What a click on an item does: the item becomes the shown text, then
    // the owner hears (index, text); the list closes unless the mouse is
    // over the combobox.
    void SelectItem(int index);

    int ItemCount() const { return itemCount_; }
    const std::wstring& CurrentText() const { return currentText_; }
    bool IsOpen() const { return open_ != 0; }
    HWND PopupWindow() const { return popup_.hwnd(); }
    HWND ListWindow() const { return list_.hwnd(); }
    const CDropList& List() const { return list_; }

    // The list lost the focus to newFocus (null: to no window).
    void OnListKillFocus(HWND newFocus);

protected:
    ~CSkinCombobox() override;

private:
    HWND OwnerWindow();
    bool CursorOverCombobox();
    void CreatePopup();
    void HidePopup();

    // Fields in the order the design lists them.
    int open_ = 0;
    int itemCount_ = 0;
    int itemHeight_ = kDropListItemHeight;
    uint32_t listBackground_ = 0;
    uint32_t textColour_ = 0;
    uint32_t normalFrameColour_ = 0;
    uint32_t hoverFrameColour_ = 0;
    std::wstring currentText_;
    std::wstring face_ = kDefaultComboboxFace;
    float size_ = kDefaultComboboxSize;
    int bold_ = 0;
    GdipBitmap buttonImage_;  // "btImg": 5 frames, of which 0 normal, 1 hover, 2 open
    CDropList list_;
    CWinDropList popup_;  // destroyed before the list inside it

    bool destroying_ = false;  // the pop-up is being destroyed: its messages are ignored
    LifeToken life_;
};

}  // namespace vexo
