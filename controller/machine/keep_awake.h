// Keeps the machine from going to sleep while a video plays: a system power
// request on systems that have them (Windows 7 and later), the thread
// execution state before that. One per controller.
#pragma once

#include <windows.h>

namespace vexo {

// The system calls CKeepAwake makes, replaceable so tests can watch them
// (closing the request included, so a test sees the request's whole life).
// A power-request entry point may be null: the system lacks it.
struct KeepAwakeApi {
    HANDLE(WINAPI* powerCreateRequest)(PREASON_CONTEXT context) = nullptr;
    BOOL(WINAPI* powerSetRequest)(HANDLE request, POWER_REQUEST_TYPE type) = nullptr;
    BOOL(WINAPI* powerClearRequest)(HANDLE request, POWER_REQUEST_TYPE type) = nullptr;
    EXECUTION_STATE(WINAPI* setThreadExecutionState)(EXECUTION_STATE flags) = nullptr;
    BOOL(WINAPI* closeHandle)(HANDLE handle) = nullptr;  // closes a power request
};

// The running system's calls. With powerRequestsSupported the three power
// entry points are looked up in Kernel32.dll (each null when missing);
// without it they stay null.
KeepAwakeApi SystemKeepAwakeApi(bool powerRequestsSupported);

class CKeepAwake {
public:
    // powerRequestsSupported: the system is Windows 7 or later (the
    // controller decides).
    explicit CKeepAwake(bool powerRequestsSupported);
    CKeepAwake(bool powerRequestsSupported, const KeepAwakeApi& api);
    CKeepAwake(const CKeepAwake&) = delete;
    CKeepAwake& operator=(const CKeepAwake&) = delete;
    // Releases what is still held. The power request's handle is owned here:
    // closed on release and at the latest at destruction.
    ~CKeepAwake();

    // release false: keeps the machine awake. With power requests one request
    // is created and set the first time; later calls leave it alone (and do
    // nothing when an entry point is missing). Without them every call
    // resets the system's idle timers once, the way playback keeps asking.
    // release true: gives the machine back, unless the previous call was a
    // release already.
    void Set(bool release);
    // The argument of the last Set; true before any call, so a first
    // release does nothing.
    bool Released() const { return released_; }
    // A power request is held.
    bool HoldsRequest() const { return request_ != nullptr; }

private:
    void Acquire();
    void Release();

    bool powerRequests_;
    KeepAwakeApi api_;
    bool released_ = true;
    HANDLE request_ = nullptr;
};

}  // namespace vexo
