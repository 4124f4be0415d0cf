// One XML node (usually an element) reached late-bound by member name.
// Every failure is a false, empty or default result; nothing throws.
#pragma once

#include "platform/com.h"

#include <cstdint>
#include <string>

namespace vexo {

class CXmlNodeList;

class CXmlNode {
public:
    CXmlNode() = default;
    // Takes a new reference on `object` (may be null).
    explicit CXmlNode(IDispatch* object) : object_(object) {}

    // Out-parameters release what they held and receive the found object,
    // or nothing when the call fails.
    bool SelectSingleNode(const std::wstring& pattern, CXmlNode& out);
    bool SelectNodes(const std::wstring& pattern, CXmlNodeList& out);  // an empty list is true
    bool GetChildNodes(CXmlNodeList& out);

    std::wstring GetTagName();
    std::wstring GetText();  // the node's text and its descendants'

    // Empty when the attribute is missing.
    std::wstring GetAttribute(const std::wstring& name);
    // Read with wcstol base 10; `def` only when missing.
    int32_t GetAttributeInt(const std::wstring& name, int32_t def);
    // Read with wcstoul base 16 ("FF00FF" and "0xFF00FF" alike); `def` when missing.
    uint32_t GetAttributeHex(const std::wstring& name, uint32_t def);
    // Trimmed decimal number above 0 is true; words such as "true" are false.
    bool GetAttributeBool(const std::wstring& name, bool def);
    // Decimal point always "."; whatever the user's or thread's locale says.
    double GetAttributeFloat(const std::wstring& name, double def);

    bool SetAttribute(const std::wstring& name, const std::wstring& value);
    bool SetAttribute(const std::wstring& name, int32_t value);  // stored as decimal text
    bool RemoveAttribute(const std::wstring& name);
    // On success `child` holds the node the parent returned (the appended one).
    bool AppendChild(CXmlNode& child);

    HRESULT GetLastResult() const { return lastResult_; }
    bool IsEmpty() const { return !object_; }
    IDispatch* Object() const { return object_.get(); }
    void Assign(IDispatch* object) { object_ = ComRef<IDispatch>(object); }
    void Reset() { object_.reset(); }

private:
    // Present and read as text; false when missing or the call failed.
    bool ReadAttribute(const std::wstring& name, std::wstring& value);

    HRESULT lastResult_ = S_OK;
    ComRef<IDispatch> object_;
};

}  // namespace vexo
