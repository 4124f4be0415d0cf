// A seed server on this machine serving generated clips, for VexoNet.ini's
// [seeds]: started for the clips, its base address handed out, stopped when
// the object goes.
#pragma once

#include "tests/net/seed_control.h"
#include "tests/player_world/clip_file.h"
#include "tools/seed/seed_launcher.h"

#include <string>
#include <vector>

namespace vexo::test {

struct SeedTuning {
    unsigned totalRate = 0;               // bytes per second over all connections; 0: no limit
    std::vector<std::wstring> extraArgs;  // more server flags, e.g. L"--drop-after", L"1000"
};

class ClipSeed {
public:
    ClipSeed() = default;
    ClipSeed(const ClipSeed&) = delete;
    ClipSeed& operator=(const ClipSeed&) = delete;

    // Serves the clip (files must outlive the server); false with the reason
    // in *error.
    bool Start(const ClipFile& clip, const SeedTuning& tuning = {}, std::wstring* error = nullptr);
    bool Start(const std::vector<const ClipFile*>& clips, const SeedTuning& tuning,
               std::wstring* error);
    void Stop() { server_.Stop(); }

    bool running() const { return server_.running(); }
    unsigned short port() const { return server_.port(); }
    // "http://127.0.0.1:<port>", the form VexoNet.ini's seedN takes.
    std::wstring BaseUrl() const { return server_.BaseUrl(); }
    seed::SeedServer& server() { return server_; }
    // The requests of one task the server logged (every task when `hash` is empty).
    std::vector<SeedRequest> Requests(const std::string& hash = {}) const;

private:
    seed::SeedServer server_;
};

}  // namespace vexo::test
