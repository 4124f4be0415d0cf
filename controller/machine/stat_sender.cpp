#include "controller/machine/stat_sender.h"

#include "controller/machine/stat_records.h"

namespace vexo {

namespace {

std::wstring LibraryPath(const std::wstring& folder) {
    // Never a bare name: the library is ours and is not looked for on the
    // system's search path.
    if (folder.empty()) return {};
    std::wstring path = folder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + kStatisticsModule;
}

}  // namespace

CStatSender::CStatSender(const std::wstring& installFolder)
    : libraryPath_(LibraryPath(installFolder)) {}

SendStatFn CStatSender::Entry() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!looked_) {
        looked_ = true;
        if (!libraryPath_.empty()) {
            // The altered search path lets the library find the modules it
            // needs in its own folder.
            UniqueModule module(
                ::LoadLibraryExW(libraryPath_.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
            if (module) {
                send_ = reinterpret_cast<SendStatFn>(reinterpret_cast<void*>(
                    ::GetProcAddress(module.get(), kExportSendStat)));
                if (send_) module_ = std::move(module);
            }
        }
    }
    return send_;
}

bool CStatSender::Send(int event, const StatEntry* entries, int count, int argA, int argB) {
    SendStatFn send = Entry();
    if (!send) return false;
    // The library keeps order between threads itself; the lock above only
    // guards the loading, so a slow event never holds up another thread.
    send(event, entries, count, argA, argB);
    return true;
}

bool CStatSender::Send(const CStatRecord& record) {
    return Send(record.event(), record.entries(), record.count(), record.argA(), record.argB());
}

}  // namespace vexo
