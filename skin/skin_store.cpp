/*
 * Keeps the skin's location and template in one static object that the functions below share
 * without a lock. LoadSkin sets the location before it reads the file path and stores the template
 * once; FindSkinStyle then searches that template until ReleaseSkinStore empties the store.
 */
#include "skin/skin_store.h"

#include "platform/text.h"
#include "skin/decoded_images.h"

namespace vexo {

namespace {

struct SkinStore {
    bool named = false;
    std::wstring directory;
    std::wstring filePath;
    CXmlNode templateNode;
};

SkinStore& Store() {
    static SkinStore store;
    return store;
}

}  // namespace

void SetSkinLocation(const std::wstring& installDir) {
    SkinStore& s = Store();
    s.named = true;
    // The closing backslash lets SkinPath and the file path simply append: "C:\App" gives
    // "C:\App\Skins\Common\".
    s.directory = FormatW(L"%ls\\Skins\\%ls\\", installDir.c_str(), kSkinName);
    s.filePath = FormatW(L"%ls%ls", s.directory.c_str(), kSkinFileName);
}

bool IsSkinNamed() { return Store().named; }
const std::wstring& SkinDirectory() { return Store().directory; }
const std::wstring& SkinFilePath() { return Store().filePath; }

std::wstring SkinPath(const std::wstring& relative) { return Store().directory + relative; }

bool HasSkinTemplate() { return !Store().templateNode.IsEmpty(); }

void KeepSkinTemplate(const CXmlNode& templateNode) { Store().templateNode = templateNode; }

bool FindSkinStyle(const std::wstring& name, CXmlNode& style) {
    SkinStore& s = Store();
    if (s.templateNode.IsEmpty() || name.empty()) return false;
    return s.templateNode.SelectSingleNode(name, style);
}

void ReleaseSkinStore() {
    SkinStore& s = Store();
    s.named = false;
    s.directory.clear();
    s.filePath.clear();
    // With the template gone, HasSkinTemplate answers false and the next LoadSkin takes it from
    // the file again.
    s.templateNode.Reset();
    ReleaseImageDecoder();
}

}  // namespace vexo
