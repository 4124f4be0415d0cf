// The keyword filter in the controller: its switch and the page check at
// CreatePlayer, the link check before a link is opened or prefetched, and
// the warning shown when something is blocked.
#include "controller/host_messages.h"
#include "controller/machine/stat_records.h"
#include "controller/process_state.h"
#include "controller/vexo_ctrl_base.h"
#include "resources/string_ids.h"
#include "services/keyword/keyword_match.h"
#include "services/keyword/keyword_switch.h"
#include "services/settings/player_settings.h"

namespace vexo {

namespace {

constexpr int kWarningTextSize = 512;

std::wstring PlaylistFile(const wchar_t* name) { return ProcessSettings().DataFolder() + L"Playlist\\" + name; }

std::wstring HostProgram() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::wstring() : HostProgramName(exe);
}

}  // namespace

void CVexoCtrlBase::ReadKeywordFilterSwitch() {
    ControllerProcess::Get().SetKeywordFilter(
        KeywordFilterEnabled(PlaylistFile(L"WP110.xml"), KeywordSwitchElement(HostProgram())));
}

// The warning is posted like every other message of this step, so the box
// runs its modal loop from the host window's own loop, not from inside
// CreatePlayer.
void CVexoCtrlBase::CheckPageAddress() {
    const std::wstring page = link_.PageUrl();
    if (page.empty() || !ControllerProcess::Get().KeywordFilter()) return;
    if (!MatchKeywords(PlaylistFile(L"keywords.xml"), page, kKeywordModeAddress)) return;
    playAllowed_ = 0;
    PostKeywordWarning(IDS_PAGE_BLOCKED);
}

bool CVexoCtrlBase::KeywordBlocked(const std::wstring& link) const {
    if (link.empty() || !ControllerProcess::Get().KeywordFilter()) return false;
    const std::wstring file = PlaylistFile(L"keywords.xml");
    return MatchKeywords(file, link, kKeywordModeLink) || MatchKeywords(file, link, kKeywordModeAddress);
}

// Workers never show the box themselves: the user-interface thread may be
// waiting for them (ClosePlayer cancels the link resolver) while the box
// would be waiting for it.
void CVexoCtrlBase::PostKeywordWarning(int textId) {
    ::PostMessageW(host_, kMsgKeywordWarning, static_cast<WPARAM>(textId), 0);
}

void CVexoCtrlBase::ShowKeywordWarning(int textId) {
    if (closing_) return;
    wchar_t caption[kWarningTextSize] = {};
    wchar_t text[kWarningTextSize] = {};
    LoadString(IDS_NOTICE_CAPTION, caption, kWarningTextSize);
    LoadString(textId, text, kWarningTextSize);
    ::MessageBoxW(host_, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace vexo
