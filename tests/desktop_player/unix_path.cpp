#include "tests/desktop_player/unix_path.h"

#include <windows.h>

namespace vexo::test {

std::wstring WindowsPathOf(const char* unixPath) {
    // Wine's kernel32 maps Unix paths itself; the drive Z: fallback covers
    // prefixes where that export is missing.
    using DosNameFn = wchar_t*(__cdecl*)(const char*);
    auto toDos = reinterpret_cast<DosNameFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"),
                                                 "wine_get_dos_file_name")));
    if (toDos) {
        if (wchar_t* dos = toDos(unixPath)) {
            std::wstring out = dos;
            ::HeapFree(::GetProcessHeap(), 0, dos);
            return out;
        }
    }
    std::wstring out = L"Z:";
    for (const char* p = unixPath; *p; ++p) out += (*p == '/') ? L'\\' : static_cast<wchar_t>(*p);
    return out;
}

}  // namespace vexo::test
