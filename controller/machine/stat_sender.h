// Hands statistics events to the statistics library of the install folder
// (VexoStatistic.dll), loaded the first time an event is sent.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/handle.h"

#include <mutex>
#include <string>

namespace vexo {

class CStatRecord;

class CStatSender {
public:
    // installFolder: where the library lives, with or without a final
    // backslash.
    explicit CStatSender(const std::wstring& installFolder);
    CStatSender(const CStatSender&) = delete;
    CStatSender& operator=(const CStatSender&) = delete;

    // One event; false when the library or its SendStat export is missing.
    // May be called from several threads at once.
    bool Send(int event, const StatEntry* entries, int count, int argA, int argB);
    bool Send(const CStatRecord& record);

private:
    // The library is looked for once; a sender whose library is missing
    // stays without one.
    SendStatFn Entry();

    std::wstring libraryPath_;
    std::mutex mutex_;
    bool looked_ = false;
    UniqueModule module_;
    SendStatFn send_ = nullptr;
};

}  // namespace vexo
