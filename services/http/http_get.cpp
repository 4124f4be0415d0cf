/*
 * Sends a plain GET and copies the answer's body into a global block, which changes owner only
 * after the copy is complete.
 */
#include "services/http/http_get.h"

#include "platform/handle.h"
#include "platform/http/http_client.h"

#include <cstring>

namespace vexo {

bool HttpGetToMemory(const std::wstring& url, HGLOBAL* block, DWORD* length, DWORD timeoutMs) {
    *block = nullptr;
    *length = 0;
    HttpRequest request;
    request.timeoutMs = timeoutMs;
    HttpResponse response;
    if (HttpSend(url, request, &response) != HttpError::kNone) return false;
    // A 304 carries no body by the HTTP standard, so it normally ends as true with a null block.
    if (response.status != 200 && response.status != 304) return false;
    if (response.body.empty()) return true;

    // Until release() the local owner frees the block on an early return.
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, response.body.size()));
    if (!memory) return false;
    void* bytes = ::GlobalLock(memory.get());
    if (!bytes) return false;
    std::memcpy(bytes, response.body.data(), response.body.size());
    ::GlobalUnlock(memory.get());
    *length = static_cast<DWORD>(response.body.size());
    *block = memory.release();
    return true;
}

}  // namespace vexo
