#include "tools/skingen/skingen_args.h"

#include <cstdio>

namespace vexo::skingen {

namespace {

// Both slash kinds name folders here; a trailing one is dropped so that
// "dir" + "\\file" never doubles it.
std::wstring Folder(const wchar_t* text) {
    std::wstring folder = text;
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return folder;
}

}  // namespace

bool ParseSkingenArgs(int argc, wchar_t** argv, SkingenArgs* out) {
    if (argc < 2 || argc > 3 || argv[1][0] == L'-') {
        std::fwprintf(stderr, L"usage: skingen SKIN_DIR [PREVIEW_DIR]\n");
        return false;
    }
    out->skinDir = Folder(argv[1]);
    out->previewDir = argc == 3 ? Folder(argv[2]) : std::wstring();
    return true;
}

}  // namespace vexo::skingen
