// For tests: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER of this process
// redirected to HKEY_CURRENT_USER\<root>\HKLM and ...\<root>\HKCU, so a
// test can register a plug-in in a private tree that parallel tests never
// see, and the page host finds it there as it would find it on a machine.
#pragma once

#include "platform/handle.h"

#include <string>

namespace vexo::pagehost {

class RegistryRedirect {
public:
    RegistryRedirect() = default;
    RegistryRedirect(const RegistryRedirect&) = delete;
    RegistryRedirect& operator=(const RegistryRedirect&) = delete;
    ~RegistryRedirect() { End(); }

    // Makes the two keys when missing; false when either redirection failed
    // (nothing stays redirected then).
    bool Begin(const std::wstring& root);
    void End();

private:
    UniqueRegKey machine_;
    UniqueRegKey user_;
    bool machineRedirected_ = false;
    bool userRedirected_ = false;
};

}  // namespace vexo::pagehost
