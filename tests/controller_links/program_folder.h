// Where the modules a test loads are: the build copies them next to the
// test program.
#pragma once

#include <string>

namespace vexo::test {

// The folder of this test program, without a trailing backslash.
std::wstring ProgramFolder();

}  // namespace vexo::test
