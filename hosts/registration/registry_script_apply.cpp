/*
 * Walks a parsed script and makes the registry match it, or takes the script's entries out again.
 * WriteKey goes from parent to child, because a child is created through its parent's open handle,
 * and gives up at the first failure. RemoveKey goes the other way, children first, because a key
 * is deleted only when it is a leaf; it carries on after failures and reports the first.
 */
#include "hosts/registration/registry_script_apply.h"

#include "hosts/registration/registry_keys.h"
#include "platform/handle.h"

namespace vexo {
namespace {

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

bool Missing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

HRESULT SetString(HKEY key, const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and includes the terminating null: Apartment has 9 characters, so (9 +
    // 1) * 2 = 20.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return FromStatus(::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes));
}

HRESULT WriteKey(HKEY parent, const ScriptKey& k) {
    if (k.flag == KeyFlag::ForceRemove) {
        const LSTATUS status = ::RegDeleteTreeW(parent, k.name.c_str());
        // On a first registration there is nothing to delete, so a missing key is no failure.
        if (status != ERROR_SUCCESS && !Missing(status)) return FromStatus(status);
    }
    UniqueRegKey key;
    // Opens the key if it exists already. Without ForceRemove, values and subkeys that the script
    // does not name are therefore left in place.
    HRESULT hr = FromStatus(::RegCreateKeyExW(parent, k.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                              key.put(), nullptr));
    if (FAILED(hr)) return hr;
    if (k.defaultValue) {
        hr = SetString(key.get(), nullptr, *k.defaultValue);
        if (FAILED(hr)) return hr;
    }
    for (const ScriptValue& v : k.values) {
        hr = SetString(key.get(), v.name.c_str(), v.text);
        if (FAILED(hr)) return hr;
    }
    for (const ScriptKey& child : k.keys) {
        hr = WriteKey(key.get(), child);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

void KeepFirstFailure(HRESULT* first, HRESULT hr) {
    if (SUCCEEDED(*first) && FAILED(hr)) *first = hr;
}

HRESULT RemoveKey(HKEY parent, const ScriptKey& k) {
    UniqueRegKey key;
    LSTATUS status = ::RegOpenKeyExW(parent, k.name.c_str(), 0, KEY_READ | KEY_WRITE, key.put());
    // With the key gone, nothing the script names below it can exist either.
    if (Missing(status)) return S_OK;
    if (status != ERROR_SUCCESS) return FromStatus(status);
    HRESULT first = S_OK;
    for (const ScriptKey& child : k.keys) KeepFirstFailure(&first, RemoveKey(key.get(), child));
    // Named values are removed one by one because the key itself may stay, through NoRemove or
    // through foreign subkeys. The default value goes only with the key.
    for (const ScriptValue& v : k.values) {
        status = ::RegDeleteValueW(key.get(), v.name.c_str());
        if (!Missing(status)) KeepFirstFailure(&first, FromStatus(status));
    }
    if (k.flag == KeyFlag::NoRemove) return first;
    // Closes the handle before the key is deleted by name from its parent.
    key.reset();
    status = DeleteKeyIfLeaf(parent, k.name.c_str());
    // Subkeys that remain keep the key in place, which is an accepted outcome and not a failure.
    if (status != ERROR_DIR_NOT_EMPTY) KeepFirstFailure(&first, FromStatus(status));
    return first;
}

}  // namespace

HRESULT RegisterScript(const RegistryScript& script) {
    for (const ScriptRoot& root : script.roots) {
        for (const ScriptKey& k : root.keys) {
            const HRESULT hr = WriteKey(root.root, k);
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

HRESULT UnregisterScript(const RegistryScript& script) {
    HRESULT first = S_OK;
    for (const ScriptRoot& root : script.roots) {
        for (const ScriptKey& k : root.keys) KeepFirstFailure(&first, RemoveKey(root.root, k));
    }
    return first;
}

}  // namespace vexo
