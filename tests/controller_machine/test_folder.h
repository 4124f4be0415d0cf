// Where the build put the test program, the statistics library and the host
// programs (vexo_test_modules copies them next to each other).
#pragma once

#include <string>

namespace vexo::test {

// The folder of the running test program, without a final backslash.
std::wstring TestProgramFolder();

}  // namespace vexo::test
