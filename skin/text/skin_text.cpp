/*
 * Keeps a text with its font, colours and measured size, and paints it to suit its box. Parsing
 * loads the font and colours from the element or from a named style; setting a text measures it in
 * the owner's window and stores the width and height. Painting relies on those stored sizes to
 * choose between drawing without a limit, cutting or wrapping, and aligning, so a text has to be
 * set through SetText before its box can be judged. Changes only mark the element dirty, and Tick
 * passes that on.
 */
#include "skin/text/skin_text.h"

#include "skin/owner_window_lock.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_kind.h"
#include "skin/skin_layout.h"
#include "skin/skin_message.h"
#include "skin/skin_store.h"
#include "skin/text/skin_font.h"

#include <algorithm>
#include <cwchar>

namespace vexo {

namespace {

struct AlignmentWord {
    const wchar_t* word;
    uint32_t bits;
};
constexpr AlignmentWord kAlignmentWords[] = {
    {L"hcenter", kTextAlignHCenter},
    {L"right", kTextAlignRight},
    {L"vcenter", kTextAlignVCenter},
    {L"center", kTextAlignHCenter | kTextAlignVCenter},
};

// A text set with this flag does not ask to be repainted.
constexpr int kTextFlagNoRepaint = 1;
// A vertically centred text in a box without height sits this far down.
constexpr float kNoHeightCentreOffset = 3.0f;
// A box this much higher than one line wraps a text that does not fit.
constexpr float kWrapExtraHeight = 10.0f;
// Boxes this narrow or narrower show no cut text at all.
constexpr int kNarrowestCutBox = 3;

}  // namespace

// The whole word has to match, so two words in one attribute give 0.
uint32_t TextAlignmentOf(const std::wstring& word) {
    for (const AlignmentWord& a : kAlignmentWords)
        if (_wcsicmp(word.c_str(), a.word) == 0) return a.bits;
    return 0;
}

CSkinText::CSkinText() { kind_ = kSkinKindText; }

int CSkinText::FontStyle() const { return bold_ ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular; }

// Both sizes change, so that a later "big font" command counts from the new one. The stored width
// and height stay as they are until the next SetText.
void CSkinText::SetFontSize(float points) {
    size_ = points;
    currentSize_ = points;
    MarkDirty();
}

int CSkinText::Parse(CXmlNode& node, IVexoCallBack* owner) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::Parse(node, owner);
    const std::wstring style = node.GetAttribute(L"style");
    if (style.empty()) {
        ReadTextAttributes(node);
    } else {
        // A style the template lacks leaves the text without face and size,
        // so the skin error shows.
        CXmlNode styleNode;
        // A named style replaces the element's own font and colour attributes; the two are not
        // merged.
        if (FindSkinStyle(style, styleNode)) ReadTextAttributes(styleNode);
    }
    return 1;
}

void CSkinText::ReadTextAttributes(CXmlNode& node) {
    face_ = node.GetAttribute(L"face");
    if (face_.empty()) face_ = kDefaultTextFace;
    size_ = static_cast<float>(node.GetAttributeFloat(L"size", kDefaultTextSize));
    currentSize_ = size_;
    colour_ = node.GetAttributeHex(L"color", 0xFF000000);
    bold_ = node.GetAttributeInt(L"bold", 0) != 0 ? 1 : 0;
    // Adds to the bits already set rather than replacing them.
    textAlignment_ |= TextAlignmentOf(node.GetAttribute(L"alignment"));
    offsetColour_ = node.GetAttributeHex(L"offcolor", 0);
    pressedColour_ = node.GetAttributeHex(L"colorDN", 0);
}

void CSkinText::SetState(int code) {
    OwnerWindowLock lock(owner_);
    CSkinCtrl::SetState(code);
}

int CSkinText::DoCommand(const wchar_t* name, int wParam, int lParam) {
    if (!name) return 0;
    OwnerWindowLock lock(owner_);
    if (std::wcscmp(name, kCmdText) == 0) return SetText(PointerFromArg<const wchar_t>(wParam), lParam);
    if (std::wcscmp(name, kCmdSetState) == 0) {
        SetState(lParam);
    } else if (std::wcscmp(name, kCmdSetBigFont) == 0) {
        // Counted from the skin's size, not from the one in use, so repeating the command does not
        // make the text grow: 9 becomes 10 and stays 10 until a wParam of 0 brings back 9.
        currentSize_ = wParam ? size_ + 1 : size_;
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetFontColor) == 0) {
        colour_ = static_cast<uint32_t>(lParam);
        MarkDirty();
    } else if (std::wcscmp(name, kCmdSetLocalUnderLine) == 0) {
        hotkeyUnderline_ = lParam;
        MarkDirty();
    }
    return 0;
}

// The marks take no room once they are shown as underlines, so "&Play" is measured as "Play".
// Without hot-key underlining "&" is an ordinary character and counts.
std::wstring CSkinText::MeasuredText() const {
    if (!hotkeyUnderline_ || text_.find(L'&') == std::wstring::npos) return text_;
    std::wstring plain;
    for (wchar_t c : text_)
        if (c != L'&') plain += c;
    return plain;
}

// Null keeps the stored text but still measures it and applies the flags. Flags of 0 allow a
// repaint and an ellipsis, 1 allows neither, and other values allow the repaint only. An unchanged
// text asks for no repaint.
int CSkinText::SetText(const wchar_t* text, int flags) {
    if (text && text_ != text) {
        text_ = text;
        if (flags != kTextFlagNoRepaint) MarkDirty();
    }
    HWND window = PointerFromArg<HWND__>(SendToOwner(kSkinMsgGetWindow, 0, 0));
    TextExtent extent = Measure(window);
    textWidth_ = static_cast<int>(extent.width);
    measuredHeight_ = extent.height;
    ellipsisAllowed_ = flags == 0 ? 1 : 0;
    return textWidth_;
}

// The key holds everything passed to MeasureSkinText; an input added there must be added here as
// well, or an outdated extent would be returned. The valid flag keeps the empty initial record
// from passing for a real answer.
TextExtent CSkinText::Measure(HWND window) {
    std::wstring text = MeasuredText();
    Measurement& last = lastMeasurement_;
    if (last.valid && last.window == window && last.text == text && last.face == face_ && last.points == size_ &&
        last.style == FontStyle())
        return last.extent;
    last.extent = MeasureSkinText(window, text, face_, size_, FontStyle());
    last.valid = true;
    last.window = window;
    // Moved only now, as the measurement above still needs the text.
    last.text = std::move(text);
    last.face = face_;
    last.points = size_;
    last.style = FontStyle();
    return last.extent;
}

void CSkinText::Paint(Gdiplus::GpGraphics* graphics) {
    if (!visible_ || !graphics) return;
    // A pressed colour of 0 means there is none, and the normal colour stays.
    const uint32_t colour = parentPressed_ && pressedColour_ ? pressedColour_ : colour_;
    GdipFont font = MakeSkinFont(face_, currentSize_, FontStyle());
    if (font && !text_.empty()) {
        if (cx_ == 0) {
            // A stretched text without width has no room at all.
            if (!(alignment_ & (kAlignHStretch | kAlignHTiled))) PaintUnconstrained(graphics, font.get(), colour);
        } else if (cx_ > 0) {
            // A text exactly as wide as the box counts as fitting. A negative width reaches
            // neither branch and draws no text.
            if (cx_ < textWidth_)
                PaintCut(graphics, font.get(), colour);
            else
                PaintFitting(graphics, font.get(), colour);
        }
    }
    CSkinCtrl::Paint(graphics);
}

// The offset colour is a shadow: drawn first, so the text stays on top.
void CSkinText::PaintUnconstrained(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour) {
    TextLayout layout;
    layout.showHotkeyPrefix = hotkeyUnderline_ != 0;
    GdipStringFormat format = MakeStringFormat(layout);
    const float x = static_cast<float>(left_), y = static_cast<float>(top_);
    if (offsetColour_)
        DrawSkinText(graphics, text_, font, offsetColour_, Gdiplus::RectF(x + 1, y + 1, 0, 0), format.get());
    DrawSkinText(graphics, text_, font, colour, Gdiplus::RectF(x, y, 0, 0), format.get());
}

// With a measured height of 12, a box 23 high wraps the text and one 22 high keeps it on one line.
// Wrapping needs no leave for an ellipsis and draws no shadow.
void CSkinText::PaintCut(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour) {
    if (cx_ <= kNarrowestCutBox) return;
    const Gdiplus::RectF box(static_cast<float>(left_), static_cast<float>(top_), static_cast<float>(cx_),
                             static_cast<float>(cy_));
    TextLayout layout;
    layout.showHotkeyPrefix = hotkeyUnderline_ != 0;
    if (cy_ > measuredHeight_ + kWrapExtraHeight) {
        layout.flags = Gdiplus::StringFormatFlagsNoFitBlackBox;
        GdipStringFormat format = MakeStringFormat(layout);
        DrawSkinText(graphics, text_, font, colour, box, format.get());
        return;
    }
    // One line, cut with an ellipsis; a text set without that leave shows nothing.
    if (!ellipsisAllowed_) return;
    layout.flags = Gdiplus::StringFormatFlagsNoWrap;
    layout.trimming = Gdiplus::StringTrimmingEllipsisCharacter;
    GdipStringFormat format = MakeStringFormat(layout);
    const std::wstring shown = FitWithEllipsis(graphics, text_, font, box.Width);
    // The shadow lies straight below here, not to the right as well as in PaintUnconstrained.
    if (offsetColour_) {
        Gdiplus::RectF lower = box;
        lower.Y += 1;
        DrawSkinText(graphics, shown, font, offsetColour_, lower, format.get());
    }
    DrawSkinText(graphics, shown, font, colour, box, format.get());
}

// The position is worked out from the stored sizes and the text is then drawn without a limit, so
// GDI+ neither wraps nor cuts it. With left 10, width 100 and a text of 61, centring gives 10 + 39
// / 2 = 29. Right wins over centre.
void CSkinText::PaintFitting(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour) {
    int x = left_;
    if (textAlignment_ & kTextAlignRight)
        x = left_ + cx_ - textWidth_;
    else if (textAlignment_ & kTextAlignHCenter)
        x = left_ + (cx_ - textWidth_) / 2;
    float y = static_cast<float>(top_);
    // A text of height 14 in a box of 20 moves down by 3. The lower bound of 0 keeps a text taller
    // than its box from starting above it.
    if (textAlignment_ & kTextAlignVCenter)
        y += cy_ == 0 ? kNoHeightCentreOffset : std::max(0.0f, (static_cast<float>(cy_) - measuredHeight_) / 2);

    TextLayout layout;
    layout.showHotkeyPrefix = hotkeyUnderline_ != 0;
    GdipStringFormat format = MakeStringFormat(layout);
    const float fx = static_cast<float>(x);
    if (offsetColour_) DrawSkinText(graphics, text_, font, offsetColour_, Gdiplus::RectF(fx, y + 1, 0, 0), format.get());
    DrawSkinText(graphics, text_, font, colour, Gdiplus::RectF(fx, y, 0, 0), format.get());
}

}  // namespace vexo
