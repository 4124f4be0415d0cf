// CSkinLinkText (tag "linktext"): a clickable text, such as the text ad of
// the control bar. It is underlined in its hover colour under the mouse and
// reports its URL to the owner when it is clicked.
#pragma once

#include "skin/text/skin_text.h"

#include <functional>
#include <string>

namespace vexo {

// The text a box of `width` pixels shows of `text`: the whole text while its
// width plus a margin of 20 fits, otherwise the text cut one character at a
// time from the end, followed by "...".
std::wstring ShortenToFit(const std::wstring& text, int width, const std::function<float(const std::wstring&)>& measure);

class CSkinLinkText : public CSkinText {
public:
    static CSkinCtrl* Make() { return new CSkinLinkText(); }
    CSkinLinkText() = default;

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    void Paint(Gdiplus::GpGraphics* graphics) override;
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool HitTest(int x, int y) override;
    bool OnMouseEnter(int x, int y) override;
    bool OnMouseLeave() override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;

    const std::wstring& Url() const { return url_; }
    uint32_t NormalColour() const { return normalColour_; }
    uint32_t HoverColour() const { return hoverColour_; }

protected:
    ~CSkinLinkText() override = default;

private:
    void SetLinkText(const wchar_t* text);
    // Where the text starts inside the element's width, by its horizontal
    // layout alignment.
    int TextOffset(int textWidth) const;

    std::wstring url_;
    uint32_t normalColour_ = 0xFF000000;
    uint32_t hoverColour_ = 0xFF000000;
};

}  // namespace vexo
