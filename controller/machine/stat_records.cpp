/*
 * Builds the field lists that go with three statistics events: start, buffering and end of play.
 * The derived constructors pass the event number and two arguments to CStatRecord and then add
 * their fields in order through AddNumber and AddText. The entries collect in entries_, while
 * texts_ keeps the strings that text entries point to. The host program's name and version are
 * worked out from the path of its exe.
 */
#include "controller/machine/stat_records.h"

#include "platform/text.h"
#include "services/identity/version_info.h"

#include <cstring>
#include <cwctype>
#include <utility>

namespace vexo {

namespace {

// Arguments the statistics library expects with each event.
constexpr int kStartArgA = 2000;
constexpr int kBufferingArgA = 1;
constexpr int kStatArgB = 5000;

constexpr unsigned int kTaskTypeNetwork = 2;
constexpr unsigned int kTaskTypeOther = 1;

constexpr wchar_t kExeEnding[] = L".exe";
constexpr size_t kExeEndingLength = sizeof kExeEnding / sizeof kExeEnding[0] - 1;

// Lowers only the name's characters, as kExeEnding is lower case already. The length test must
// come first, or start would wrap below zero.
bool EndsWithExe(const std::wstring& name) {
    if (name.size() < kExeEndingLength) return false;
    const size_t start = name.size() - kExeEndingLength;
    for (size_t i = 0; i < kExeEndingLength; ++i) {
        if (std::towlower(name[start + i]) != kExeEnding[i]) return false;
    }
    return true;
}

}  // namespace

CStatRecord::CStatRecord(int event, int argA, int argB)
    : event_(event), argA_(argA), argB_(argB) {}

void CStatRecord::AddNumber(unsigned int field, unsigned int value) {
    StatEntry entry;
    std::memset(&entry, 0, sizeof entry);  // every byte of the value, not just the number's
    entry.field = field;
    entry.type = kStatTypeUInt32;
    entry.value.u32 = value;
    entries_.push_back(entry);
}

void CStatRecord::AddText(unsigned int field, std::string ansi) {
    // Stored before its address is taken: the entry holds a bare pointer into the string in
    // texts_, which must neither move nor change while the entry is in use.
    texts_.push_back(std::move(ansi));
    StatEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.field = field;
    entry.type = kStatTypeAnsiText;
    entry.value.text = texts_.back().c_str();
    entries_.push_back(entry);
}

CStartRecord::CStartRecord(const std::wstring& hostExePath)
    : CStatRecord(kStatEventStart, kStartArgA, kStatArgB) {
    AddText(kStatFieldHostName, ToBytes(HostProgramName(hostExePath), CP_ACP));
    AddText(kStatFieldHostVersion, ToBytes(HostProgramVersion(hostExePath), CP_ACP));
}

CBufferingRecord::CBufferingRecord(const std::string& taskHash, unsigned int cause,
                                   unsigned int milliseconds)
    : CStatRecord(kStatEventBuffering, kBufferingArgA, kStatArgB) {
    AddText(kStatFieldTaskHash, taskHash);
    AddNumber(kStatFieldBufferCause, cause);
    AddNumber(kStatFieldBufferMs, milliseconds);
}

// finishedItem goes into the same field the buffering record fills with its task hash. The caller
// picks argA here, where the other two records use constants. A rate of -1 is stored as
// 4294967295.
CPlayEndRecord::CPlayEndRecord(const std::string& finishedItem, bool networkTask, int videoRate,
                               int audioRate, unsigned int playSeconds, int argA)
    : CStatRecord(kStatEventPlayEnd, argA, kStatArgB) {
    AddText(kStatFieldTaskHash, finishedItem);
    AddNumber(kStatFieldTaskType, networkTask ? kTaskTypeNetwork : kTaskTypeOther);
    // -1 (unknown) travels as its 32-bit pattern.
    AddNumber(kStatFieldVideoRate, static_cast<unsigned int>(videoRate));
    AddNumber(kStatFieldAudioRate, static_cast<unsigned int>(audioRate));
    AddNumber(kStatFieldPlaySeconds, playSeconds);
}

// Takes either slash as separator, and a path without one whole: "C:\Apps\Player.EXE" gives
// "Player".
std::wstring HostProgramName(const std::wstring& exePath) {
    size_t slash = exePath.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? exePath : exePath.substr(slash + 1);
    if (EndsWithExe(name)) name.resize(name.size() - kExeEndingLength);
    return name;
}

std::wstring HostProgramVersion(const std::wstring& exePath) {
    // FileVersion stands in when the product version is empty; if both are, CStartRecord still
    // adds the field with an empty text.
    std::wstring version = GetVersionString(exePath, L"ProductVersion");
    if (version.empty()) version = GetVersionString(exePath, L"FileVersion");
    return version;
}

}  // namespace vexo
