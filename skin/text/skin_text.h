// CSkinText (tag "text"): a line of text in a skin font, such as the time,
// speed and status texts and the caption of a text button. It fits itself
// into its box: aligned when the text fits, cut with an ellipsis or wrapped
// when it does not.
#pragma once

#include "skin/skin_ctrl.h"
#include "skin/text/skin_font.h"

#include <cstdint>
#include <string>

namespace vexo {

// Text alignment bits ("alignment").
constexpr uint32_t kTextAlignRight = 0x1;
constexpr uint32_t kTextAlignHCenter = 0x4;
constexpr uint32_t kTextAlignVCenter = 0x8;

// The bits of an "alignment" word (case does not matter); 0 for anything else.
uint32_t TextAlignmentOf(const std::wstring& word);

// The face a text without one draws in.
constexpr wchar_t kDefaultTextFace[] = L"宋体";
constexpr float kDefaultTextSize = 9.0f;

class CSkinText : public CSkinCtrl {
public:
    static CSkinCtrl* Make() { return new CSkinText(); }
    CSkinText();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    void SetState(int code) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool Tick() override { return TakeDirty(); }

    const std::wstring& Text() const { return text_; }
    const std::wstring& Face() const { return face_; }
    float Size() const { return size_; }          // from the skin
    float CurrentSize() const { return currentSize_; }  // in use ("SetBigFont")
    bool Bold() const { return bold_ != 0; }
    int FontStyle() const;
    uint32_t Colour() const { return colour_; }
    uint32_t OffsetColour() const { return offsetColour_; }
    uint32_t PressedColour() const { return pressedColour_; }
    uint32_t TextAlignment() const { return textAlignment_; }
    int TextWidth() const { return textWidth_; }
    bool EllipsisAllowed() const { return ellipsisAllowed_ != 0; }
    bool HotkeyUnderline() const { return hotkeyUnderline_ != 0; }

    // Set by the button the text belongs to, at each of its paints.
    void SetParentPressed(bool pressed) { parentPressed_ = pressed ? 1 : 0; }
    // For the duration of a paint: a disabled button shows its caption faded.
    void SetColour(uint32_t colour) { colour_ = colour; }
    // The skin size and the size in use (a text-ex button gives its caption
    // its own size).
    void SetFontSize(float points);

protected:
    ~CSkinText() override = default;

    // Reads the font and colour attributes of a text from node (the text's
    // own element or its style).
    void ReadTextAttributes(CXmlNode& node);
    // Stores and measures a text as the "text" command does; the width.
    int SetText(const wchar_t* text, int flags);
    // The text as measured: without the hot-key marks when they are shown.
    std::wstring MeasuredText() const;

    // Fields in the order the design lists them.
    std::wstring text_;
    std::wstring face_;
    float size_ = 0;
    uint32_t colour_ = 0xFF000000;
    uint32_t offsetColour_ = 0;
    uint32_t pressedColour_ = 0;
    int parentPressed_ = 0;
    int bold_ = 0;
    int textWidth_ = 0;
    float currentSize_ = 0;
    uint32_t textAlignment_ = 0;
    int ellipsisAllowed_ = 1;
    int hotkeyUnderline_ = 0;
    float measuredHeight_ = 0;  // of the text as last measured

private:
    // Measures the text as it is now in window; the last answer is reused
    // while nothing it depends on changed (the time text is set every
    // second, mostly unchanged, and each measurement makes a GDI+ font).
    TextExtent Measure(HWND window);
    struct Measurement {
        bool valid = false;
        HWND window = nullptr;
        std::wstring text;
        std::wstring face;
        float points = 0;
        int style = 0;
        TextExtent extent;
    };
    Measurement lastMeasurement_;

    void PaintUnconstrained(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour);
    void PaintCut(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour);
    void PaintFitting(Gdiplus::GpGraphics* graphics, Gdiplus::GpFont* font, uint32_t colour);
};

}  // namespace vexo
