// machineinfo: prints what the player sees of this machine when it starts:
// the operating-system class, the install, data and language folders, the
// user-interface language and a text of the resource module it selects.
// Reads only; it changes nothing on the machine.
#include "resources/string_ids.h"
#include "services/settings/player_settings.h"
#include "services/settings/reg_path.h"
#include "services/settings/settings_startup.h"
#include "services/util/language.h"
#include "services/util/os_name.h"
#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

using namespace vexo;

namespace {

// Wine hands our bytes to the terminal as they are: write UTF-8.
void Print(const std::wstring& line) {
    std::string bytes = ToBytes(line + L"\n", CP_UTF8);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

WORD ConfiguredLanguage() {
    wchar_t text[32] = L"";
    CRegPath option(HKEY_LOCAL_MACHINE, L"Software\\VexoPlayer\\Option");
    option.ReadString(L"", L"DefaultLan", text, sizeof text);
    long id = std::wcstol(text, nullptr, 10);
    return id > 0 && id <= 0xFFFF ? static_cast<WORD>(id) : 2052;
}

std::wstring LoadText(HMODULE module, UINT id) {
    const wchar_t* text = nullptr;
    int length = ::LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

}  // namespace

int wmain() {
    std::wstring osName, osVersion;
    int osCode = 0, servicePack = 0;
    GetOsName(&osName, &osCode, &osVersion, &servicePack);
    Print(FormatW(L"operating system: %ls (code %d, version %ls, service pack %d)",
                  osName.c_str(), osCode, osVersion.c_str(), servicePack));

    if (!InitProcessSettings(::GetModuleHandleW(nullptr), osCode)) {
        Print(L"install folder: none found");
        return 1;
    }
    PlayerSettings& settings = ProcessSettings();
    std::wstring install = settings.InstallFolder();
    std::wstring language = install + L"\\Language\\";
    Print(L"install folder: " + install);
    Print(L"data folder: " + settings.DataFolder());
    Print(L"language folder: " + language);

    WORD languageId = ConfiguredLanguage();
    UniqueModule resources;
    bool selected = SelectLanguage(languageId, language, resources);
    HMODULE from = resources ? resources.get() : ::GetModuleHandleW(nullptr);
    Print(FormatW(L"language: 0x%04X %ls, resources from %ls", languageId,
                  selected ? L"selected" : L"not available",
                  resources ? L"the language module" : L"the player itself"));
    Print(L"notice caption: " + LoadText(from, IDS_NOTICE_CAPTION));
    Print(L"buffering note: " + FormatW(LoadText(from, IDS_BUFFERING).c_str(), 42));
    Print(FormatW(L"settings: skip credits %d, same for later %d, snapshots %ls",
                  settings.SkipCredits(), settings.SameForLater(),
                  settings.SnapshotExtension().c_str()));
    return 0;
}
