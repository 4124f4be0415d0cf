// Delivers the engine's events to the player's callback. The callback is
// called with none of the engine's locks held, so a player that calls back
// into the engine (or closes it) from its handler cannot deadlock with us.
#pragma once

#include "controller/engine_interfaces.h"

#include <mutex>

namespace vexo::media {

class EventSender {
public:
    void SetSink(IVexoCallBack* sink) {
        std::lock_guard<std::mutex> lock(mutex_);
        sink_ = sink;
    }

    void Send(int code, int wParam, int lParam) {
        IVexoCallBack* sink;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sink = sink_;
        }
        if (sink) sink->OnEngineEvent(code, wParam, lParam);
    }

    void SendState(int state) { Send(kEngineEventStateChanged, 0, state); }

private:
    std::mutex mutex_;
    IVexoCallBack* sink_ = nullptr;
};

}  // namespace vexo::media
