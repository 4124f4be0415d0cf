/*
 * Draws a clickable text, cut to its box, and hands its URL to the owner after a press and a
 * release. Commands set the text, the URL and the two colours; a new text is measured at once, and
 * the stored width later decides where the mouse hits it. Entering that area sets the hover state,
 * which the next paint turns into another colour and an underline. Painting measures the text
 * again to cut it, so the stored width plays no part in what is drawn.
 */
#include "skin/text/skin_link_text.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_cursor.h"
#include "skin/skin_image.h"
#include "skin/skin_layout.h"
#include "skin/text/skin_font.h"

#include <cwchar>

namespace vexo {

namespace {

// Room a link text keeps free at the end of its box.
constexpr float kLinkMargin = 20.0f;
constexpr wchar_t kEllipsis[] = L"...";

// Colour indexes of "SetColor".
constexpr int kLinkColourNormal = 0;
constexpr int kLinkColourHover = 1;

}  // namespace

// The dots are not measured: the margin of 20 makes room for them. With a width of 100, characters
// go until the rest measures 80 or less, so a text of exactly 80 stays whole. A text of which
// nothing fits becomes "..." alone, while an empty one stays empty.
std::wstring ShortenToFit(const std::wstring& text, int width, const std::function<float(const std::wstring&)>& measure) {
    std::wstring shown = text;
    bool shortened = false;
    while (!shown.empty() && measure(shown) + kLinkMargin > static_cast<float>(width)) {
        shown.pop_back();
        shortened = true;
    }
    return shortened ? shown + kEllipsis : shown;
}

int CSkinLinkText::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinText::Parse(node, owner);
    // Both link colours come from the element itself, even when the base class took the font from
    // a named style.
    normalColour_ = node.GetAttributeHex(L"color", 0);
    hoverColour_ = node.GetAttributeHex(L"overcolor", 0);
    return 1;
}

// Right wins over centre when both are set. In an element 200 wide, a text of 80 starts at 120
// when right-aligned and at 60 when centred. A wider text gives a negative offset there, which is
// why HitTest also checks the element's box.
int CSkinLinkText::TextOffset(int textWidth) const {
    if (alignment_ & kAlignRight) return cx_ - textWidth;
    if (alignment_ & (kAlignHCenter | kAlignHTiled)) return (cx_ - textWidth) / 2;
    return 0;
}

void CSkinLinkText::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    // Drawn on a bitmap of the element's size, which keeps the text inside.
    GdipBitmap canvas = NewArgbBitmap(cx_, cy_);
    // Hovered, the text is underlined (and not bold).
    GdipFont font = MakeSkinFont(face_, size_, hover_ ? Gdiplus::FontStyleRegular : FontStyle());
    if (canvas && font && !text_.empty()) {
        Gdiplus::GpGraphics* raw = nullptr;
        if (gp::GdipGetImageGraphicsContext(canvas.get(), &raw) == Ok) {
            GdipGraphics local(raw);
            // Grey-scale smoothing keeps the text's edges right on a
            // transparent bitmap.
            gp::GdipSetTextRenderingHint(local.get(), Gdiplus::TextRenderingHintAntiAliasGridFit);
            std::wstring shown = ShortenToFit(text_, cx_, [&](const std::wstring& s) {
                return MeasureSkinText(local.get(), s, font.get()).width;
            });
            // The bits are tested in the same order as in TextOffset, so that the drawn text and
            // the area that takes the mouse line up.
            TextLayout layout;
            layout.flags = Gdiplus::StringFormatFlagsNoWrap;
            if (alignment_ & kAlignRight)
                layout.align = Gdiplus::StringAlignmentFar;
            else if (alignment_ & (kAlignHCenter | kAlignHTiled))
                layout.align = Gdiplus::StringAlignmentCenter;
            GdipStringFormat format = MakeStringFormat(layout);
            const Gdiplus::RectF box(0, 0, static_cast<float>(cx_), static_cast<float>(cy_));
            const uint32_t colour = hover_ ? hoverColour_ : normalColour_;
            DrawSkinText(local.get(), shown, font.get(), colour, box, format.get());
            if (hover_) DrawTextUnderline(local.get(), shown, font.get(), colour, box, format.get());
        }
        gp::GdipDrawImageRectI(graphics, canvas.get(), left_, top_, cx_, cy_);
    }
    CSkinCtrl::Paint(graphics);
}

// Null clears the text, whereas CSkinText::SetText keeps the old one.
void CSkinLinkText::SetLinkText(const wchar_t* text) {
    if (!text) {
        text_.clear();
        textWidth_ = 0;
    } else {
        text_ = text;
        // Measured against the desktop: a link text may be set before its
        // window exists.
        TextExtent extent = MeasureSkinText(nullptr, text_, face_, size_, FontStyle());
        textWidth_ = static_cast<int>(extent.width);
        measuredHeight_ = extent.height;
    }
    MarkDirty();
}

int CSkinLinkText::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdText) == 0) {
        SetLinkText(PointerFromArg<const wchar_t>(wParam));
    } else if (std::wcscmp(name, kCmdSetState) == 0) {
        SetState(lParam);
    } else if (std::wcscmp(name, kCmdSetColor) == 0) {
        if (wParam == kLinkColourNormal) normalColour_ = static_cast<uint32_t>(lParam);
        if (wParam == kLinkColourHover) hoverColour_ = static_cast<uint32_t>(lParam);
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetTitleAndURL) == 0) {
        const wchar_t* url = PointerFromArg<const wchar_t>(lParam);
        url_ = url ? url : L"";
        // The title takes the path of the text command, so it is measured and marked for repaint
        // too.
        DoCommand(kCmdText, wParam, 0);
    }
    return 0;
}

bool CSkinLinkText::HitTest(int x, int y) {
    if (!visible_ || text_.empty()) return false;
    // The text itself takes the mouse, never more than the element's box.
    SkinRect text{left_ + TextOffset(textWidth_), top_, textWidth_, cy_};
    if (!text.Contains(x, y) || !Rect().Contains(x, y)) return false;
    SetSkinCursor(cursorIndex_);
    return true;
}

bool CSkinLinkText::OnMouseEnter(int x, int y) {
    if (!HitTest(x, y)) return false;
    hover_ = 1;
    MarkDirty();
    return true;
}

bool CSkinLinkText::OnMouseLeave() {
    hover_ = 0;
    MarkDirty();
    SetSkinCursor(kSkinCursorArrow);
    return true;
}

bool CSkinLinkText::OnLButtonDown(int, int) {
    pressed_ = 1;
    return true;
}

bool CSkinLinkText::OnLButtonUp(int, int) {
    const bool wasPressed = pressed_ != 0;
    // Reset before the owner is called, because no member may be touched after that call.
    pressed_ = 0;
    // The owner opens the URL; it may unload this element while it does.
    if (wasPressed) Notify(ArgFromPointer(url_.c_str()), 0);
    return true;
}

}  // namespace vexo
