/*
 * Picks the element name for the host program and reads whether that entry of the scrambled switch
 * file turns the filter on.
 */
#include "services/keyword/keyword_switch.h"

#include "platform/text.h"
#include "services/scrambled/scrambled_xml.h"

namespace vexo {

std::wstring KeywordSwitchElement(const std::wstring& hostProgram) {
    return EqualNoCase(hostProgram, L"VantrelWeb") ? L"vtkeyword" : L"keyword";
}

bool KeywordFilterEnabled(const std::wstring& switchFile, const std::wstring& element) {
    CXmlDoc doc;
    CXmlNode root, entry;
    // Failing to load the file or find the entry leaves the filter on; only a value read as 0
    // turns it off.
    if (!doc.Create() || !LoadScrambledXml(switchFile, doc) || !doc.GetDocumentElement(root)) return true;
    if (!root.SelectSingleNode(element, entry)) return true;
    return entry.GetAttributeInt(L"enable", 1) != 0;
}

}  // namespace vexo
