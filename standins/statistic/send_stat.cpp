// VexoStatistic.dll's one export: the player hands it statistics events and
// it appends each call, decoded, to "stat_log.jsonl" in the data folder
// (VEXO_STAT_LOG may name another file).
#include "controller/engine_interfaces.h"
#include "standins/common/log_file.h"
#include "standins/statistic/stat_decoder.h"

namespace {

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

// The log path is looked up on every call so a test may move it between calls.
extern "C" int __cdecl SendStat(int event, const vexo::StatEntry* entries, int count, int argA,
                                int argB) {
    using namespace vexo::standin;
    std::wstring path = LogPath(L"VEXO_STAT_LOG", L"stat_log.jsonl", ThisModule());
    AppendLine(path, DecodeStatCall(event, entries, count, argA, argB));
    return 0;
}
