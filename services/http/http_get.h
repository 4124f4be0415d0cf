// A GET whose body the caller receives in a movable global memory block, the
// form the ad and private-list code hands on.
#pragma once

#include "platform/http/http_message.h"

#include <windows.h>

#include <string>

namespace vexo {

// True for a complete answer with status 200 or 304. A body (never a gzip
// one) is then handed out in a GMEM_MOVEABLE | GMEM_ZEROINIT block that the
// caller frees with GlobalFree; an empty body gives *length 0 and no block.
// On false no block is handed out. Both outputs are cleared first.
// `timeoutMs` bounds each connect, send and read.
bool HttpGetToMemory(const std::wstring& url, HGLOBAL* block, DWORD* length,
                     DWORD timeoutMs = kHttpTimeoutMs);

}  // namespace vexo
