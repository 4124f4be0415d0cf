// Writing a parsed registry script into the registry and taking it out again.
#pragma once

#include "hosts/registration/registry_script.h"

namespace vexo {

// Creates every key and value of the script; a ForceRemove key is first
// deleted with its whole subtree, so nothing of an earlier registration
// survives below it. Stops at the first failure and returns it.
HRESULT RegisterScript(const RegistryScript& script);

// Deletes what the script names, deepest first: its named values, and each
// key that is not NoRemove once it has no subkeys left. A key the script
// does not name is never deleted, so a key that still holds one stays.
// Missing keys and values count as removed. Goes on past failures and
// returns the first.
HRESULT UnregisterScript(const RegistryScript& script);

}  // namespace vexo
