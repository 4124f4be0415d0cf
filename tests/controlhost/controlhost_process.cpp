/*
 * Starts the program named by VEXO_CONTROLHOST_PROGRAM through RunProgram, handing on the
 * arguments and output file unchanged.
 */
#include "tests/controlhost/controlhost_process.h"

namespace vexo::test {

ControlHostRun RunControlHost(const std::vector<std::wstring>& arguments, const std::wstring& outputFile) {
    return RunProgram(VEXO_CONTROLHOST_PROGRAM, arguments, outputFile);
}

}  // namespace vexo::test
