// The pop-up list of a combobox: CWinDropList, a top-most pop-up window owned
// by the combobox's window, and CDropList, the owner-drawn list box inside
// it that draws the items itself and reports the item the user picks.
#pragma once

#include "platform/window/window_class.h"
#include "platform/gdi/gdiplus_api.h"
#include "platform/window/window_impl.h"

#include <cstdint>
#include <string>

namespace vexo {

class CSkinCombobox;

constexpr wchar_t kDropListWindowClass[] = L"VEXODROPLIST";
// WM_DRAWITEM as the pop-up passes it on to the list box it came from.
constexpr UINT kReflectedDrawItem = 0x2000 + WM_DRAWITEM;
// Height of one row of the list, in pixels.
constexpr int kDropListItemHeight = 16;
// The list box's styles: WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS.
constexpr DWORD kDropListStyle = WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;  // 0x50000050

struct DropListColours {
    uint32_t background = 0;  // "clrBK"
    uint32_t text = 0;        // "clrText"
    uint32_t hoverText = 0;   // "clrHoverText"
    uint32_t item = 0;        // "clrItemNormal"
    uint32_t itemHover = 0;   // "clrItemHover"
    uint32_t frame = 0;       // the combobox's hover frame colour
};

class CDropList : public WindowImpl {
public:
    explicit CDropList(CSkinCombobox& combobox) : combobox_(combobox) {}

    // Makes the list box inside the pop-up and takes over its messages.
    bool Create(HWND popup);

    void SetColours(const DropListColours& colours) { colours_ = colours; }
    void SetFont(const std::wstring& face, float size, bool bold);
    const DropListColours& Colours() const { return colours_; }

    int ItemHeight() const { return itemHeight_; }
    int HoverIndex() const { return hoverIndex_; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetHoverAndSelected(int index) { hoverIndex_ = selectedIndex_ = index; }
    void ClearIndexes() { hoverIndex_ = selectedIndex_ = -1; }

    int Count() const;
    std::wstring ItemText(int index) const;
    // Redraws the whole list in the window.
    void Draw();
    // The whole list as Draw shows it, into any graphics of that size: the
    // hover row (or, without one, the selected row) in the hover colours.
    void PaintList(Gdiplus::GpGraphics* graphics, int width, int height) const;

protected:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int RowAt(LPARAM lParam) const;

    CSkinCombobox& combobox_;
    // Fields in the order the design lists them (the window is the base).
    int itemHeight_ = kDropListItemHeight;
    int hoverIndex_ = -1;
    int selectedIndex_ = -1;
    DropListColours colours_;
    std::wstring face_;
    float size_ = 0;
    int bold_ = 0;
};

class CWinDropList : public WindowImpl {
public:
    CWinDropList() = default;
    // Destroyed while this object is whole, and before its window class goes.
    ~CWinDropList() override {
        if (hwnd()) DestroyWindow();
    }

    // A pop-up (WS_POPUP; WS_EX_TOPMOST | WS_EX_TOOLWINDOW), owned by owner
    // when there is one.
    bool Create(HWND owner);

protected:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    WindowClassUse windowClass_;
};

}  // namespace vexo
