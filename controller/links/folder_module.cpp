/*
 * Joins folder and file names and loads a library by the resulting path.
 */
#include "controller/links/folder_module.h"

namespace vexo {

std::wstring PathInFolder(const std::wstring& folder, const std::wstring& fileName) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + fileName;
    return folder + L"\\" + fileName;
}

UniqueModule LoadModuleFrom(const std::wstring& folder, const wchar_t* fileName) {
    // With an empty folder the path would be "\" and the name, which Windows looks up in the
    // current drive's root.
    if (folder.empty()) return UniqueModule();
    return UniqueModule(::LoadLibraryExW(PathInFolder(folder, fileName).c_str(), nullptr,
                                         LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace vexo
