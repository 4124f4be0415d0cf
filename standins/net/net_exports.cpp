// VexoNet.dll's exports: the engine's creation and release for the player,
// and the task file lookup for our media engine.
#include "controller/engine_interfaces.h"
#include "standins/common/net_task_file.h"
#include "standins/net/net_engine.h"

#include <map>
#include <type_traits>
#include <mutex>

namespace {

// Each player of a process makes an engine of its own; the handle names it.
std::mutex g_lock;
std::map<int, vexo::net::NetEngine*> g_engines;
int g_nextHandle = 1;

HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

extern "C" int __cdecl InitVexoNet(vexo::INetEngine** engine) {
    try {
        if (!engine) return 0;
        *engine = nullptr;
        auto* created = new vexo::net::NetEngine(ThisModule());
        std::lock_guard<std::mutex> hold(g_lock);
        int handle = g_nextHandle++;
        g_engines[handle] = created;
        *engine = created;
        return handle;
    } catch (...) {
        return 0;
    }
}

extern "C" int __cdecl ClearVexoNet(int handle, int /*reserved*/) {
    try {
        vexo::net::NetEngine* engine = nullptr;
        {
            std::lock_guard<std::mutex> hold(g_lock);
            auto it = g_engines.find(handle);
            if (it == g_engines.end()) return -1;
            engine = it->second;
            g_engines.erase(it);
        }
        engine->Shutdown();  // joins the workers; nothing of the engine runs after this
        delete engine;
        return 0;
    } catch (...) {
        return -1;
    }
}

extern "C" int __cdecl VexoNet_TaskFilePath(const char* taskHash, wchar_t* path, int chars) {
    try {
        std::lock_guard<std::mutex> hold(g_lock);
        for (const auto& entry : g_engines) {
            int result = entry.second->TaskFilePath(taskHash, path, chars);
            if (result != -1) return result;
        }
        return -1;
    } catch (...) {
        return -1;
    }
}

// The export type must stay the one our media engine calls through.
static_assert(std::is_same<decltype(&VexoNet_TaskFilePath), VexoNetTaskFilePathFn>::value,
              "VexoNet_TaskFilePath signature");
static_assert(std::is_same<decltype(&InitVexoNet), vexo::InitVexoNetFn>::value &&
                  std::is_same<decltype(&ClearVexoNet), vexo::ClearVexoNetFn>::value,
              "export signatures");
