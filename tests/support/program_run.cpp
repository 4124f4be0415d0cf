/*
 * Runs a program as a child process with its output sent to a file, then offers that output as
 * lines to search. RunProgram builds a quoted command line, RunProcess starts the child and waits
 * for it, and the finished file is split into ProgramRun::lines. The query methods only read those
 * lines, so they find nothing after a run that gave -1.
 */
#include "tests/support/program_run.h"

#include "platform/handle.h"
#include "tests/support/temp_dir.h"

#include <windows.h>

namespace vexo::test {

namespace {

// A program that has not ended by then is stuck; the run counts as failed.
constexpr DWORD kLongestRunMs = 120000;

std::wstring WindowsPath(const char* unix) {
    std::wstring out = L"Z:";
    for (const char* p = unix; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

std::wstring Quoted(const std::wstring& argument) {
    return argument.find_first_of(L" \t") == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

// compare clamps to the line's length, so a line shorter than the prefix simply does not match.
bool StartsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool ProgramRun::Has(const std::string& line) const {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::string ProgramRun::Starting(const std::string& prefix) const {
    for (const std::string& l : lines)
        if (StartsWith(l, prefix)) return l;
    return {};
}

int ProgramRun::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : lines) n += StartsWith(l, prefix) ? 1 : 0;
    return n;
}

// One forward pass: `at` never moves back, and each match uses up its line, so a text expected
// twice must appear twice. With lines a, b, c, expecting c then a fails and sets *missing to a; on
// success *missing is left untouched.
bool ProgramRun::InOrder(const std::vector<std::string>& expected, std::string* missing) const {
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) {
            *missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

std::string ProgramRun::Text() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The command line is taken by value because CreateProcessW may write into the buffer it is given.
int RunProcess(std::wstring commandLine, const std::wstring& outputFile) {
    // The child can use the file only if the handle is inheritable and CreateProcessW is told to
    // inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueFile output(::CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output) return -1;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = output.get();
    // Both streams share one handle and so one file position; errors land among the output instead
    // of overwriting it.
    si.hStdError = output.get();
    si.hStdInput = nullptr;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return -1;
    UniqueHandle process(pi.hProcess), thread(pi.hThread);
    if (::WaitForSingleObject(process.get(), kLongestRunMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 99);
        ::WaitForSingleObject(process.get(), INFINITE);
        // The child has been killed and waited for by now, so it no longer holds the output file.
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

ProgramRun RunProgram(const char* unixPath, const std::vector<std::wstring>& arguments,
                      const std::wstring& outputFile) {
    std::wstring command = Quoted(WindowsPath(unixPath));
    for (const std::wstring& a : arguments) command += L" " + Quoted(a);
    ProgramRun run;
    run.exitCode = RunProcess(command, outputFile);
    if (run.exitCode == -1) return run;
    const std::string text = ReadFileBytes(outputFile);
    size_t pos = 0;
    // A final newline adds no extra line, while blank lines in between are kept: "a\r\n\r\nb\n"
    // gives "a", "" and "b".
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        run.lines.push_back(line);
        pos = end + 1;
    }
    return run;
}

}  // namespace vexo::test
