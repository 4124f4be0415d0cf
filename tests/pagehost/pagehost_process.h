// pagehost.exe run as a child process, as a person runs it from a shell:
// its standard output goes to a file, read back as lines once it ended.
#pragma once

#include <string>
#include <vector>

namespace vexo::test {

struct PageHostRun {
    int exitCode = -1;  // -1: it did not start or did not end
    std::vector<std::string> lines;

    bool Has(const std::string& line) const;
    // The first line that starts with `prefix`; empty when none does.
    std::string Starting(const std::string& prefix) const;
    // Every line of `expected` appears, in this order (other lines between them).
    bool InOrder(const std::vector<std::string>& expected, std::string* missing) const;
    // The whole output, for failure messages.
    std::string Text() const;
};

// Runs pagehost with the arguments (each quoted when it holds a space);
// `outputFile` receives its standard output.
PageHostRun RunPageHost(const std::vector<std::wstring>& arguments, const std::wstring& outputFile);

// The probe plug-in copied next to the test program.
std::wstring ProbePluginPath();

}  // namespace vexo::test
