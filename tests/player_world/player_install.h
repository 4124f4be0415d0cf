// A fresh installation folder of one test, laid out as the desktop player's
// installer lays it out: the engines, the terminal and the helper libraries
// (copies of the modules the build put next to the test program), the default
// skin as the build lays it out, the language library and VexoNet.ini.
// Choose what to leave out or change, then LayOut(); the folder and all in it
// go with the object.
#pragma once

#include "tests/support/temp_dir.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vexo::test {

// The component files of a complete installation, in the installer's order.
extern const wchar_t* const kInstallComponents[6];
// The media engine library without its start export, as the build names it
// next to the test program (the target vexo_media_no_init).
extern const wchar_t kMediaWithoutInitModule[];
extern const wchar_t kNetIniName[];       // "VexoNet.ini"
extern const wchar_t kSkinFileRelative[];  // "Skins\Common\skin_insert.xml"
extern const wchar_t kLogoRelative[];      // "Skins\logo.png"
extern const wchar_t kLanguageRelative[];  // "Language\zh_CN.dll"

// Where the build lays out the default skin: the folder holding Common\ and logo.png.
std::wstring BuiltSkinsFolder();

class PlayerInstall {
public:
    using SkinEdit = std::function<std::string(const std::string& builtXml)>;

    PlayerInstall() = default;
    PlayerInstall(const PlayerInstall&) = delete;
    PlayerInstall& operator=(const PlayerInstall&) = delete;

    // Choices, made before LayOut.
    // Leaves out one file of kInstallComponents, or kNetIniName.
    PlayerInstall& Without(const std::wstring& fileName);
    PlayerInstall& WithoutSkin();
    PlayerInstall& WithoutLanguage();
    // VexoPlayMedia.dll is a library that loads but has no _InitVexoMedia.
    PlayerInstall& WithMediaLackingInit();
    // skin_insert.xml becomes edit(the built skin's text); the images stay.
    PlayerInstall& WithSkinVariant(SkinEdit edit);
    // seed1, seed2, ... of VexoNet.ini, in this order.
    PlayerInstall& WithSeeds(std::vector<std::wstring> baseUrls);
    // The engine's download folder; default: "Downloads" in the data folder
    // the process sees at LayOut (%ALLUSERSPROFILE%\VexoPlayer\Downloads).
    PlayerInstall& WithDownloads(std::wstring folder);
    // Further sections of VexoNet.ini (UTF-8 text with CRLF lines), after
    // [seeds] and [downloads], e.g. "[net]\r\nper_seed=1\r\n".
    PlayerInstall& WithIniSections(std::string text);

    // Copies and writes everything chosen; false with the first step that
    // failed in *failed (a module missing next to the test program names the
    // target to add to vexo_test_modules).
    bool LayOut(std::string* failed);

    // The install folder, without a trailing backslash (what the registry's
    // "Install" value holds).
    const std::wstring& folder() const { return dir_.path(); }
    // folder() + "\" + relative path.
    std::wstring File(const std::wstring& relative) const { return dir_.File(relative); }
    const std::wstring& downloads() const { return downloads_; }

    // Rewrites VexoNet.ini from the current choices (after WithSeeds etc.).
    bool WriteNetIni();
    // The text LayOut writes as VexoNet.ini (before the UTF-16 encoding).
    std::string NetIniText() const;

private:
    bool CopyComponents(std::string* failed) const;
    bool CopySkin(std::string* failed) const;
    bool CopyLanguage(std::string* failed) const;

    TempDir dir_;
    std::set<std::wstring> without_;
    bool skin_ = true;
    bool language_ = true;
    bool mediaLacksInit_ = false;
    SkinEdit skinEdit_;
    std::vector<std::wstring> seeds_;
    std::wstring downloads_;
    std::string moreIni_;
};

}  // namespace vexo::test
