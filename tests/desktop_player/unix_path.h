// The Windows path under Wine of a file the build put on the Unix side (the
// stand-ins' paths reach the tests as CMake target files).
#pragma once

#include <string>

namespace vexo::test {

std::wstring WindowsPathOf(const char* unixPath);

}  // namespace vexo::test
