// A registry script carried by a module as a resource of type "REGISTRY".
#pragma once

#include "hosts/registration/registry_script.h"

namespace vexo {

// Loads script `id` from `module` (UTF-8 text) and parses it with the
// placeholders; a missing resource or a parse error is a failure.
HRESULT LoadRegistryScript(HMODULE module, int id, const std::vector<Placeholder>& placeholders,
                           RegistryScript* script);

}  // namespace vexo
