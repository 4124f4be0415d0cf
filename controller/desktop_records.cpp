/*
 * Builds the fixed-layout play record and sends records to another window, waiting a limited time
 * for the reply.
 */
#include "controller/desktop_records.h"

#include <algorithm>
#include <cstring>

namespace vexo {

namespace {
constexpr UINT kDesktopReplyTimeoutMs = 5000;
}  // namespace

PlayInfoRecord MakePlayInfo(const std::wstring& pageAddress, const std::wstring& link,
                            const std::string& taskHash) {
    PlayInfoRecord record;
    std::memset(&record, 0, sizeof(record));
    constexpr size_t kPageRoom = sizeof(record.pageAddress) / sizeof(wchar_t);
    // The strict comparison keeps a closing zero: 1039 characters fit, 1040 leave the field empty.
    if (pageAddress.size() < kPageRoom)
        std::memcpy(record.pageAddress, pageAddress.data(), pageAddress.size() * sizeof(wchar_t));
    constexpr size_t kLinkRoom = sizeof(record.link) / sizeof(wchar_t) - 1;
    std::memcpy(record.link, link.data(), std::min(link.size(), kLinkRoom) * sizeof(wchar_t));
    // A full-length hash fills its field with no closing zero, so readers must go by the length.
    std::memcpy(record.taskHash, taskHash.data(), std::min<size_t>(taskHash.size(), kTaskHashLength));
    return record;
}

// The call blocks until the reply or the timeout, so the data need only live that long. A reply of
// 0 looks the same as a failed send.
LRESULT SendDesktopRecord(HWND desktop, WPARAM command, const void* data, DWORD size) {
    COPYDATASTRUCT copy = {};
    copy.dwData = 0;
    copy.cbData = size;
    copy.lpData = const_cast<void*>(data);
    DWORD_PTR reply = 0;
    if (!::SendMessageTimeoutW(desktop, WM_COPYDATA, command, reinterpret_cast<LPARAM>(&copy),
                               SMTO_ABORTIFHUNG, kDesktopReplyTimeoutMs, &reply))
        return 0;
    return static_cast<LRESULT>(reply);
}

}  // namespace vexo
