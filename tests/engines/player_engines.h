// The two engines as the player has them: an install folder laid out like
// the desktop player's (VexoNet.dll, VexoPlayMedia.dll and VexoTerminal.exe
// side by side, VexoNet.ini beside the network engine), both libraries loaded
// from it with the altered search path, started and wired in the player's
// order, and released in the player's order.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/handle.h"
#include "tests/net/net_install.h"

#include <string>

namespace vexo::test {

class PlayerEngines {
public:
    PlayerEngines();
    PlayerEngines(const PlayerEngines&) = delete;
    PlayerEngines& operator=(const PlayerEngines&) = delete;
    ~PlayerEngines() { Release(); }

    bool WriteIni(const std::string& text) { return net_.WriteIni(text); }

    // The media engine is loaded and configured on a loader thread while the
    // network engine loads and starts; then the video window, the network
    // engine and, only once that is attached, the event sink. False with the
    // step that failed.
    bool Bootstrap(HWND videoWindow, IVexoCallBack* sink, std::string* failed);

    // _ClearVexoMedia and the media library's release.
    void ClearMedia();
    // _ClearVexoNet and the network library's release.
    void ClearNet();
    // Media first: its playback reads through the network engine until it ends.
    void Release() {
        ClearMedia();
        ClearNet();
    }

    IMediaEngine* media() const { return media_; }
    INetEngine* net() const { return netEngine_; }
    const std::wstring& folder() const { return net_.folder(); }
    // Where the network engine says the task's file is; empty for none.
    std::wstring TaskFile(const std::string& hash) const { return net_.TaskFile(hash); }

private:
    bool LoadMedia();

    NetInstall net_;
    UniqueModule mediaModule_;
    ClearVexoMediaFn clearMedia_ = nullptr;
    IMediaEngine* media_ = nullptr;
    int mediaHandle_ = 0;
    // The player's field: the media engine keeps its address (AttachNet).
    INetEngine* netEngine_ = nullptr;
};

}  // namespace vexo::test
