// DllRegisterServer and DllUnregisterServer of npVexoInsert.dll: the module
// finds itself from the address of its own code, so registration needs
// nothing recorded at load time.
#include "hosts/registration/registration.h"
#include "platform/com.h"

#include <olectl.h>

#include <string>

namespace {

// The module this code is linked into and its full file name (any length:
// registration refuses one that is too long rather than writing it cut).
HRESULT ThisModule(HMODULE* module, std::wstring* path) {
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&ThisModule), module)) {
        return HRESULT_FROM_WIN32(::GetLastError());
    }
    std::wstring buffer(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(*module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    buffer.resize(length);
    *path = std::move(buffer);
    return S_OK;
}

}  // namespace

STDAPI DllRegisterServer() {
    vexo::ComScope com;
    HMODULE module = nullptr;
    std::wstring path;
    const HRESULT hr = ThisModule(&module, &path);
    return FAILED(hr) ? hr : vexo::RegisterVexoCtrl(module, path);
}

STDAPI DllUnregisterServer() {
    vexo::ComScope com;
    HMODULE module = nullptr;
    std::wstring path;
    const HRESULT hr = ThisModule(&module, &path);
    return FAILED(hr) ? hr : vexo::UnregisterVexoCtrl(module, path);
}
