// An XML document over whichever DOMDocument version is registered, reached
// late-bound by member name. Parsing never fetches external files or URLs.
#pragma once

#include "platform/com.h"
#include "services/xml/xml_node.h"

#include <string>

namespace vexo {

class CXmlDoc {
public:
    CXmlDoc() = default;
    CXmlDoc(const CXmlDoc&) = delete;
    CXmlDoc& operator=(const CXmlDoc&) = delete;
    CXmlDoc(CXmlDoc&&) = default;
    CXmlDoc& operator=(CXmlDoc&&) = default;

    // Creates the DOM object, initialising COM on this thread when needed.
    bool Create();
    // False without asking the parser when the file does not exist.
    bool Load(const std::wstring& path);
    bool LoadXml(const std::wstring& text);
    // Zero-terminated text in the thread's ANSI code page; a UTF-8 mark is
    // skipped only when "<" follows it directly.
    bool LoadXmlBytes(const char* text);
    // Null path: the path of the last successful Load. True only on S_OK.
    bool Save(const wchar_t* path = nullptr);
    bool Save(const std::wstring& path) { return Save(path.c_str()); }

    std::wstring GetXml();
    bool GetDocumentElement(CXmlNode& out);
    // The new element is not attached anywhere.
    bool CreateElement(const std::wstring& tagName, CXmlNode& out);
    bool SelectSingleNode(const std::wstring& pattern, CXmlNode& out);

    // Result of the last Create, GetXml, GetDocumentElement, CreateElement or
    // SelectSingleNode.
    HRESULT GetLastResult() const { return lastResult_; }
    // The DOMDocument class Create made the object from; GUID_NULL before.
    const CLSID& GetClassId() const { return classId_; }
    const std::wstring& GetFilePath() const { return filePath_; }
    IDispatch* Object() const { return object_.get(); }

private:
    std::wstring filePath_;
    ComRef<IDispatch> object_;
    HRESULT lastResult_ = S_OK;
    CLSID classId_ = GUID_NULL;
};

}  // namespace vexo
