/*
 * Holds the one object through which the controllers share settings, GDI+, skin registrations and
 * the engine libraries. Each part is set up on first demand and remembered, so a caller holding
 * lock() can simply ask for it again. The last controller gives back the skin store, GDI+ and the
 * media library, while the settings result and the registration mark stay.
 */
#include "controller/process_state.h"

#include "controller/engine_interfaces.h"
#include "platform/window/window_class.h"
#include "services/settings/settings_startup.h"
#include "skin/buttons/button_elements.h"
#include "skin/skin_store.h"
#include "skin/sliders/slider_elements.h"
#include "skin/text/text_elements.h"
#include "skin/windows/player_windows.h"

namespace vexo {

namespace {

UniqueModule LoadFromFolder(const std::wstring& folder, const wchar_t* file) {
    const std::wstring path = folder + L"\\" + file;
    // The altered search path makes Windows look for the library's own dependencies in its folder;
    // it needs an absolute path.
    return UniqueModule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace

ControllerProcess& ControllerProcess::Get() {
    // Never destroyed: a library's static destructors run under the loader
    // lock, where neither GDI+ nor FreeLibrary may be called. The last
    // controller releases what needs releasing.
    static ControllerProcess* const process = new ControllerProcess();
    return *process;
}

HMODULE OwnModule() { return ThisModule(); }

bool ControllerProcess::InitOnce(HMODULE ownModule, int osCode) {
    if (!initDone_) {
        // Set before the attempt, so a failed initialisation is not repeated.
        initDone_ = true;
        initSucceeded_ = InitProcessSettings(ownModule, osCode);
    }
    // GDI+ again after a last controller stopped it.
    if (initSucceeded_ && !gdiplus_.started()) gdiplus_.Start();
    return initSucceeded_;
}

void ControllerProcess::RegisterSkinClasses() {
    if (skinClassesRegistered_) return;
    RegisterTextElements();
    RegisterButtonElements();
    RegisterSliderElements();
    RegisterPlayerWindows();
    skinClassesRegistered_ = true;
}

HMODULE ControllerProcess::MediaModule(const std::wstring& installFolder) {
    // A failed load leaves the handle empty, so the next call tries again.
    if (!mediaModule_) mediaModule_ = LoadFromFolder(installFolder, kMediaEngineModule);
    return mediaModule_.get();
}

HMODULE ControllerProcess::NetModule(const std::wstring& installFolder) {
    if (!netModule_) netModule_ = LoadFromFolder(installFolder, kNetEngineModule);
    return netModule_.get();
}

void ControllerProcess::ReleaseLastController() {
    // Any GDI+ object the store holds must be gone before GDI+ stops.
    ReleaseSkinStore();
    gdiplus_.Stop();
    mediaModule_.reset();
}

}  // namespace vexo
