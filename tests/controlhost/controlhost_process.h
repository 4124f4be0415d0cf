// controlhost.exe run as a child process, as a person runs it from a shell
// (RunProcess of tests/support runs regsvr32 for the control's registration).
#pragma once

#include "tests/support/program_run.h"

#include <string>
#include <vector>

namespace vexo::test {

using ControlHostRun = ProgramRun;

// Runs controlhost with the arguments; `outputFile` receives its standard output.
ControlHostRun RunControlHost(const std::vector<std::wstring>& arguments, const std::wstring& outputFile);

}  // namespace vexo::test
