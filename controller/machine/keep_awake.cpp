/*
 * Switches the system's sleep prevention on and off through a table of function pointers. Set
 * compares the new wish with the last one and passes control to Acquire or Release, which follow
 * one of two paths chosen at construction: a held power request, or the thread execution state.
 * Only the first path keeps a handle, in request_, which is null while no request is held.
 */
#include "controller/machine/keep_awake.h"

#include <utility>

namespace vexo {

namespace {

template <typename Fn>
Fn Resolve(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

KeepAwakeApi SystemKeepAwakeApi(bool powerRequestsSupported) {
    KeepAwakeApi api;
    api.setThreadExecutionState = &::SetThreadExecutionState;
    api.closeHandle = &::CloseHandle;
    if (powerRequestsSupported) {
        // Kernel32 is loaded in every process; looked up by name because the
        // power calls do not exist before Windows 7.
        HMODULE kernel = ::GetModuleHandleW(L"Kernel32.dll");
        api.powerCreateRequest =
            Resolve<decltype(api.powerCreateRequest)>(kernel, "PowerCreateRequest");
        api.powerSetRequest = Resolve<decltype(api.powerSetRequest)>(kernel, "PowerSetRequest");
        api.powerClearRequest =
            Resolve<decltype(api.powerClearRequest)>(kernel, "PowerClearRequest");
    }
    return api;
}

CKeepAwake::CKeepAwake(bool powerRequestsSupported)
    : CKeepAwake(powerRequestsSupported, SystemKeepAwakeApi(powerRequestsSupported)) {}

CKeepAwake::CKeepAwake(bool powerRequestsSupported, const KeepAwakeApi& api)
    : powerRequests_(powerRequestsSupported), api_(api) {}

CKeepAwake::~CKeepAwake() { Set(true); }

// For the calls false, false, true, true, Acquire runs twice and Release once. released_ records
// the wish, not the outcome, so it turns false even when no request could be created.
void CKeepAwake::Set(bool release) {
    bool wasReleased = released_;
    released_ = release;
    if (!release)
        Acquire();
    else if (!wasReleased)
        Release();
}

void CKeepAwake::Acquire() {
    if (!powerRequests_) {
        // Not continuous: this resets the idle timers once; playback asks
        // again while it goes on.
        if (api_.setThreadExecutionState)
            api_.setThreadExecutionState(ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
        return;
    }
    // Clear and close are demanded before anything is created, because a request without them
    // could not be given back.
    if (request_ || !api_.powerCreateRequest || !api_.powerSetRequest ||
        !api_.powerClearRequest || !api_.closeHandle)
        return;
    wchar_t reason[] = L"Video Player";
    REASON_CONTEXT context = {};
    context.Version = POWER_REQUEST_CONTEXT_VERSION;
    context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
    context.Reason.SimpleReasonString = reason;
    HANDLE request = api_.powerCreateRequest(&context);
    if (!request || request == INVALID_HANDLE_VALUE) return;  // asked again next time
    request_ = request;
    api_.powerSetRequest(request_, PowerRequestSystemRequired);
}

void CKeepAwake::Release() {
    if (!powerRequests_) {
        // ES_CONTINUOUS alone drops a continuous requirement this thread set earlier.
        if (api_.setThreadExecutionState) api_.setThreadExecutionState(ES_CONTINUOUS);
        return;
    }
    if (!request_) return;
    api_.powerClearRequest(request_, PowerRequestSystemRequired);
    // Nulling request_ lets the next Acquire create a fresh request and keeps the handle from
    // being closed twice.
    api_.closeHandle(std::exchange(request_, nullptr));
}

}  // namespace vexo
