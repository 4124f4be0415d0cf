/*
 * Loads a file's version resource into a buffer and looks values up in it, either a string by name
 * or the fixed version numbers. The pointers found lead into that buffer, so each public function
 * keeps it alive until its result has been copied out.
 */
#include "services/identity/version_info.h"

#include "platform/text.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace vexo {

namespace {

std::vector<BYTE> ReadVersionResource(const std::wstring& file) {
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return {};
    return block;
}

bool QueryValue(std::vector<BYTE>& block, const std::wstring& subBlock, void** value,
                UINT* length) {
    *value = nullptr;
    *length = 0;
    return ::VerQueryValueW(block.data(), subBlock.c_str(), value, length) && *value;
}

}  // namespace

std::wstring GetVersionString(const std::wstring& file, const std::wstring& name) {
    std::vector<BYTE> block = ReadVersionResource(file);
    if (block.empty()) return {};

    void* value = nullptr;
    UINT length = 0;
    // The length counts bytes here; one pair of language and code page, four bytes, is the least
    // that can be used.
    if (!QueryValue(block, L"\\VarFileInfo\\Translation", &value, &length) ||
        length < 2 * sizeof(WORD))
        return {};
    const WORD* translation = static_cast<const WORD*>(value);  // language, code page

    // The words 0x0409 and 0x04B0 with the name "FileVersion" give
    // "\StringFileInfo\040904b0\FileVersion"; later pairs are not tried.
    std::wstring path = FormatW(L"\\StringFileInfo\\%04x%04x\\%ls", translation[0],
                                translation[1], name.c_str());
    if (!QueryValue(block, path, &value, &length) || length == 0) return {};
    // The length counts characters and may include the terminator.
    const wchar_t* text = static_cast<const wchar_t*>(value);
    // Copying stops at the terminator or at the count, whichever comes first, so a value without a
    // terminator is not overrun.
    return std::wstring(text, ::wcsnlen(text, length));
}

std::wstring GetFileVersionText(const std::wstring& file) {
    std::vector<BYTE> block = ReadVersionResource(file);
    if (block.empty()) return {};

    void* value = nullptr;
    UINT length = 0;
    // Only a fixed-info block of exactly the documented size is trusted.
    if (!QueryValue(block, L"\\", &value, &length) || length != sizeof(VS_FIXEDFILEINFO))
        return {};
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    return FormatW(L"%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS),
                   LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                   LOWORD(fixed->dwFileVersionLS));
}

}  // namespace vexo
