// A library that exports the engine-library functions the way the contract
// describes (extern "C" __cdecl functions, names pinned by its .def file), so
// that the player's side of the exports can be exercised: found by name and
// called through the contract's function types. It describes each call it
// receives in a text that ContractLastCall returns.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "controller/engine_interfaces.h"

namespace {

std::string g_lastCall;

void Describe(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Describe(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_lastCall = text;
}

}  // namespace

extern "C" {

const char* __cdecl ContractLastCall() { return g_lastCall.c_str(); }

int __cdecl InitVexoMedia(vexo::IMediaEngine** engine) {
    *engine = reinterpret_cast<vexo::IMediaEngine*>(0x1000);  // never called through
    Describe("InitVexoMedia");
    return 0x51;
}

int __cdecl ClearVexoMedia(int handle) {
    Describe("ClearVexoMedia %d", handle);
    return 0;
}

int __cdecl InitVexoNet(vexo::INetEngine** engine) {
    *engine = reinterpret_cast<vexo::INetEngine*>(0x2000);
    Describe("InitVexoNet");
    return 0x52;
}

int __cdecl ClearVexoNet(int handle, int reserved) {
    Describe("ClearVexoNet %d %d", handle, reserved);
    return 0;
}

int __cdecl SendStat(int event, const vexo::StatEntry* entries, int count, int argA, int argB) {
    std::string text = "SendStat " + std::to_string(event) + " " + std::to_string(count) + " " +
                       std::to_string(argA) + " " + std::to_string(argB);
    for (int i = 0; i < count; ++i) {
        text += " " + std::to_string(entries[i].field) + ":";
        if (entries[i].type == vexo::kStatTypeUInt32)
            text += std::to_string(entries[i].value.u32);
        else if (entries[i].type == vexo::kStatTypeAnsiText)
            text += std::string("'") + entries[i].value.text + "'";
        else
            text += "?";
    }
    g_lastCall = text;
    return 0;
}

int __cdecl GetImageTaskInfo(const wchar_t* path, vexo::ImageTaskInfo* info, int level) {
    std::memset(info, 0, sizeof *info);
    info->fileSize = 0x100000000ULL + std::wcslen(path);
    std::strcpy(info->hash, "0123456789abcdef0123456789abcdef01234567");
    std::wcscpy(info->name, L"film.rmvb");
    Describe("GetImageTaskInfo %d", level);
    return 0;
}

int __cdecl NetUtil_CreateHttp(vexo::INetUtilHttp** http) {
    *http = reinterpret_cast<vexo::INetUtilHttp*>(0x3000);
    Describe("NetUtil_CreateHttp");
    return 0;
}

int __cdecl NetUtil_DestroyHttp(vexo::INetUtilHttp* http) {
    Describe("NetUtil_DestroyHttp %08X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(http)));
    return 0;
}

}  // extern "C"
