// A list of XML nodes (a selection or the children of a node), reached
// late-bound by member name.
#pragma once

#include "platform/com.h"

#include <cstdint>

namespace vexo {

class CXmlNode;

class CXmlNodeList {
public:
    CXmlNodeList() = default;
    explicit CXmlNodeList(IDispatch* object) : object_(object) {}

    int32_t GetLength();  // 0 on any failure
    bool GetItem(int32_t index, CXmlNode& out);

    HRESULT GetLastResult() const { return lastResult_; }
    bool IsEmpty() const { return !object_; }
    IDispatch* Object() const { return object_.get(); }
    void Assign(IDispatch* object) { object_ = ComRef<IDispatch>(object); }
    void Reset() { object_.reset(); }

private:
    HRESULT lastResult_ = S_OK;
    ComRef<IDispatch> object_;
};

}  // namespace vexo
