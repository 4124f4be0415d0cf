// Where the tests find the modules under test: the build copies them next
// to the test program.
#pragma once

#include <string>

namespace vexo::test {

// "<folder of this test program>\<fileName>".
std::wstring BesideTestProgram(const wchar_t* fileName);

}  // namespace vexo::test
