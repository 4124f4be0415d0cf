// The library's two exports: an engine per call of _InitVexoMedia, known by
// a small handle until _ClearVexoMedia ends it.
#include "standins/media/gdiplus_share.h"
#include "standins/media/media_engine.h"
#include "standins/media/no_throw.h"
#include "standins/media/playback.h"

#include "controller/engine_interfaces.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, std::unique_ptr<vexo::media::MediaEngine>> engines;
    // Engines cleared from inside one of their own events: their playback
    // thread cannot join itself, so they end at the next call from elsewhere.
    std::vector<std::unique_ptr<vexo::media::MediaEngine>> deferred;
    int next = 1;
};

// Never destroyed: ending engines at unload would join threads under the
// loader lock. A player clears its engines before it unloads us.
Registry& Engines() {
    static Registry* registry = new Registry;
    return *registry;
}

void EndDeferred() {
    if (vexo::media::OnAnyPlaybackThread()) return;
    std::vector<std::unique_ptr<vexo::media::MediaEngine>> ending;
    {
        Registry& r = Engines();
        std::lock_guard<std::mutex> lock(r.mutex);
        ending.swap(r.deferred);
    }
    for (auto& engine : ending) {
        engine.reset();
        vexo::media::ReleaseGdiplus();
    }
}

}  // namespace

extern "C" int __cdecl InitVexoMedia(vexo::IMediaEngine** engine) {
    using namespace vexo::media;
    return NoThrow(0, [&] {
        if (!engine) return 0;
        *engine = nullptr;
        EndDeferred();
        auto created = std::make_unique<MediaEngine>();
        MediaEngine* made = created.get();
        if (!AcquireGdiplus()) return 0;
        int handle = 0;
        try {
            Registry& r = Engines();
            std::lock_guard<std::mutex> lock(r.mutex);
            handle = r.next++;
            r.engines.emplace(handle, std::move(created));
        } catch (...) {
            ReleaseGdiplus();
            throw;
        }
        // Filled last: the player judges success by the pointer alone.
        *engine = made;
        return handle;
    });
}

extern "C" int __cdecl ClearVexoMedia(int handle) {
    using namespace vexo::media;
    return NoThrow(0, [&] {
        EndDeferred();
        std::unique_ptr<MediaEngine> engine;
        {
            Registry& r = Engines();
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = r.engines.find(handle);
            if (it == r.engines.end()) return 0;
            engine = std::move(it->second);
            r.engines.erase(it);
        }
        if (OnAnyPlaybackThread()) {
            engine->Close();
            engine->SetEventSink(nullptr);
            Registry& r = Engines();
            std::lock_guard<std::mutex> lock(r.mutex);
            r.deferred.push_back(std::move(engine));
            return 0;
        }
        // Stops and joins the playback thread, outside the registry lock.
        engine.reset();
        ReleaseGdiplus();
        return 0;
    });
}
