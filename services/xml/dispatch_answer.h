// Reading the answers of late-bound calls: objects, strings and booleans,
// with a wrong VARIANT type treated like a failure.
#pragma once

#include "platform/com.h"

#include <string>

namespace vexo {

// The object of a successful call; a success without an object counts as
// E_FAIL. Returns the HRESULT to record.
HRESULT AnswerObject(HRESULT hr, const Variant& answer, ComRef<IDispatch>& object);

// The text of a VT_BSTR answer; empty for any other type.
std::wstring AnswerString(const Variant& answer);

// True only for VT_BOOL VARIANT_TRUE.
bool AnswerTrue(const Variant& answer);

}  // namespace vexo
