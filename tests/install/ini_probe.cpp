// ini_probe.exe FILE SECTION [KEY]: reads an INI file the way the network
// engine does (GetPrivateProfile*W) and prints, as UTF-8, the key's value or
// every "key=value" line of the section. Exit code 1 when there is nothing.
#include "platform/text.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {
void Print(const std::wstring& text) {
    std::string bytes = vexo::ToBytes(text + L"\n", CP_UTF8);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
                &written, nullptr);
}
}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    std::vector<wchar_t> buffer(32768);
    DWORD size = static_cast<DWORD>(buffer.size());
    int result = 1;
    if (argc >= 4) {
        DWORD n = ::GetPrivateProfileStringW(argv[2], argv[3], L"\x01", buffer.data(), size, argv[1]);
        std::wstring value(buffer.data(), n);
        if (value != L"\x01") {
            Print(value);
            result = 0;
        }
    } else {
        DWORD n = ::GetPrivateProfileSectionW(argv[2], buffer.data(), size, argv[1]);
        for (const wchar_t* p = buffer.data(); p < buffer.data() + n && *p; p += wcslen(p) + 1) {
            Print(p);
            result = 0;
        }
    }
    ::LocalFree(argv);
    return result;
}
