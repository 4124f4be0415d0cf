// The page host's command line:
//   pagehost <page.html> [--script <file>] [--plugin <dll>] [--page-url <url>]
//            [--frames <n>] [--registry-root <key>] [--expect-no-leaks] [--timestamps]
//            [--stall-probe]
#pragma once

#include <string>
#include <vector>

namespace vexo::pagehost {

// What the program's exit code says.
enum HostExit {
    kExitOk = 0,
    kExitScriptFailed = 1,  // an expectation failed, a wait timed out, a picture was not saved
    kExitUsage = 2,         // the command line or the script is not understood
    kExitPageFailed = 3,    // no page, no element, no plug-in, or the plug-in would not start
    kExitLeaks = 4,         // --expect-no-leaks and objects outlived the page (or ownership rules broke)
};

// Frames a page may be nested in.
constexpr int kMostFrames = 16;

struct HostOptions {
    std::wstring page;          // the HTML file
    std::wstring script;        // commands from this file instead of the page's script blocks
    std::wstring plugin;        // this library instead of the registered one
    std::string pageUrl;        // the top window's address; empty: the page file's file:/// address
    int frames = 0;             // frames between the top window and the page
    std::wstring registryRoot;  // for tests: HKLM and HKCU read from HKCU\<root>\HKLM and \HKCU
    bool expectNoLeaks = false;
    bool timestamps = false;    // each output line starts with the milliseconds since the program started
    bool stallProbe = false;    // a thread measures how long the page's thread takes to answer (`stalls`)
};

// False with the reason in `error` for an unknown option, a missing value
// or a second page.
bool ParseHostOptions(const std::vector<std::wstring>& args, HostOptions* options, std::string* error);

// How to call the program.
const char* HostUsage();

// The file:/// address of a Windows path (made absolute), with the
// characters an address cannot hold percent-escaped.
std::string FileUrl(const std::wstring& path);

}  // namespace vexo::pagehost
