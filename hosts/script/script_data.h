// The value a script operation takes or gives, independent of the binding:
// an integer or a text, whichever the member's kind says.
#pragma once

#include <string>

namespace vexo::script {

enum class Kind { None, Integer, String };

struct ScriptData {
    int number = 0;
    std::wstring text;
};

// HRESULT-style results of the operations: negative is a failure.
constexpr int kOk = 0;
constexpr int kNotConnected = static_cast<int>(0x80004001);  // E_NOTIMPL

}  // namespace vexo::script
