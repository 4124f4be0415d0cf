// Loads VexoPlayMedia.dll the way the player does: from a folder by file
// name, the two exports by name, calls through IMediaEngine only.
#pragma once

#include "controller/engine_interfaces.h"
#include "platform/handle.h"

#include <string>

namespace vexo::test {

// The folder of the running test program (the DLL is copied next to it).
std::wstring ProgramFolder();

class LoadedEngine {
public:
    LoadedEngine();
    LoadedEngine(const LoadedEngine&) = delete;
    LoadedEngine& operator=(const LoadedEngine&) = delete;
    ~LoadedEngine() { Clear(); }

    bool ok() const { return engine_ != nullptr; }
    IMediaEngine* get() const { return engine_; }
    IMediaEngine* operator->() const { return engine_; }
    // _ClearVexoMedia; later calls do nothing.
    void Clear();
    ClearVexoMediaFn clearFn() const { return clear_; }
    int handle() const { return handle_; }

private:
    UniqueModule module_;
    ClearVexoMediaFn clear_ = nullptr;
    IMediaEngine* engine_ = nullptr;
    int handle_ = 0;
};

}  // namespace vexo::test
