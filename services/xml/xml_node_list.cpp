/*
 * Reads the length and the items of a node list by member name, recording the HRESULT of each call
 * in lastResult_.
 */
#include "services/xml/xml_node_list.h"

#include "services/xml/dispatch_answer.h"
#include "services/xml/dispatch_call.h"
#include "services/xml/xml_node.h"

namespace vexo {

int32_t CXmlNodeList::GetLength() {
    Variant answer;
    lastResult_ = GetProperty(object_.get(), L"length", answer.get());
    // The union member lVal is valid only for VT_I4, so any other type counts as length 0.
    if (FAILED(lastResult_) || answer.type() != VT_I4) return 0;
    return answer.ref().lVal;
}

bool CXmlNodeList::GetItem(int32_t index, CXmlNode& out) {
    // This reference keeps the list object alive while `out` lets go of its old node.
    ComRef<IDispatch> self = object_;
    out.Reset();
    Variant answer;
    ComRef<IDispatch> node;
    // "item" is an indexed property: selection lists refuse it as a method.
    lastResult_ = AnswerObject(
        InvokeByName(self.get(), L"item", DISPATCH_PROPERTYGET, {IntArg(index)}, answer.get()),
        answer, node);
    out.Assign(node.get());
    return static_cast<bool>(node);
}

}  // namespace vexo
