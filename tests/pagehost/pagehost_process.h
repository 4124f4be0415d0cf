// pagehost.exe run as a child process, as a person runs it from a shell.
#pragma once

#include "tests/support/program_run.h"

#include <string>
#include <vector>

namespace vexo::test {

using PageHostRun = ProgramRun;

// Runs pagehost with the arguments; `outputFile` receives its standard output.
PageHostRun RunPageHost(const std::vector<std::wstring>& arguments, const std::wstring& outputFile);

// The probe plug-in copied next to the test program.
std::wstring ProbePluginPath();

}  // namespace vexo::test
