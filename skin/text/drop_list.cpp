/*
 * Runs the two windows behind a combobox's list: a pop-up shell and the list box inside it. The
 * list box sends its WM_DRAWITEM to the pop-up, its parent, which sends it back as
 * kReflectedDrawItem, and the list then repaints as a whole rather than row by row. Mouse moves
 * shift the hover row, while a press goes to the combobox's SelectItem, which sets both indexes
 * here in turn. The item strings live in the list box itself; colours, font and row height live in
 * the object. The pop-up must be made first, since it answers the WM_MEASUREITEM sent while the
 * list box is created.
 */
#include "skin/text/drop_list.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "skin/skin_image.h"
#include "skin/text/skin_combobox.h"
#include "skin/text/skin_font.h"

#include <windowsx.h>

#include <vector>

namespace vexo {

namespace {

// The frame is painted over the outer pixels of the rows, not beside them, so row 0 still begins
// at y = 0.
constexpr int kFrameWidth = 2;
// The items' texts start this far inside the frame.
constexpr int kTextIndent = 2;

const WindowClassSpec& DropListClassSpec() {
    static const WindowClassSpec classInfo = {
        kDropListWindowClass, 0, nullptr, ::LoadCursorW(nullptr, IDC_ARROW), &WindowImpl::StaticProcedure,
    };
    return classInfo;
}

void FillRect(Gdiplus::GpGraphics* graphics, uint32_t colour, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    GdipBrush brush = MakeSolidBrush(colour);
    gp::GdipFillRectangleI(graphics, brush.get(), x, y, width, height);
}

}  // namespace

// ---------------------------------------------------------------------------
// CDropList

bool CDropList::Create(HWND popup) {
    // Made with no size: the combobox sizes it each time the list opens.
    HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", kDropListStyle, 0, 0, 0, 0, popup, nullptr, ThisModule(), nullptr);
    if (!list) return false;
    // Without the subclassing the reflected draw message would never reach ProcessWindowMessage,
    // so a list box that cannot be taken over is not kept.
    if (!Subclass(list)) {
        ::DestroyWindow(list);
        return false;
    }
    ::SendMessageW(list, LB_SETITEMHEIGHT, 0, itemHeight_);
    return true;
}

void CDropList::SetFont(const std::wstring& face, float size, bool bold) {
    face_ = face;
    size_ = size;
    bold_ = bold ? 1 : 0;
}

int CDropList::Count() const {
    if (!hwnd()) return 0;
    LRESULT count = ::SendMessageW(hwnd(), LB_GETCOUNT, 0, 0);
    // LB_ERR is -1; callers use the count as a loop limit and a range check, so a failure reads as
    // an empty list.
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::wstring CDropList::ItemText(int index) const {
    if (!hwnd() || index < 0 || index >= Count()) return std::wstring();
    LRESULT length = ::SendMessageW(hwnd(), LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR || length < 0) return std::wstring();
    // LB_GETTEXTLEN leaves out the terminating null, for which LB_GETTEXT needs room.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // The string ends at the first null, because the reported length may be larger than the text
    // really is.
    return std::wstring(text.data());
}

int CDropList::RowAt(LPARAM lParam) const {
    // Read as a signed value, so that a point above the list comes out negative and is rejected
    // below.
    const int y = GET_Y_LPARAM(lParam);
    if (y < 0 || itemHeight_ <= 0) return -1;
    // Rows lie as PaintList draws them, from y = 0 down. With 16-pixel rows, y = 35 is row 2; in a
    // list of two items that is past the end and gives -1.
    const int row = y / itemHeight_;
    return row < Count() ? row : -1;
}

void CDropList::PaintList(Gdiplus::GpGraphics* graphics, int width, int height) const {
    if (!graphics || width <= 0 || height <= 0) return;
    gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    FillRect(graphics, colours_.item, 0, 0, width, height);

    GdipFont font = MakeSkinFont(face_, size_, bold_ ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
    TextLayout layout;
    layout.flags = Gdiplus::StringFormatFlagsNoWrap;
    layout.lineAlign = Gdiplus::StringAlignmentCenter;
    GdipStringFormat format = MakeStringFormat(layout);
    const int highlighted = hoverIndex_ >= 0 ? hoverIndex_ : selectedIndex_;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const int top = i * itemHeight_;
        const bool hot = i == highlighted;
        if (hot) FillRect(graphics, colours_.itemHover, 0, top, width, itemHeight_);
        // The text keeps clear of the frame on both sides: in a list 121 pixels wide it starts at
        // x = 4 and may take 113 pixels.
        Gdiplus::RectF row(static_cast<float>(kFrameWidth + kTextIndent), static_cast<float>(top),
                           static_cast<float>(width - 2 * (kFrameWidth + kTextIndent)), static_cast<float>(itemHeight_));
        DrawSkinText(graphics, ItemText(i), font.get(), hot ? colours_.hoverText : colours_.text, row, format.get());
    }
    // The frame, drawn last so that no row covers it.
    FillRect(graphics, colours_.frame, 0, 0, width, kFrameWidth);
    FillRect(graphics, colours_.frame, 0, height - kFrameWidth, width, kFrameWidth);
    FillRect(graphics, colours_.frame, 0, 0, kFrameWidth, height);
    FillRect(graphics, colours_.frame, width - kFrameWidth, 0, kFrameWidth, height);
}

// Composes the list in an off-screen bitmap and copies it over in one step, so that no half-drawn
// state is seen. Any failure on the way leaves the window's old content.
void CDropList::Draw() {
    RECT client;
    if (!hwnd() || !::GetClientRect(hwnd(), &client)) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    GdipBitmap buffer = NewArgbBitmap(width, height);
    if (!buffer) return;
    {
        // This scope ends the graphics object before the bitmap's pixels are converted below.
        Gdiplus::GpGraphics* raw = nullptr;
        if (gp::GdipGetImageGraphicsContext(buffer.get(), &raw) != Ok) return;
        GdipGraphics graphics(raw);
        PaintList(graphics.get(), width, height);
    }
    HBITMAP raw = nullptr;
    // The last argument is the opaque black that shows through wherever the list's colours are not
    // fully opaque.
    if (gp::GdipCreateHBITMAPFromBitmap(buffer.get(), &raw, 0xFF000000) != Ok) return;
    UniqueBitmap bitmap(raw);
    WindowDC screen(hwnd());
    if (!screen) return;
    MemoryDC memory(screen.get());
    if (!memory) return;
    // Declared last so that it is undone first: GDI does not delete a bitmap that is still
    // selected into a device context.
    SelectedObject selected(memory.get(), bitmap.get());
    ::BitBlt(screen.get(), 0, 0, width, height, memory.get(), 0, 0, SRCCOPY);
}

bool CDropList::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case kReflectedDrawItem:
        Draw();
        result = TRUE;
        return true;
    case WM_MOUSEMOVE: {
        const int row = RowAt(lParam);
        // Moves within one row cost no redraw, and a point outside the rows leaves the last
        // highlight in place.
        if (row >= 0 && row != hoverIndex_) {
            hoverIndex_ = row;
            Draw();
        }
        result = 0;
        return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int row = RowAt(lParam);
        result = 0;
        // The owner hears of the choice and may unload the combobox, and this
        // list with it: nothing of this object is touched afterwards.
        if (row >= 0) combobox_.SelectItem(row);
        return true;
    }
    case WM_KILLFOCUS:
        // The highlight falls back to the chosen item, which is then what the next opening shows.
        hoverIndex_ = selectedIndex_;
        combobox_.OnListKillFocus(reinterpret_cast<HWND>(wParam));
        return false;  // the list box's own focus handling too
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// CWinDropList

bool CWinDropList::Create(HWND owner) {
    // The class is acquired once and stays held, so Create can be called again after the window
    // has gone.
    if (!windowClass_.held() && !windowClass_.Acquire(DropListClassSpec())) return false;
    RECT none = {0, 0, 0, 0};
    return WindowImpl::Create(kDropListWindowClass, owner, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, &none);
}

bool CWinDropList::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!item || item->CtlType != ODT_LISTBOX || !item->hwndItem) return false;
        // SendMessage returns only once the list has drawn, so the structure behind lParam stays
        // valid throughout.
        result = ::SendMessageW(item->hwndItem, kReflectedDrawItem, wParam, lParam);
        return true;
    }
    case WM_MEASUREITEM: {
        // Asked while the list box is being made, before the list takes it over.
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!item || item->CtlType != ODT_LISTBOX) return false;
        // The same constant that itemHeight_ starts from; hit testing and painting rely on the two
        // agreeing.
        item->itemHeight = kDropListItemHeight;
        result = TRUE;
        return true;
    }
    default: return false;
    }
}

}  // namespace vexo
