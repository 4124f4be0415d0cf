#include "standins/media/media_log.h"

#include "standins/common/json_writer.h"
#include "standins/common/log_file.h"

#include <windows.h>

namespace vexo::media {

namespace {

// The module this code is in: the engine library, or a test program that
// links the engine directly.
HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// The performance counter in microseconds: the clock every process of the
// machine shares, so a host's own stamps can be set against the call.
int64_t CounterMicroseconds() {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<int64_t>(static_cast<double>(now.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart));
}

}  // namespace

void LogCall(const char* call, std::initializer_list<std::pair<const char*, int>> arguments, int result) {
    standin::JsonObject line;
    line.Text("call", call);
    for (const auto& argument : arguments) line.Int(argument.first, argument.second);
    line.Int("result", result)
        .UInt("pid", ::GetCurrentProcessId())
        .UInt("tid", ::GetCurrentThreadId())
        .Text("time", standin::UtcTimestamp())
        .Int("counter_us", CounterMicroseconds());
    standin::AppendLine(standin::LogPath(L"VEXO_MEDIA_LOG", L"media_log.jsonl", ThisModule()), line.Str());
}

}  // namespace vexo::media
