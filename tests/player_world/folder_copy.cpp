/*
 * Creates chains of folders, copies folder trees and writes UTF-16 text, reporting success as a
 * bool.
 */
#include "tests/player_world/folder_copy.h"

#include "platform/handle.h"
#include "platform/text.h"
#include "tests/support/temp_dir.h"

#include <windows.h>

namespace vexo::test {

bool MakeFolders(const std::wstring& folder) {
    DWORD attributes = ::GetFileAttributesW(folder.c_str());
    // A plain file already holding that name counts as a failure.
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t cut = folder.find_last_of(L'\\');
    // The parents are made first, and a backslash at index 2 or lower ends the recursion: in
    // C:\a\b it is at 4, so C:\a is made; in C:\a it is at 2, so C: is not tried.
    if (cut != std::wstring::npos && cut > 2 && !MakeFolders(folder.substr(0, cut))) return false;
    return ::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool CopyFolder(const std::wstring& from, const std::wstring& to) {
    if (!MakeFolders(to)) return false;
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((from + L"\\*").c_str(), &found));
    if (!find) return false;
    bool ok = true;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring source = from + L"\\" + name, target = to + L"\\" + name;
        // The copy stands before "&& ok" so that it still runs after an earlier failure; one
        // failure makes the final result false.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyFolder(source, target) && ok;
        else
            ok = ::CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
    } while (::FindNextFileW(find.get(), &found));
    return ok;
}

bool WriteUtf16File(const std::wstring& path, const std::string& utf8) {
    std::wstring wide = L"\xFEFF" + ToWide(utf8, CP_UTF8);
    // On Windows wchar_t is two bytes, low byte first, so the mark FEFF lands in the file as FF
    // FE.
    std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    return WriteFileBytes(path, bytes);
}

}  // namespace vexo::test
