/*
 * Helpers for the registration code: a key deletion that refuses to take subkeys along, and the
 * text form of a GUID.
 */
#include "hosts/registration/registry_keys.h"

#include "platform/handle.h"

#include <objbase.h>

namespace vexo {

LSTATUS DeleteKeyIfLeaf(HKEY parent, const wchar_t* path) {
    {
        // The inner block closes this handle before the delete below; a deleted key lingers until
        // its last handle is closed.
        UniqueRegKey key;
        LSTATUS status = ::RegOpenKeyExW(parent, path, 0, KEY_READ, key.put());
        if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return ERROR_SUCCESS;
        if (status != ERROR_SUCCESS) return status;
        DWORD subkeys = 0;
        status = ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) return status;
        if (subkeys != 0) return ERROR_DIR_NOT_EMPTY;
    }
    const LSTATUS status = ::RegDeleteKeyW(parent, path);
    // The key may vanish between the check and this call, which still counts as deleted.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// 39 is 38 characters for braces, digits and hyphens plus the terminating null; an array of
// another size does not compile.
void BracedGuid(REFGUID id, wchar_t (&text)[39]) { ::StringFromGUID2(id, text, 39); }

}  // namespace vexo
