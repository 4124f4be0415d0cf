// A tool run as a child process, as a person runs it from a shell: its
// standard output and error go to a file, read back as lines once it ended.
#pragma once

#include <string>
#include <vector>

namespace vexo::test {

struct ProgramRun {
    int exitCode = -1;  // -1: it did not start or did not end
    std::vector<std::string> lines;

    bool Has(const std::string& line) const;
    // The first line that starts with `prefix`; empty when none does.
    std::string Starting(const std::string& prefix) const;
    // How many lines start with `prefix`.
    int Count(const std::string& prefix) const;
    // Every line of `expected` appears, in this order (other lines between them).
    bool InOrder(const std::vector<std::string>& expected, std::string* missing) const;
    // The whole output, for failure messages.
    std::string Text() const;
};

// Runs `commandLine` with standard output and error into `outputFile`;
// the exit code, or -1 when it did not start or did not end in time.
int RunProcess(std::wstring commandLine, const std::wstring& outputFile);

// Runs the program at `unixPath` (a path of the build machine, reached
// through drive Z:) with the arguments, each quoted when it holds a space.
ProgramRun RunProgram(const char* unixPath, const std::vector<std::wstring>& arguments,
                      const std::wstring& outputFile);

}  // namespace vexo::test
