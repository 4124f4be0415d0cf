// A registry of one test's own: a tree under HKCU\Software\VexoTests that
// stands for HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER, for this process
// while Redirect() lasts and for a page host started with
// --registry-root path(). Parallel tests never see each other's trees.
#pragma once

#include "tools/pagehost/registry_redirect.h"

#include <windows.h>

#include <string>

namespace vexo::test {

class PrivateRegistry {
public:
    PrivateRegistry();
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;
    ~PrivateRegistry();

    // The tree, relative to the real HKEY_CURRENT_USER.
    const std::wstring& path() const { return path_; }

    // HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process are the tree's until EndRedirect.
    bool Redirect() { return redirect_.Begin(path_); }
    void EndRedirect() { redirect_.End(); }

    // The machine tree names the player's installation as a desktop player
    // setup does ("Install" and the language "DefaultLan" 2052), and carries
    // a copy of the system's cryptographic providers, which are looked up
    // in HKLM. False with the failed step in *failed.
    bool NameInstallation(const std::wstring& installFolder, std::string* failed);

private:
    std::wstring path_;
    pagehost::RegistryRedirect redirect_;
};

// The plug-in keys the player's registration writes, below `root` as this
// process sees it: SOFTWARE\MozillaPlugins\<id> with "Path" (of `pathType`)
// and the other values, and its MimeTypes\<mimeType> key.
bool RegisterPlugin(HKEY root, const std::wstring& id, const std::wstring& path,
                    const std::wstring& mimeType = L"application/vexo-plugin", DWORD pathType = REG_SZ);

}  // namespace vexo::test
