// What the player tells the desktop player through WM_COPYDATA: the command
// number travels in wParam, the record as the copied data.
#pragma once

#include "controller/engine_interfaces.h"

#include <windows.h>

#include <string>

namespace vexo {

constexpr WPARAM kDesktopPlayInfo = 0x10;  // play information: play start, a new task

#pragma pack(push, 1)
struct PlayInfoRecord {
    wchar_t pageAddress[1040];     // 0     only with a new task, and only when it fits
    wchar_t link[260];             // 2080  the new task's link, or what plays
    char taskHash[kTaskHashLength];// 2600
    MediaTime duration;            // 2640
    int rate;                      // 2648  GetRate
    int width;                     // 2652
    int height;                    // 2656
    unsigned msSinceAdded;         // 2660  since the task was added, when known
};
#pragma pack(pop)
static_assert(sizeof(PlayInfoRecord) == 2664, "play information record layout");

// A zeroed record with the texts in their fields: a text that does not fit
// is cut (the link) or left out (the page address).
PlayInfoRecord MakePlayInfo(const std::wstring& pageAddress, const std::wstring& link,
                            const std::string& taskHash);

// Sends one record; a desktop player that hangs is given up on. The reply,
// 0 when there was none.
LRESULT SendDesktopRecord(HWND desktop, WPARAM command, const void* data, DWORD size);

}  // namespace vexo
