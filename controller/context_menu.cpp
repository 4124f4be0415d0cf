/*
 * Loads the popup menu from a resource module, brings its texts, check marks and radio groups in
 * line with the state handed in, and manages a run of audio-stream items inside it. Load must
 * succeed first: until then popup_ is null and the other operations do nothing. SetAudioStreams
 * hands back the id and stream number of each item it made, and the number of those entries is
 * what MarkAudioStream needs later to know how far the radio group reaches.
 */
#include "controller/context_menu.h"

#include "platform/text.h"
#include "resources/string_ids.h"

namespace vexo {

namespace {

constexpr UINT kAspectItems[3] = {IDM_ASPECT_DEFAULT, IDM_ASPECT_4X3, IDM_ASPECT_16X9};
// Counting by subtraction relies on the channel ids being consecutive, as does the id arithmetic
// in Refresh.
constexpr int kChannelCount = IDM_CHANNEL_SURROUND - IDM_CHANNEL_STEREO + 1;
constexpr int kAudioItemRoom = IDM_AUDIO_STREAM_LAST - IDM_AUDIO_STREAM_FIRST + 1;

std::wstring ModuleString(HMODULE module, UINT id) {
    wchar_t text[128] = {};
    ::LoadStringW(module, id, text, 128);
    return text;
}

}  // namespace

// The old menu is dropped before the new one is tried, so a failed load leaves no menu at all.
bool CContextMenu::Load(HMODULE module) {
    Reset();
    menu_.reset(::LoadMenuW(module, MAKEINTRESOURCEW(IDR_CONTEXT_MENU)));
    // The sub-menu belongs to menu_ and is destroyed with it, so popup_ is a plain handle that
    // must not outlive menu_.
    popup_ = menu_ ? ::GetSubMenu(menu_.get(), 0) : nullptr;
    if (!popup_) {
        menu_.reset();
        return false;
    }
    module_ = module;
    return true;
}

void CContextMenu::Reset() {
    popup_ = nullptr;
    menu_.reset();
    module_ = nullptr;
}

void CContextMenu::Refresh(const MenuMarks& marks) {
    if (!popup_) return;
    const bool running = marks.playState == 3 || marks.playState == 4;  // playing or buffering
    std::wstring text = ModuleString(module_, running ? IDS_PAUSE : IDS_PLAY);
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING;
    // The text is a local copy that has to live until SetMenuItemInfoW returns; the menu keeps its
    // own copy.
    item.dwTypeData = &text[0];
    ::SetMenuItemInfoW(popup_, IDM_PLAY_PAUSE, FALSE, &item);
    ::EnableMenuItem(popup_, IDM_PLAY_PAUSE, MF_BYCOMMAND | (marks.live ? MF_GRAYED : MF_ENABLED));

    ::CheckMenuItem(popup_, IDM_MUTE, MF_BYCOMMAND | (marks.mute ? MF_CHECKED : MF_UNCHECKED));
    // The cinema flag counts only while full is set; otherwise the original-size item gets the
    // mark.
    const UINT size = !marks.full ? IDM_ORIGINAL_SIZE : marks.cinema ? IDM_FULL_CINEMA : IDM_FULL_NORMAL;
    ::CheckMenuRadioItem(popup_, IDM_ORIGINAL_SIZE, IDM_FULL_CINEMA, size, MF_BYCOMMAND);
    // An aspect mode outside 0 to 2 is shown as the default, whereas a sound channel out of range
    // leaves the channel marks as they were.
    const int aspect = marks.aspectMode >= 0 && marks.aspectMode < 3 ? marks.aspectMode : 0;
    ::CheckMenuRadioItem(popup_, IDM_ASPECT_DEFAULT, IDM_ASPECT_16X9, kAspectItems[aspect], MF_BYCOMMAND);

    for (int n = 0; n < kChannelCount; ++n)
        ::EnableMenuItem(popup_, IDM_CHANNEL_STEREO + n,
                         MF_BYCOMMAND | (marks.channelsOffered ? MF_ENABLED : MF_GRAYED));
    if (marks.soundChannel >= 0 && marks.soundChannel < kChannelCount)
        ::CheckMenuRadioItem(popup_, IDM_CHANNEL_STEREO, IDM_CHANNEL_SURROUND,
                             IDM_CHANNEL_STEREO + marks.soundChannel, MF_BYCOMMAND);
}

void CContextMenu::RemoveAudioStreams() {
    if (!popup_) return;
    // The range runs on to the separator's id so that it goes too. Ids not in the menu make
    // DeleteMenu fail without effect.
    for (UINT id = IDM_AUDIO_STREAM_FIRST; id <= IDM_AUDIO_SEPARATOR; ++id)
        ::DeleteMenu(popup_, id, MF_BYCOMMAND);
}

std::vector<AudioMenuEntry> CContextMenu::SetAudioStreams(const AudioStreamRecord* records, int count,
                                                          const std::wstring& dub) {
    std::vector<AudioMenuEntry> entries;
    RemoveAudioStreams();
    if (!popup_ || !records) return entries;
    for (int i = 0; i < count && static_cast<int>(entries.size()) < kAudioItemRoom; ++i) {
        const AudioStreamRecord& record = records[i];
        if (record.kind != kStreamKindAudio) continue;
        // Ids follow the entries made, not the record index, so they have no gaps: for audio,
        // other, audio the items are FIRST and FIRST + 1, titled 1 and 2.
        const UINT id = IDM_AUDIO_STREAM_FIRST + static_cast<UINT>(entries.size());
        // The engine's buffer need not end in a zero.
        const std::wstring name(record.name, wcsnlen(record.name, sizeof record.name / sizeof *record.name));
        const std::wstring text = FormatW(L"%ls%d%ls", dub.c_str(), static_cast<int>(entries.size()) + 1,
                                          name.c_str());
        // Inserting each item before the same fixed item keeps them in record order. A failed
        // insert ends the loop, so the entries match what the menu holds.
        if (!::InsertMenuW(popup_, IDM_REPORT_PAGE, MF_BYCOMMAND | MF_STRING, id, text.c_str())) break;
        entries.push_back({id, record.streamNumber});
    }
    if (!entries.empty())
        ::InsertMenuW(popup_, IDM_REPORT_PAGE, MF_BYCOMMAND | MF_SEPARATOR, IDM_AUDIO_SEPARATOR, nullptr);
    return entries;
}

void CContextMenu::MarkAudioStream(UINT id, size_t count) {
    // With no items the last id would fall below the first; with three the group is FIRST to FIRST
    // + 2.
    if (!popup_ || count == 0) return;
    ::CheckMenuRadioItem(popup_, IDM_AUDIO_STREAM_FIRST, IDM_AUDIO_STREAM_FIRST + static_cast<UINT>(count) - 1,
                         id, MF_BYCOMMAND);
}

}  // namespace vexo
