/*
 * Looks for the task file export in the loaded network engine first, then in the program itself;
 * GetModuleHandleW loads nothing and takes no reference to the module.
 */
#include "standins/media/task_file_lookup.h"

#include "controller/engine_interfaces.h"

#include <initializer_list>

namespace vexo::media {

VexoNetTaskFilePathFn FindTaskFilePathExport() {
    for (HMODULE module : {::GetModuleHandleW(vexo::kNetEngineModule), ::GetModuleHandleW(nullptr)}) {
        if (!module) continue;
        if (FARPROC found = ::GetProcAddress(module, VEXO_NET_TASK_FILE_PATH_EXPORT))
            return reinterpret_cast<VexoNetTaskFilePathFn>(reinterpret_cast<void*>(found));
    }
    return nullptr;
}

}  // namespace vexo::media
