// The statistics events the player sends, built as packed entry arrays. A
// record owns the texts its entries point to, so the array stays valid for as
// long as the record lives; records are neither copied nor moved for that
// reason.
#pragma once

#include "controller/engine_interfaces.h"

#include <deque>
#include <string>
#include <vector>

namespace vexo {

class CStatRecord {
public:
    CStatRecord(const CStatRecord&) = delete;
    CStatRecord& operator=(const CStatRecord&) = delete;

    int event() const { return event_; }
    const StatEntry* entries() const { return entries_.data(); }
    int count() const { return static_cast<int>(entries_.size()); }
    int argA() const { return argA_; }
    int argB() const { return argB_; }

protected:
    CStatRecord(int event, int argA, int argB);
    ~CStatRecord() = default;

    void AddNumber(unsigned int field, unsigned int value);
    // ansi: text in the ANSI code page, kept by the record.
    void AddText(unsigned int field, std::string ansi);

private:
    int event_;
    int argA_;
    int argB_;
    std::deque<std::string> texts_;  // a deque never moves the texts it holds
    std::vector<StatEntry> entries_;
};

// Start of the player in a host program (kStatEventStart).
class CStartRecord : public CStatRecord {
public:
    // hostExePath: the host process's executable, e.g. GetModuleFileNameW(nullptr).
    explicit CStartRecord(const std::wstring& hostExePath);
};

// A stretch of buffering (kStatEventBuffering). cause: 1 first open, 2 after
// a seek, 3 stall.
class CBufferingRecord : public CStatRecord {
public:
    CBufferingRecord(const std::string& taskHash, unsigned int cause, unsigned int milliseconds);
};

// End of playing one item (kStatEventPlayEnd). videoRate and audioRate are -1
// when unknown (sent as 0xFFFFFFFF); argA is 0 or 1, as the controller reports.
class CPlayEndRecord : public CStatRecord {
public:
    CPlayEndRecord(const std::string& finishedItem, bool networkTask, int videoRate,
                   int audioRate, unsigned int playSeconds, int argA);
};

// The host program's name for statistics: the file name without its folder
// and without one final ".exe" in any letter case.
std::wstring HostProgramName(const std::wstring& exePath);
// The executable's product version, or its file version string when the
// product version is empty; empty without either.
std::wstring HostProgramVersion(const std::wstring& exePath);

}  // namespace vexo
