/*
 * Builds a player installation in a temporary folder from modules found beside the test program,
 * the built skin and a generated VexoNet.ini. The chained setters only record choices; nothing
 * reaches the disk until LayOut, which settles the downloads folder, then copies components, skin
 * and language, and writes the ini last. The first step that fails puts its reason in the optional
 * string and stops the rest, leaving what was already copied in the folder. WriteNetIni builds its
 * text from the current choices, so it can be called again after a setter.
 */
#include "tests/player_world/player_install.h"

#include "controller/engine_interfaces.h"
#include "platform/text.h"
#include "services/settings/install_folders.h"
#include "tests/desktop_player/unix_path.h"
#include "tests/net/module_paths.h"
#include "tests/player_world/folder_copy.h"

#include <windows.h>

namespace vexo::test {

const wchar_t* const kInstallComponents[6] = {
    kMediaEngineModule, kNetEngineModule, kTerminalExecutable,
    kStatisticsModule,  kNetUtilModule,   kImageInfoModule,
};
const wchar_t kMediaWithoutInitModule[] = L"media_no_init.dll";
const wchar_t kNetIniName[] = L"VexoNet.ini";
const wchar_t kSkinFileRelative[] = L"Skins\\Common\\skin_insert.xml";
const wchar_t kLogoRelative[] = L"Skins\\logo.png";
const wchar_t kLanguageRelative[] = L"Language\\zh_CN.dll";

namespace {

// The build target that makes each file the tests copy, for failure messages.
const char* TargetOf(const std::wstring& fileName) {
    struct Row {
        const wchar_t* file;
        const char* target;
    };
    static const Row rows[] = {
        {kMediaEngineModule, "vexo_play_media"}, {kNetEngineModule, "vexo_net"},
        {kTerminalExecutable, "vexo_terminal"},  {kStatisticsModule, "vexo_statistic"},
        {kNetUtilModule, "vexo_netutil"},        {kImageInfoModule, "vexo_imageinfo"},
        {L"zh_CN.dll", "vexo_lang_zh_CN"},       {kMediaWithoutInitModule, "vexo_media_no_init"},
    };
    for (const Row& row : rows)
        if (fileName == row.file) return row.target;
    // A name missing from the table only makes the failure message vaguer; the copy itself does
    // not depend on it.
    return "?";
}

// Always returns false, so a caller can record the reason and leave in one statement; a null
// `failed` drops the text.
bool Fail(std::string* failed, const std::string& why) {
    if (failed) *failed = why;
    return false;
}

// A module of the build, copied from beside the test program to `target`.
bool CopyBuilt(const std::wstring& builtName, const std::wstring& target, std::string* failed) {
    std::wstring source = BesideTestProgram(builtName.c_str());
    // Checked apart from the copy, so that a module that was not built is reported with its target
    // and not as a failed copy.
    if (!FileExists(source))
        return Fail(failed, ToBytes(builtName, CP_UTF8) + " is not next to the test program (add " +
                                TargetOf(builtName) + " to its vexo_test_modules)");
    if (!::CopyFileW(source.c_str(), target.c_str(), FALSE))
        return Fail(failed, "cannot copy " + ToBytes(source, CP_UTF8));
    return true;
}

}  // namespace

std::wstring BuiltSkinsFolder() { return WindowsPathOf(VEXO_BUILD_DIR "/Skins"); }

// Names are compared exactly, including case, and one that matches nothing is ignored without an
// error. The skin and the language library do not consult this set; they have switches of their
// own.
PlayerInstall& PlayerInstall::Without(const std::wstring& fileName) {
    without_.insert(fileName);
    return *this;
}

PlayerInstall& PlayerInstall::WithoutSkin() {
    skin_ = false;
    return *this;
}

PlayerInstall& PlayerInstall::WithoutLanguage() {
    language_ = false;
    return *this;
}

PlayerInstall& PlayerInstall::WithMediaLackingInit() {
    mediaLacksInit_ = true;
    return *this;
}

PlayerInstall& PlayerInstall::WithSkinVariant(SkinEdit edit) {
    skinEdit_ = std::move(edit);
    return *this;
}

PlayerInstall& PlayerInstall::WithSeeds(std::vector<std::wstring> baseUrls) {
    seeds_ = std::move(baseUrls);
    return *this;
}

PlayerInstall& PlayerInstall::WithDownloads(std::wstring folder) {
    downloads_ = std::move(folder);
    return *this;
}

PlayerInstall& PlayerInstall::WithIniSections(std::string text) {
    moreIni_ = std::move(text);
    return *this;
}

bool PlayerInstall::LayOut(std::string* failed) {
    if (dir_.path().empty()) return Fail(failed, "no temporary folder");
    // The default is worked out here and not in the constructor, so a data folder redirected
    // before LayOut counts. Once filled it stays, also for a second LayOut.
    if (downloads_.empty()) downloads_ = DataFolderFor(folder(), kOsCodeVista) + L"Downloads";
    if (!CopyComponents(failed) || !CopySkin(failed) || !CopyLanguage(failed)) return false;
    // Without the ini the downloads folder is not created either, though downloads() still names
    // it.
    if (without_.count(kNetIniName)) return true;
    if (!MakeFolders(downloads_))
        return Fail(failed, "cannot create the downloads folder " + ToBytes(downloads_, CP_UTF8));
    return WriteNetIni() || Fail(failed, "cannot write VexoNet.ini");
}

bool PlayerInstall::CopyComponents(std::string* failed) const {
    for (const wchar_t* name : kInstallComponents) {
        if (without_.count(name)) continue;
        // The std::wstring makes this a comparison of text; two plain pointers would be compared
        // by address.
        bool lacking = mediaLacksInit_ && std::wstring(name) == kMediaEngineModule;
        // The substitute takes the real engine's file name: media_no_init.dll arrives as
        // VexoPlayMedia.dll. Without() on the engine wins, because the loop has already moved on.
        if (!CopyBuilt(lacking ? kMediaWithoutInitModule : name, File(name), failed)) return false;
    }
    return true;
}

bool PlayerInstall::CopySkin(std::string* failed) const {
    if (!skin_) return true;
    std::wstring built = BuiltSkinsFolder();
    if (!FileExists(built + L"\\Common\\skin_insert.xml"))
        return Fail(failed, "the build has not laid out the skin (target vexo_default_skin) in " +
                                ToBytes(built, CP_UTF8));
    // CopyFileW makes no folders, so the logo has to come after Common, whose copy brings Skins
    // into being.
    if (!CopyFolder(built + L"\\Common", File(L"Skins\\Common")) ||
        !::CopyFileW((built + L"\\logo.png").c_str(), File(kLogoRelative).c_str(), FALSE))
        return Fail(failed, "cannot copy the skin");
    // The edit reads and rewrites the installed copy, so the build's skin stays as it is for other
    // tests.
    if (skinEdit_ &&
        !WriteFileBytes(File(kSkinFileRelative), skinEdit_(ReadFileBytes(File(kSkinFileRelative)))))
        return Fail(failed, "cannot write the skin variant");
    return true;
}

bool PlayerInstall::CopyLanguage(std::string* failed) const {
    if (!language_) return true;
    if (!MakeFolders(File(L"Language"))) return Fail(failed, "cannot create Language");
    return CopyBuilt(L"zh_CN.dll", File(kLanguageRelative), failed);
}

// Seeds a and b with downloads D give the lines [seeds], seed1=a, seed2=b, [downloads], path=D,
// then the extra sections unchanged. With no seeds the [seeds] heading still stands.
std::string PlayerInstall::NetIniText() const {
    std::string text = "[seeds]\r\n";
    for (size_t i = 0; i < seeds_.size(); ++i)
        text += FormatA("seed%u=", static_cast<unsigned>(i + 1)) + ToBytes(seeds_[i], CP_UTF8) +
                "\r\n";
    text += "[downloads]\r\npath=" + ToBytes(downloads_, CP_UTF8) + "\r\n";
    return text + moreIni_;
}

// Called before LayOut without WithDownloads, this would write an empty path, since LayOut fills
// in the default.
bool PlayerInstall::WriteNetIni() { return WriteUtf16File(File(kNetIniName), NetIniText()); }

}  // namespace vexo::test
