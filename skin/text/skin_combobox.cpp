/*
 * Paints a drop-down selector and drives its pop-up list. A press opens or closes the pop-up; a
 * click in the list comes back through SelectItem, which stores the text, redraws, notifies the
 * owner and then closes the list unless the mouse is over the combobox. Losing the focus closes it
 * as well, under the same test. itemCount_ shadows the number of strings in the list box and gives
 * the pop-up its height, so whatever adds or clears items must keep it in step. The owner may
 * delete the combobox while being notified, so members are touched after that call only once the
 * life token has been asked.
 */
#include "skin/text/skin_combobox.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_image.h"
#include "skin/skin_kind.h"
#include "skin/skin_message.h"
#include "skin/skin_state.h"
#include "skin/skin_store.h"
#include "skin/text/skin_font.h"

#include <cwchar>

namespace vexo {

namespace {

// The drop button image is a strip of this many frames.
constexpr int kButtonFrames = 5;
constexpr int kButtonFrameNormal = 0;
constexpr int kButtonFrameHover = 1;
constexpr int kButtonFrameOpen = 2;

}  // namespace

// The list only stores the reference at this point, so it may be given a combobox that is still
// being built.
CSkinCombobox::CSkinCombobox() : list_(*this) { kind_ = kSkinKindCombobox; }

CSkinCombobox::~CSkinCombobox() {
    // The pop-up goes while the whole combobox still exists: the list's last
    // messages (losing the focus) reach it.
    destroying_ = true;
    popup_.DestroyWindow();
}

// The handle is asked for on every use and never stored; callers have to cope with null.
HWND CSkinCombobox::OwnerWindow() { return PointerFromArg<HWND__>(SendToOwner(kSkinMsgGetWindow, 0, 0)); }

int CSkinCombobox::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::Parse(node, owner);
    listBackground_ = node.GetAttributeHex(L"clrBK", 0);
    textColour_ = node.GetAttributeHex(L"clrText", 0);
    normalFrameColour_ = node.GetAttributeHex(L"clrNormalFrame", 0);
    hoverFrameColour_ = node.GetAttributeHex(L"clrHoverFrame", 0);
    const std::wstring buttonImage = node.GetAttribute(L"btImg");
    // A node without this attribute leaves an image loaded earlier in place.
    if (!buttonImage.empty()) LoadSkinImage(SkinPath(buttonImage), buttonImage_);

    // A second Parse keeps the existing windows and their items, and only refreshes colours and
    // font.
    if (!popup_.hwnd()) CreatePopup();
    DropListColours colours;
    colours.background = listBackground_;
    colours.text = textColour_;
    colours.hoverText = node.GetAttributeHex(L"clrHoverText", 0);
    colours.item = node.GetAttributeHex(L"clrItemNormal", 0);
    colours.itemHover = node.GetAttributeHex(L"clrItemHover", 0);
    colours.frame = hoverFrameColour_;
    list_.SetColours(colours);
    list_.SetFont(face_, size_, bold_ != 0);
    return 1;
}

void CSkinCombobox::CreatePopup() {
    // Without a window of the owner's the pop-up has no owner; it is made
    // anyway so that the list can be filled, but it never opens.
    if (!popup_.Create(OwnerWindow())) return;
    // A pop-up without its list is of no use: OnLButtonDown needs both windows.
    if (!list_.Create(popup_.hwnd())) popup_.DestroyWindow();
    itemCount_ = 0;
}

void CSkinCombobox::Unload() {
    // Unload may come from a window that is being destroyed: the list's last
    // messages must not reach back to the owner.
    destroying_ = true;
    popup_.DestroyWindow();
    // The object may be parsed again and get a new pop-up, whose loss of focus must count once
    // more.
    destroying_ = false;
    open_ = 0;
    itemCount_ = 0;
    CSkinCtrl::Unload();
}

void CSkinCombobox::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
}

int CSkinCombobox::DoCommand(const wchar_t* name, int wParam, int) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    // A non-zero wParam disables and zero enables. Other commands are ignored, and the result is 0
    // in every case.
    if (std::wcscmp(name, kCmdDisable) == 0) {
        disabled_ = wParam ? 1 : 0;
        MarkDirty();
    }
    return 0;
}

void CSkinCombobox::Paint(Gdiplus::GpGraphics* graphics) {
    // Leaves before dirty_ is cleared, so an invisible control does not lose a pending repaint.
    if (!visible_ || !graphics) return;
    dirty_ = 0;
    if (cx_ <= 1 || cy_ <= 1) return;  // no room for anything
    const bool hot = open_ || hover_;
    Gdiplus::GpPen* pen = nullptr;
    if (gp::GdipCreatePen1(hot ? hoverFrameColour_ : normalFrameColour_, 1.0f, Gdiplus::UnitPixel,
                                                &pen) == Ok) {
        GdipPen owned(pen);
        // GDI+ also draws the line at x + width, hence the -1: a control 100 pixels wide covers
        // left_ to left_ + 99.
        gp::GdipDrawRectangleI(graphics, pen, left_, top_, cx_ - 1, cy_ - 1);
    }

    if (buttonImage_) {
        ImageSize size = GetImageSize(buttonImage_.get());
        const int frameWidth = static_cast<int>(size.width) / kButtonFrames, h = static_cast<int>(size.height);
        // Open wins over hover. In a strip 90 pixels wide each frame takes 18, so an open combobox
        // draws from x = 36.
        const int frame = open_ ? kButtonFrameOpen : hover_ ? kButtonFrameHover : kButtonFrameNormal;
        // A strip narrower than five pixels would give frames of no width. The frame sits one
        // pixel inside the right edge and is centred vertically.
        if (frameWidth > 0)
            gp::GdipDrawImageRectRectI(graphics, buttonImage_.get(), left_ + cx_ - frameWidth - 1, top_ + (cy_ - h) / 2,
                                       frameWidth, h, frame * frameWidth, 0, frameWidth, h, Gdiplus::UnitPixel,
                                       nullptr, nullptr, nullptr);
    }

    // A square as wide as the control is high is left for the button: at 120 by 20 the text gets
    // 100 pixels.
    if (!currentText_.empty() && cx_ - cy_ > 0) {
        GdipFont font = MakeSkinFont(face_, size_, bold_ ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
        TextLayout layout;
        layout.flags = Gdiplus::StringFormatFlagsNoWrap;
        GdipStringFormat format = MakeStringFormat(layout);
        DrawSkinText(graphics, currentText_, font.get(), textColour_,
                     Gdiplus::RectF(static_cast<float>(left_ + 2), static_cast<float>(top_ + 2),
                                    static_cast<float>(cx_ - cy_), static_cast<float>(cy_ - 2)),
                     format.get());
    }
}

bool CSkinCombobox::OnMouseEnter(int x, int y) {
    CSkinCtrl::OnMouseEnter(x, y);
    hover_ = 1;
    MarkDirty();
    return true;
}

bool CSkinCombobox::OnMouseLeave() {
    CSkinCtrl::OnMouseLeave();
    hover_ = 0;
    MarkDirty();
    return true;
}

bool CSkinCombobox::OnLButtonDown(int, int) {
    // A disabled selector does not open.
    if (disabled_) return false;
    HWND popup = popup_.hwnd();
    if (!popup || !list_.hwnd()) return false;
    // The window itself decides between opening and closing, not open_.
    if (!::IsWindowVisible(popup)) {
        HWND owner = OwnerWindow();
        if (!owner) return false;
        POINT below = {left_, top_ + cy_};
        if (!::ClientToScreen(owner, &below)) return false;
        // The pop-up and the list box get the same size; five items of 16 pixels make it 80 high.
        const int width = cx_ + 1, height = itemHeight_ * itemCount_;
        ::SetWindowPos(list_.hwnd(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(popup, HWND_TOPMOST, below.x, below.y, width, height, SWP_SHOWWINDOW);
        ::SetFocus(list_.hwnd());
        // Taken after the window calls: SetFocus sends WM_KILLFOCUS to the window that had the
        // focus, and that runs before this lock.
        OwnerWindowLock lock(owner_);
        open_ = 1;
        pressed_ = 1;
    } else {
        HidePopup();
    }
    MarkDirty();
    return true;
}

bool CSkinCombobox::OnLButtonUp(int x, int y) {
    CSkinCtrl::OnLButtonUp(x, y);
    OwnerWindowLock lock(owner_);
    pressed_ = 0;
    hover_ = 1;
    return true;
}

void CSkinCombobox::HidePopup() {
    // Hiding can take the focus from the list and so lead back here through OnListKillFocus; the
    // second pass just sets the same values.
    if (popup_.hwnd()) ::ShowWindow(popup_.hwnd(), SW_HIDE);
    OwnerWindowLock lock(owner_);
    open_ = 0;
    MarkDirty();
}

// Also false when the owner has no window or the position cannot be had; both callers then close
// the list.
bool CSkinCombobox::CursorOverCombobox() {
    HWND owner = OwnerWindow();
    POINT pt;
    if (!owner || !::GetCursorPos(&pt) || !::ScreenToClient(owner, &pt)) return false;
    return Rect().Contains(pt.x, pt.y);
}

void CSkinCombobox::OnListKillFocus(HWND newFocus) {
    if (destroying_) return;
    // With the mouse over the combobox the list stays open, because the press that took the focus
    // goes on to OnLButtonDown. Were it hidden here, that press would find it closed and open it
    // again.
    if (!newFocus || !CursorOverCombobox()) HidePopup();
}

void CSkinCombobox::ClearList() {
    if (list_.hwnd()) ::SendMessageW(list_.hwnd(), LB_RESETCONTENT, 0, 0);
    // The indexes would point at items that are gone. currentText_ stays, so the combobox goes on
    // showing the last choice.
    list_.ClearIndexes();
    itemCount_ = 0;
}

bool CSkinCombobox::AddString(const std::wstring& text) {
    if (!list_.hwnd()) return false;
    LRESULT index = ::SendMessageW(list_.hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // LB_ERR and LB_ERRSPACE are both negative. The list box has no LBS_SORT style, so items keep
    // the order in which they were added.
    if (index < 0) return false;
    ++itemCount_;
    return true;
}

// Compares exactly, case included, and returns the first of several equal items.
int CSkinCombobox::FindString(const std::wstring& text) const {
    for (int i = 0; i < itemCount_; ++i)
        if (list_.ItemText(i) == text) return i;
    return -1;
}

std::wstring CSkinCombobox::GetItemText(int index) const { return list_.ItemText(index); }

void CSkinCombobox::ShowItem(int index) {
    // In an empty list item 0 does not exist either; ItemText then returns an empty string and the
    // shown text is cleared.
    if (index < 0 || index >= itemCount_) index = 0;
    std::wstring text = list_.ItemText(index);
    OwnerWindowLock lock(owner_);
    currentText_ = text;
    MarkDirty();
}

void CSkinCombobox::SelectItem(int index) {
    // Picking nothing is no choice.
    if (index < 0 || index >= itemCount_) return;
    {
        // The inner block releases the lock before the owner is notified.
        OwnerWindowLock lock(owner_);
        list_.SetHoverAndSelected(index);
        // Shown before the owner hears of it: the owner reads the choice
        // back from the current text.
        currentText_ = list_.ItemText(index);
        MarkDirty();
    }
    if (::IsWindowVisible(popup_.hwnd())) list_.Draw();
    LifeToken::Watch watch = life_.Observe();
    // The owner receives a pointer into currentText_, which holds only until that text changes or
    // the combobox is deleted.
    Notify(index, ArgFromPointer(currentText_.c_str()));
    if (!watch.Alive()) return;
    if (!CursorOverCombobox()) HidePopup();
}

}  // namespace vexo
