// CSkinButton_Text (tag "text_btn"): a button with a caption. The caption is
// its "txt" child or, failing that, a first text child, which a named text
// style of the skin's template can provide.
#pragma once

#include "skin/buttons/skin_button.h"

#include <string>

namespace vexo {

class CSkinButton_Text : public CSkinButton {
public:
    static CSkinCtrl* Make() { return new CSkinButton_Text(); }
    CSkinButton_Text();

    int Parse(CXmlNode& node, IVexoCallBack* owner) override;
    // Only the text commands and "SendMsg".
    int DoCommand(const wchar_t* name, int wParam, int lParam) override;
    bool OnRButtonUp(int, int) override { return true; }

    const std::wstring& StyleName() const { return styleName_; }

protected:
    ~CSkinButton_Text() override = default;

    ISkin* TextChild() const override;

    std::wstring styleName_;
};

}  // namespace vexo
