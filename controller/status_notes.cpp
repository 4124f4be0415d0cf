// The note bar: the texts of the status notes and when they go away.
// Notes of the opening, paused and buffering kinds stay until the play state
// replaces them; every other note is shown for a few seconds.
#include "controller/host_messages.h"
#include "controller/status_note_codes.h"
#include "controller/vexo_ctrl_base.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "skin/skin_arg.h"
#include "skin/skin_command.h"
#include "skin/skin_state.h"

namespace vexo {

namespace {

constexpr UINT_PTR kTimerNoteShown = 6;
constexpr UINT kTimerNoteShownMs = 3000;

// The sound channels as the note names them, in channel order.
const wchar_t* const kChannelNames[] = {L"立体声", L"左声道", L"右声道", L"混合声道", L"5.1环绕"};

// The buffered note at 100 is not in this set, so it goes away after three seconds, while the
// buffering note itself stays.
bool StaysUntilReplaced(int code) {
    return code == kNoteConnecting || code == kNotePaused || code == kNoteBuffering;
}

}  // namespace

// Posting instead of calling lets a thread other than the user-interface one raise a note; the
// text is built later, when the host window handles the message.
void CVexoCtrlBase::PostNote(int code, int value) {
    ::PostMessageW(host_, kMsgStatusNote, static_cast<WPARAM>(code), value);
}

// An unknown code or an out-of-range value yields an empty text, which OnStatusNote takes as a
// request to hide the bar.
std::wstring CVexoCtrlBase::NoteText(int code, int value) {
    wchar_t text[kNoteTextSize] = {};
    // The text is copied out of the shared buffer at once, so two loads can be joined in one
    // expression without one overwriting the other.
    auto load = [&](int id) {
        LoadString(id, text, kNoteTextSize);
        return std::wstring(text);
    };
    switch (code) {
    case kNoteConnecting:
        return load(IDS_CONNECTING);
    case kNotePaused:
        return load(IDS_PAUSE);
    case kNoteBuffering:
        return FormatW(load(IDS_BUFFERING).c_str(), value);
    case kNoteVolume:
        return load(IDS_VOLUME_PREFIX) + FormatW(L"%d%%", value);
    case kNoteMute:
        return value ? load(IDS_MUTE) : load(IDS_CANCEL) + load(IDS_MUTE);
    case kNoteBuffered:
        return FormatW(load(IDS_BUFFERING).c_str(), 100);
    case kNoteAddFailed:
        if (value == kNetAddRefused) return load(IDS_TASK_LINK_INVALID);
        if (value == kNetAddUnavailable) return load(IDS_TASK_UNAVAILABLE);
        if (value == -14) return load(IDS_TASK_NETWORK_ERROR);
        if (value == kAddFailedOther || value == -24) return load(IDS_TASK_OPEN_FAILED);
        return std::wstring();
    case kNoteChannel:
        // The bound follows the table's length: with five names, 0 to 4 pass and 5 gives no text.
        if (value < 0 || value >= static_cast<int>(sizeof kChannelNames / sizeof *kChannelNames)) return {};
        return load(IDS_CHANNEL_PREFIX) + kChannelNames[value];
    case kNoteAspect:
        if (value == 0) return load(IDS_ASPECT_PREFIX) + load(IDS_ASPECT_DEFAULT);
        if (value == 1 || value == 2) return load(IDS_ASPECT_PREFIX) + (value == 1 ? L"4:3" : L"16:9");
        return std::wstring();
    case kNoteOpenFailed:
        return load(IDS_PLAY_FAILED);
    default:
        return std::wstring();
    }
}

void CVexoCtrlBase::OnStatusNote(int code, int value) {
    if (closing_) return;
    // The old timer must end first: a paused note arriving one second after a volume note would
    // otherwise be hidden two seconds later.
    KillTimer(kTimerNoteShown);
    const std::wstring text = code == kNoteNone ? std::wstring() : NoteText(code, value);
    if (text.empty()) {
        ElementState(L"noteBar", kSkinStateHide);
        lastNote_.clear();
        return;
    }
    // An unchanged text is not sent again, but the bar's time still starts anew. Hiding clears
    // lastNote_, so the same note is sent afresh afterwards.
    if (text != lastNote_) ElementCommand(L"notetxt", kCmdText, ArgFromPointer(text.c_str()), 0);
    lastNote_ = text;
    ElementState(L"noteBar", kSkinStateShow);
    if (!StaysUntilReplaced(code)) StartTimer(kTimerNoteShown, kTimerNoteShownMs);
}

void CVexoCtrlBase::OnNoteShownTimer() {
    KillTimer(kTimerNoteShown);
    ElementState(L"noteBar", kSkinStateHide);
    lastNote_.clear();
}

}  // namespace vexo
