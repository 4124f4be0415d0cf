// A registry key of one test under HKEY_CURRENT_USER\Software\VexoTest,
// unique to the process, removed with everything below it afterwards.
#pragma once

#include <windows.h>

#include <string>

namespace vexo::test {

class TestRegKey {
public:
    TestRegKey() {
        static LONG counter = 0;
        path_ = L"Software\\VexoTest\\settings-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(::InterlockedIncrement(&counter));
    }
    TestRegKey(const TestRegKey&) = delete;
    TestRegKey& operator=(const TestRegKey&) = delete;
    ~TestRegKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

    // Software\VexoTest\settings-<pid>-<n>, no trailing backslash.
    const std::wstring& path() const { return path_; }

    // Stores raw data of any type under path()\sub (created when needed).
    bool SetRaw(const std::wstring& sub, const std::wstring& name, DWORD type, const void* data,
                DWORD bytes) const {
        HKEY key = nullptr;
        std::wstring full = sub.empty() ? path_ : path_ + L"\\" + sub;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr) != ERROR_SUCCESS)
            return false;
        bool ok = ::RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                   bytes) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        return ok;
    }
    // A REG_SZ value with its terminating zero.
    bool SetString(const std::wstring& sub, const std::wstring& name,
                   const std::wstring& text) const {
        return SetRaw(sub, name, REG_SZ, text.c_str(),
                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    bool KeyExists(const std::wstring& sub) const {
        HKEY key = nullptr;
        std::wstring full = sub.empty() ? path_ : path_ + L"\\" + sub;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

private:
    std::wstring path_;
};

}  // namespace vexo::test
