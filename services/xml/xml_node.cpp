/*
 * Drives one XML node through IDispatch, calling its members by name and turning each answer into
 * a C++ value. Every call leaves its HRESULT in lastResult_, so GetLastResult tells only about the
 * latest one. Calls that yield an object go through AnswerObject, and their result is whether an
 * object arrived. The typed attribute getters share ReadAttribute, which tells a present attribute
 * from a missing one, and then convert the text themselves.
 */
#include "services/xml/xml_node.h"

#include "services/xml/dispatch_answer.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/number_text.h"
#include "services/xml/xml_node_list.h"

#include <cwchar>

namespace vexo {

// The result tells whether a node was found, not whether the call succeeded: with no object in the
// answer it is false, whatever lastResult_ says.
bool CXmlNode::SelectSingleNode(const std::wstring& pattern, CXmlNode& out) {
    ComRef<IDispatch> self = object_;  // `out` may be this node
    out.Reset();
    Bstr text(pattern);
    Variant answer;
    ComRef<IDispatch> found;
    lastResult_ = AnswerObject(CallMethod(self.get(), L"selectSingleNode", {BstrArg(text.get())},
                                          answer.get()),
                               answer, found);
    out.Assign(found.get());
    return static_cast<bool>(found);
}

// No second reference to object_ is needed here as in SelectSingleNode: `out` is a list, so
// resetting it cannot release this node's own reference.
bool CXmlNode::SelectNodes(const std::wstring& pattern, CXmlNodeList& out) {
    out.Reset();
    Bstr text(pattern);
    Variant answer;
    ComRef<IDispatch> list;
    lastResult_ = AnswerObject(CallMethod(object_.get(), L"selectNodes", {BstrArg(text.get())},
                                          answer.get()),
                               answer, list);
    out.Assign(list.get());
    return static_cast<bool>(list);
}

bool CXmlNode::GetChildNodes(CXmlNodeList& out) {
    out.Reset();
    Variant answer;
    ComRef<IDispatch> list;
    lastResult_ =
        AnswerObject(GetProperty(object_.get(), L"childNodes", answer.get()), answer, list);
    out.Assign(list.get());
    return static_cast<bool>(list);
}

std::wstring CXmlNode::GetTagName() {
    Variant answer;
    lastResult_ = GetProperty(object_.get(), L"tagName", answer.get());
    return SUCCEEDED(lastResult_) ? AnswerString(answer) : std::wstring();
}

std::wstring CXmlNode::GetText() {
    Variant answer;
    lastResult_ = GetProperty(object_.get(), L"text", answer.get());
    return SUCCEEDED(lastResult_) ? AnswerString(answer) : std::wstring();
}

// `value` is written only on success, so callers keep what they had on false. An attribute that is
// present but empty counts as read and gives true with an empty string. An answer of any type
// other than VT_BSTR counts as missing.
bool CXmlNode::ReadAttribute(const std::wstring& name, std::wstring& value) {
    Bstr text(name);
    Variant answer;
    lastResult_ = CallMethod(object_.get(), L"getAttribute", {BstrArg(text.get())}, answer.get());
    // A missing attribute comes back as VT_NULL.
    if (FAILED(lastResult_) || answer.type() != VT_BSTR) return false;
    value = AnswerString(answer);
    return true;
}

std::wstring CXmlNode::GetAttribute(const std::wstring& name) {
    std::wstring value;
    ReadAttribute(name, value);
    return value;
}

int32_t CXmlNode::GetAttributeInt(const std::wstring& name, int32_t def) {
    std::wstring value;
    if (!ReadAttribute(name, value)) return def;
    // Text that is present but not a number does not bring back `def`: "12px" gives 12, "abc" and
    // "" give 0. Values beyond the 32-bit range are clamped by wcstol, so "99999999999" gives
    // 2147483647.
    return static_cast<int32_t>(std::wcstol(value.c_str(), nullptr, 10));
}

uint32_t CXmlNode::GetAttributeHex(const std::wstring& name, uint32_t def) {
    std::wstring value;
    if (!ReadAttribute(name, value)) return def;
    // The unsigned conversion keeps eight-digit values whole: "80FF0000" is above the int32_t
    // maximum and would be clamped by wcstol. Reading stops at the first character that is no hex
    // digit.
    return static_cast<uint32_t>(std::wcstoul(value.c_str(), nullptr, 16));
}

bool CXmlNode::GetAttributeBool(const std::wstring& name, bool def) {
    std::wstring value;
    if (!ReadAttribute(name, value)) return def;
    // Only the integer part counts: " 1 " is true, while "0", "-1" and "0.5" are false. An empty
    // attribute is false too, even when `def` is true.
    return std::wcstol(TrimSpace(value).c_str(), nullptr, 10) > 0;
}

double CXmlNode::GetAttributeFloat(const std::wstring& name, double def) {
    std::wstring value;
    if (!ReadAttribute(name, value)) return def;
    return ParseDecimal(value);
}

bool CXmlNode::SetAttribute(const std::wstring& name, const std::wstring& value) {
    Bstr key(name);
    Bstr text(value);
    lastResult_ = CallMethod(object_.get(), L"setAttribute",
                             {BstrArg(key.get()), BstrArg(text.get())}, nullptr);
    return SUCCEEDED(lastResult_);
}

bool CXmlNode::SetAttribute(const std::wstring& name, int32_t value) {
    Bstr key(name);
    lastResult_ = CallMethod(object_.get(), L"setAttribute", {BstrArg(key.get()), IntArg(value)},
                             nullptr);
    return SUCCEEDED(lastResult_);
}

bool CXmlNode::RemoveAttribute(const std::wstring& name) {
    Bstr key(name);
    lastResult_ = CallMethod(object_.get(), L"removeAttribute", {BstrArg(key.get())}, nullptr);
    return SUCCEEDED(lastResult_);
}

// Only `child` changes its object, and only after the parent has returned the appended node; on
// failure it still holds the node it came with. The outcome is recorded in the parent's
// lastResult_, not in the child's. An empty `child` is refused before any call is made.
bool CXmlNode::AppendChild(CXmlNode& child) {
    if (!child.object_) {
        lastResult_ = E_INVALIDARG;
        return false;
    }
    Variant answer;
    ComRef<IDispatch> appended;
    lastResult_ = AnswerObject(CallMethod(object_.get(), L"appendChild",
                                          {DispatchArg(child.object_.get())}, answer.get()),
                               answer, appended);
    if (!appended) return false;
    child.object_ = appended;
    return true;
}

}  // namespace vexo
