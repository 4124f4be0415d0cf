// What every controller of the browser process shares: the live controller
// count, the engine libraries, GDI+ and the skin toolkit's registrations.
// All of it sits under one lock; the bootstrap threads load the libraries
// under it too, so two players starting at once load each library once.
#pragma once

#include "platform/gdi/gdiplus_session.h"
#include "platform/handle.h"

#include <atomic>
#include <mutex>
#include <string>

namespace vexo {

class ControllerProcess {
public:
    static ControllerProcess& Get();

    std::mutex& lock() { return lock_; }

    // Under lock(): the constructor and DestroyPlayer of every controller.
    // Returns the count after the change.
    int AddController() { return ++liveControllers_; }
    int RemoveController() { return liveControllers_ > 0 ? --liveControllers_ : 0; }
    int LiveControllers() const { return liveControllers_; }

    // Under lock(): the once-per-process part of a controller's
    // initialisation (install and data folders, settings, GDI+). The first
    // call decides; later calls return what it found.
    bool InitOnce(HMODULE ownModule, int osCode);
    // Under lock(): the skin toolkit's element and window classes are
    // registered before a controller's first skin load.
    void RegisterSkinClasses();

    // Under lock(): the engine libraries, loaded once and shared. Null when
    // the file does not load.
    HMODULE MediaModule(const std::wstring& installFolder);
    HMODULE NetModule(const std::wstring& installFolder);
    HMODULE LoadedNetModule() const { return netModule_.get(); }
    HMODULE LoadedMediaModule() const { return mediaModule_.get(); }

    // Under lock(), by the last controller: the skin toolkit's process-wide
    // state, GDI+ and the media library. The network library goes after the
    // network engine is cleared (ReleaseNetModule).
    void ReleaseLastController();
    void ReleaseNetModule() { netModule_.reset(); }

    // The keyword filter's switch, without the lock: every new controller
    // turns it on, its CreatePlayer sets it from the switch file, and the
    // link resolvers read it.
    void SetKeywordFilter(bool on) { keywordFilter_ = on; }
    bool KeywordFilter() const { return keywordFilter_; }
    // The pause-ads switch: on for every new controller, turned off and on by
    // the page's "pauseAD" call, and so shared by every player of the process
    // until the next one is created.
    void SetPauseAds(bool on) { pauseAds_ = on; }
    bool PauseAds() const { return pauseAds_; }

private:
    ControllerProcess() = default;

    std::mutex lock_;
    int liveControllers_ = 0;
    bool initDone_ = false;
    bool initSucceeded_ = false;
    bool skinClassesRegistered_ = false;
    GdiplusSession gdiplus_;
    UniqueModule mediaModule_;
    UniqueModule netModule_;
    std::atomic<bool> keywordFilter_{true};
    std::atomic<bool> pauseAds_{true};
};

// The module this code is linked into: the plug-in library, or a test program.
HMODULE OwnModule();

}  // namespace vexo
