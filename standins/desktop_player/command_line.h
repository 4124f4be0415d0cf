// The desktop player stand-in's command line: the product's own arguments
// (the "-insert" switch, links handed over) and the stand-in's "--" switches
// that tests use to preset it.
#pragma once

#include <string>
#include <vector>

namespace vexo::desktop {

struct Options {
    std::wstring commandLine;             // as the program received it
    std::vector<std::wstring> args;       // every argument after the program name
    bool insert = false;                  // started by the plug-in
    std::vector<std::wstring> links;      // arguments that are no switch
    std::vector<std::wstring> switches;   // product switches other than -insert
    std::wstring logPath;                 // --log PATH
    std::vector<std::string> replies;     // --reply NAME=NUMBER
    bool acceleration = false;            // --acceleration
    std::vector<std::string> privateHashes;  // --private HASH
    bool control = false;                 // --control TEXT: only send TEXT to a running one
    std::string controlText;
    std::wstring controlWindow;           // --window HWND (decimal) for --control
    std::vector<std::wstring> errors;     // switches that could not be used
};

Options ParseCommandLine(const wchar_t* commandLine);

}  // namespace vexo::desktop
