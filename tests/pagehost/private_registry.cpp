#include "tests/pagehost/private_registry.h"

#include "platform/handle.h"

namespace vexo::test {

namespace {

bool SetText(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    return ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool Create(HKEY parent, const std::wstring& path, UniqueRegKey* key) {
    return ::RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             key->put(), nullptr) == ERROR_SUCCESS;
}

}  // namespace

PrivateRegistry::PrivateRegistry() {
    static LONG counter = 0;
    path_ = L"Software\\VexoTests\\pagehost-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(::InterlockedIncrement(&counter));
    // A tree a dead process of the same id left behind is emptied first.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

PrivateRegistry::~PrivateRegistry() {
    redirect_.End();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

bool RegisterPlugin(HKEY root, const std::wstring& id, const std::wstring& path, const std::wstring& mimeType,
                    DWORD pathType) {
    UniqueRegKey plugin, mime;
    const std::wstring key = L"SOFTWARE\\MozillaPlugins\\" + id;
    return Create(root, key, &plugin) && SetText(plugin.get(), L"Description", L"VexoInsert 5.9 Plugin") &&
           SetText(plugin.get(), L"Path", path, pathType) &&
           SetText(plugin.get(), L"ProductName", L"VexoInsert 5.9 Plugin") &&
           SetText(plugin.get(), L"Vendor", L"Vexo, Inc.") && SetText(plugin.get(), L"Version", L"5.9.133") &&
           Create(plugin.get(), L"MimeTypes\\" + mimeType, &mime) &&
           SetText(mime.get(), L"Description", L"VexoInsert");
}

}  // namespace vexo::test
