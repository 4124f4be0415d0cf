/*
 * Fills an install folder, loads both engine libraries from it, wires them together and takes them
 * apart again. The media engine loads on a second thread while the calling thread brings up the
 * network engine, and the two meet at a join before any wiring. Until its engine is up, each of
 * media_ and netEngine_ stays null, and the Clear methods set them back to null.
 */
#include "tests/engines/player_engines.h"

#include "platform/thread.h"
#include "tests/net/module_paths.h"

namespace vexo::test {

PlayerEngines::PlayerEngines() {
    // NetInstall has put VexoNet.dll there; the rest of the installation joins it.
    for (const wchar_t* file : {kMediaEngineModule, kTerminalExecutable})
        ::CopyFileW(BesideTestProgram(file).c_str(), (folder() + L"\\" + file).c_str(), FALSE);
}

bool PlayerEngines::LoadMedia() {
    mediaModule_.reset(::LoadLibraryExW((folder() + L"\\" + kMediaEngineModule).c_str(), nullptr,
                                        LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!mediaModule_) return false;
    auto init = reinterpret_cast<InitVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(mediaModule_.get(), kExportInitVexoMedia)));
    // Looked up before init runs, so ClearMedia can hand back the handle even when init fills no
    // engine pointer.
    clearMedia_ = reinterpret_cast<ClearVexoMediaFn>(
        reinterpret_cast<void*>(::GetProcAddress(mediaModule_.get(), kExportClearVexoMedia)));
    if (!init) return false;
    IMediaEngine* engine = nullptr;
    mediaHandle_ = init(&engine);
    // Success is the filled pointer, whatever the handle.
    if (!engine) return false;
    engine->Configure(kMediaConfigureValue);
    media_ = engine;
    return true;
}

bool PlayerEngines::Bootstrap(HWND videoWindow, IVexoCallBack* sink, std::string* failed) {
    Thread loader;
    if (!loader.Start([this]() -> DWORD { return LoadMedia() ? 1 : 0; })) {
        *failed = "media loader thread";
        return false;
    }
    std::string netFailure;
    if (!net_.Load())
        netFailure = "VexoNet.dll from the install folder";
    else if (int started = net_.engine()->Start(); started != kEngineOk)
        netFailure = "network engine Start: " + std::to_string(started);
    else
        netEngine_ = net_.engine();
    // Joined before either failure is returned, because the loader writes this object's media
    // fields. Once it has ended they can be read here without a lock. If both sides failed, the
    // network failure is the one reported.
    DWORD loaded = loader.Join();
    if (!netFailure.empty()) {
        *failed = netFailure;
        return false;
    }
    if (loaded == 0) {
        *failed = "VexoPlayMedia.dll from the install folder";
        return false;
    }
    // The player relies on no result of these two but the offer's.
    media_->SetVideoWindow(videoWindow);
    // The engine gets the address of the field, not its value, so this object has to outlive the
    // attachment.
    if (int attached = media_->AttachNet(&netEngine_); attached != kEngineOk) {
        *failed = "AttachNet: " + std::to_string(attached);
        return false;
    }
    media_->SetEventSink(sink);
    return true;
}

void PlayerEngines::ClearMedia() {
    // The clear function lives inside the media library, so it must run before the module is
    // released. Zeroing the handle makes a second call skip it.
    if (clearMedia_ && mediaHandle_) clearMedia_(mediaHandle_);
    mediaHandle_ = 0;
    media_ = nullptr;
    mediaModule_.reset();
}

void PlayerEngines::ClearNet() {
    net_.Unload();
    netEngine_ = nullptr;
}

}  // namespace vexo::test
