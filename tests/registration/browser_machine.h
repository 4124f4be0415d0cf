// The registry containers of a machine with both kinds of browser installed
// (the ActiveX browser's Ext\PreApproved and Ext\Stats keys, the plug-in
// browsers' SOFTWARE\MozillaPlugins, the MIME database): registration writes
// below them and leaves them when it unregisters. A fresh prefix lacks them,
// so a test lays out what is missing and takes exactly that away again.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace vexo::test {

inline constexpr wchar_t kExtKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext";

class BrowserMachine {
public:
    BrowserMachine();
    BrowserMachine(const BrowserMachine&) = delete;
    BrowserMachine& operator=(const BrowserMachine&) = delete;
    ~BrowserMachine();

    // False when a container could not be created.
    bool ok() const { return ok_; }

private:
    bool ok_ = true;
    std::vector<std::pair<HKEY, std::wstring>> created_;  // the topmost key each container added
};

}  // namespace vexo::test
