// VexoNet.ini, the stand-in's configuration in its install folder: seed
// servers, the downloads folder, limits, the terminal wait and ad addresses.
// The format is described in README.md.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vexo::net {

struct NetConfig {
    std::vector<std::string> seeds;  // base addresses, without a final "/"
    std::wstring downloadsFolder;    // without a final backslash
    int connections = 4;             // requests in flight in all
    int perSeed = 2;                 // requests in flight to one server
    DWORD idleTimeoutMs = 10000;     // a request that receives nothing this long has stalled
    DWORD requestTimeoutMs = 60000;  // limit of one whole request
    DWORD terminalWaitMs = 10000;    // how long Start waits for the terminal window
    std::wstring bufferAd, pauseAd, textAd;  // BufferAdQuery modes 1, 2, 3
    bool announceOpening = false;            // EngineFlags: kEngineFlagAnnounceOpening
    bool cloudOffered = false;               // QueryCloudStatus answers 0
    unsigned int liveRate = 65536;           // bytes per second a live task reports
};

// The folder of `module` (the install folder), without a final backslash.
std::wstring ModuleFolder(HMODULE module);

// Reads "<folder>\VexoNet.ini"; a missing file or key leaves the defaults
// (the downloads folder defaults to "<folder>\Downloads").
NetConfig LoadNetConfig(const std::wstring& folder);

}  // namespace vexo::net
