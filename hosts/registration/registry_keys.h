// Deleting one registry key only when nothing lies below it: registration
// never takes away a key that another program put under one of its own.
#pragma once

#include <windows.h>

namespace vexo {

// Deletes parent\path (a path's last element) when it has no subkeys.
// ERROR_SUCCESS when it was deleted or was not there; ERROR_DIR_NOT_EMPTY
// when it stays because of its subkeys; otherwise the failure.
LSTATUS DeleteKeyIfLeaf(HKEY parent, const wchar_t* path);

// Braced upper-case text of a GUID, as the registry names classes.
void BracedGuid(REFGUID id, wchar_t (&text)[39]);

}  // namespace vexo
