/*
 * Resolves the media engine's two exports at construction and keeps the engine pointer and handle
 * that init yields. A failed step leaves the pointer null, so ok() is false and Clear has nothing
 * to do.
 */
#include "tests/media/engine_loader.h"

namespace vexo::test {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

LoadedEngine::LoadedEngine() {
    module_.reset(::LoadLibraryW((ProgramFolder() + L"\\" + kMediaEngineModule).c_str()));
    if (!module_) return;
    auto init = reinterpret_cast<InitVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), kExportInitVexoMedia)));
    clear_ = reinterpret_cast<ClearVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(module_.get(), kExportClearVexoMedia)));
    if (!init || !clear_) return;
    handle_ = init(&engine_);
}

void LoadedEngine::Clear() {
    // From the destructor this runs before module_ is destroyed, so the DLL is still loaded during
    // the call.
    if (engine_ && clear_) clear_(handle_);
    engine_ = nullptr;
}

}  // namespace vexo::test
