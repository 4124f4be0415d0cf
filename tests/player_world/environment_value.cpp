/*
 * Saves an environment variable of this process, replaces it, and puts back what was saved when
 * the scope ends.
 */
#include "tests/player_world/environment_value.h"

#include <windows.h>

#include <vector>

namespace vexo::test {

namespace {
bool Read(const wchar_t* name, std::wstring* value) {
    // With no buffer the call returns the size including the terminating null, and with one the
    // length without it: "abc" gives 4, then 3. A second result of n or more means the value grew
    // in between.
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return false;  // not set (a set, empty variable needs one character)
    std::vector<wchar_t> text(n);
    DWORD got = ::GetEnvironmentVariableW(name, text.data(), n);
    if (got == 0 || got >= n) return false;
    value->assign(text.data(), got);
    return true;
}
}  // namespace

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value)
    : name_(name) {
    // This must come before the set, or the new value would be saved as the old one.
    hadValue_ = Read(name, &old_);
    ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() {
    ::SetEnvironmentVariableW(name_.c_str(), hadValue_ ? old_.c_str() : nullptr);
}

std::wstring EnvironmentValue(const wchar_t* name) {
    std::wstring value;
    return Read(name, &value) ? value : std::wstring();
}

}  // namespace vexo::test
