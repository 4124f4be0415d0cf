// One environment variable of this process set for a while: the value it
// had (or its absence) comes back when the object goes.
#pragma once

#include <string>

namespace vexo::test {

class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::wstring name_;
    std::wstring old_;
    bool hadValue_ = false;
};

// The variable's value; empty when it is not set.
std::wstring EnvironmentValue(const wchar_t* name);

}  // namespace vexo::test
