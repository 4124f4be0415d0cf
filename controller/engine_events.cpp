// OnEngineEvent: what the media engine, the skin elements and windows and
// the modules report to the controller.
#include "controller/engine_events.h"
#include "controller/host_messages.h"
#include "controller/process_state.h"
#include "controller/vexo_ctrl_base.h"
#include "skin/skin_arg.h"
#include "skin/skin_message.h"
#include "skin/windows/play_window_ids.h"
#include "skin/windows/play_wnd.h"
#include "skin/windows/video_wnd.h"

#include <cstring>
#include <vector>

namespace vexo {

namespace {

// Element notifications, by the command numbers of their ids.
constexpr int kCmdPlay = 0x1001;
constexpr int kCmdPause = 0x1002;
constexpr int kCmdSeekBar = 0x1006;
constexpr int kCmdFullScreen = 0x106E;
constexpr int kCmdExitFullScreen = 0x106F;
constexpr int kAskVideoWindow = 0x1024;

// An engine event that arrived on an engine thread, with what its pointer
// argument pointed at copied, on its way to the user-interface thread.
struct EngineEventCopy {
    int code;
    int wParam;
    int lParam;
    std::vector<AudioStreamRecord> streams;
};

bool TouchesInterface(int code) {
    switch (code) {
    case kEngineEventAudioStreams:
    case kEngineEventBufferingStart:
    case kEngineEventBufferingEnd:
    case kEngineEventStreamEnded:
    case kEngineEventSource3D:
    case kEngineEventEndOfMedia:
        return true;
    default:
        return false;
    }
}

}  // namespace

int CVexoCtrlBase::OnEngineEvent(int code, int wParam, int lParam) {
    if (closing_) return 0;
    switch (code) {
    case kEngineEventStateChanged:
        ::PostMessageW(host_, kMsgPlayStateChanged, static_cast<WPARAM>(wParam), lParam);
        return 0;
    case kEngineEventQueryHostWindow:
        return ArgFromPointer(host_);
    default:
        break;
    }
    if (TouchesInterface(code) && !OnUiThread()) {
        PostEngineEvent(code, wParam, lParam);
        return 0;
    }
    return OnUiEngineEvent(code, wParam, lParam);
}

void CVexoCtrlBase::PostEngineEvent(int code, int wParam, int lParam) {
    auto* copy = new EngineEventCopy{code, wParam, lParam, {}};
    if (code == kEngineEventAudioStreams && lParam && wParam > 0) {
        const int count = wParam < kMaxAudioStreamRecords ? wParam : kMaxAudioStreamRecords;
        const auto* records = PointerFromArg<const AudioStreamRecord>(lParam);
        copy->streams.assign(records, records + count);
        copy->wParam = count;
    }
    // Posted behind the engine's own state-change posts, so the order the
    // engine reported in is the order they are handled in.
    if (!::PostMessageW(host_, kMsgEngineEvent, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void CVexoCtrlBase::OnPostedEngineEvent(LPARAM lParam) {
    auto* copy = reinterpret_cast<EngineEventCopy*>(lParam);
    if (!copy) return;
    const int pointerArg = copy->streams.empty() ? copy->lParam : ArgFromPointer(copy->streams.data());
    if (!closing_) OnUiEngineEvent(copy->code, copy->wParam, pointerArg);
    delete copy;
}

// Copies still queued when the player closes would otherwise reach a host
// window whose procedure no longer routes them, and never be freed.
void CVexoCtrlBase::DropPostedEngineEvents() {
    MSG msg;
    while (host_ && ::PeekMessageW(&msg, host_, kMsgEngineEvent, kMsgEngineEvent, PM_REMOVE))
        delete reinterpret_cast<EngineEventCopy*>(msg.lParam);
}

int CVexoCtrlBase::OnUiEngineEvent(int code, int wParam, int lParam) {
    switch (code) {
    case kEngineEventAudioStreams:
        OnAudioStreams(PointerFromArg<const AudioStreamRecord>(lParam), wParam);
        return 0;
    case kEngineEventBufferingStart:
        OnBufferingStart();
        return 0;
    case kEngineEventBufferingEnd:
        OnBufferingEnd(wParam);
        return 0;
    case kEngineEventStreamEnded:
    case kEngineEventEndOfMedia:
        OnEndOfMedia();
        return 0;
    case kCmdPlay: {
        int state = 0;
        if (media_ && media_->GetState(&state) == kEngineOk && state != kPlayStateNothing &&
            state != kPlayStateStopped)
            Play();
        else if (!link_.MediaUrl().empty())
            ::PostMessageW(host_, kMsgOpenMedia, 0, 0);
        return 0;
    }
    case kCmdPause:
        Pause();
        return 0;
    case kCmdSeekBar:
        OnSeekBar(wParam, lParam);
        return 0;
    case kCmdFullScreen:
    case kCmdExitFullScreen:
        SetFullScreen(full_ == 0);
        return 0;
    case kAskVideoWindow:
        return play_ && play_->VideoWindow() ? ArgFromPointer(play_->VideoWindow()->hwnd()) : 0;
    case kSkinMsgGetWindow:
    case kPlayAskFocusWindow:
        return ArgFromPointer(host_);
    case kSkinMsgFindElement:
        return registry_.AnswerFindElement(wParam);
    case kSkinMsgPlayWindow:
        if (wParam == kPlayReqDoubleClick) {
            cinema_ = 0;
            SetFullScreen(full_ == 0);
        } else if (wParam == kPlayReqRightUp) {
            ShowContextMenu();
        }
        // Nothing keeps a shown tooltip's text (code 6) in normal use.
        return 0;
    case kPlayAskState:
        return playState_;
    case kSkinMsgGetTooltipControl:
        return play_ ? ArgFromPointer(tooltip_.get()) : 0;
    case kSkinMsgLoadString:
        if (wParam && lParam) LoadString(wParam, PointerFromArg<wchar_t>(lParam), kSkinTextBufferSize);
        return 0;
    case kRequestMediaDuration:
        if (media_ && wParam) media_->GetDuration(PointerFromArg<MediaTime>(wParam));
        return 0;
    case kRequestMediaPosition:
        if (media_ && wParam) media_->GetPosition(PointerFromArg<MediaTime>(wParam));
        return 0;
    case kRequestMediaFlag12:
        if (media_) media_->SetFlag12(0);
        return 0;
    default:
        return 0;
    }
}

int CVexoCtrlBase::LoadString(int id, wchar_t* buffer, int size) {
    if (resourceModule_) {
        const int n = ::LoadStringW(resourceModule_.get(), static_cast<UINT>(id), buffer, size);
        if (n > 0) return n;
    }
    return ::LoadStringW(OwnModule(), static_cast<UINT>(id), buffer, size);
}

}  // namespace vexo
