// CallFunction: the page's XML request channel. A request is an "invoke"
// document with returntype "xml"; the answer is the same document with the
// function's values added, or empty text.
#include "controller/vexo_ctrl_base.h"
#include "controller/process_state.h"
#include "platform/text.h"
#include "services/xml/xml_doc.h"

namespace vexo {

namespace {

// The steps are chained, so the first failure stops the rest, and the child joins the answer only
// through the final AppendChild.
bool AppendValueChild(CXmlDoc& doc, CXmlNode& root, const wchar_t* tag, int value) {
    CXmlNode child;
    return doc.CreateElement(tag, child) && child.SetAttribute(L"value", value) && root.AppendChild(child);
}

}  // namespace

std::wstring CVexoCtrlBase::CallFunction(const std::wstring& request) {
    if (closing_) return std::wstring();
    CXmlDoc doc;
    CXmlNode root;
    // Text that does not parse gets the same empty answer as a refused request.
    if (!doc.Create() || !doc.LoadXml(request) || !doc.GetDocumentElement(root)) return std::wstring();
    if (!EqualNoCase(root.GetTagName(), L"invoke") || !EqualNoCase(root.GetAttribute(L"returntype"), L"xml"))
        return std::wstring();

    // The name is lower-cased once, so the names compared below must be written in lower case:
    // "PauseAd" matches "pausead".
    const std::wstring name = LowerCase(root.GetAttribute(L"name"));
    if (name == L"width_height") {
        int width = 0, height = 0;
        if (!media_ || media_->GetVideoSize(&width, &height) != kEngineOk) return std::wstring();
        if (!AppendValueChild(doc, root, L"Width", width) || !AppendValueChild(doc, root, L"Height", height))
            return std::wstring();
        return doc.GetXml();
    }
    if (name == L"pausead") {
        // A request without UserAd counts as 0 and switches the pause ads off. Any other number
        // switches them on and is echoed unchanged: UserAd 5 gives SetPauseAds(true) and
        // returnvalue 5.
        const int userAd = root.GetAttributeInt(L"UserAd", 0);
        ControllerProcess::Get().SetPauseAds(userAd != 0);
        root.RemoveAttribute(L"UserAd");
        root.SetAttribute(L"returnvalue", userAd);
        return doc.GetXml();
    }
    if (name == L"source") {
        if (root.GetAttributeInt(L"type", 0) == 1) {
            link_.SetExternalSource(root.GetAttribute(L"bdurl"), root.GetAttribute(L"bdref"));
            link_.SetPageUrl(root.GetAttribute(L"vexoref"));
        }
        // This request only stores values, so the page gets empty text whether or not the type was
        // 1.
        return std::wstring();
    }
    if (name == L"vexoversion") {
        root.SetAttribute(L"vn", VersionText());
        return doc.GetXml();
    }
    return std::wstring();
}

}  // namespace vexo
