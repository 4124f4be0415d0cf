// Helpers the engine's slot implementations share: no exception leaves a
// slot, and hashes go into the player's 40-byte buffers.
#pragma once

#include "controller/engine_interfaces.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace vexo::net {

constexpr size_t kMaxLinkBytes = 8192;  // links and page addresses are read no further

// Runs a slot's body; an exception (out of memory) becomes a failure result.
template <typename Body>
int Guarded(Body body) {
    try {
        return body();
    } catch (...) {
        return kEngineUnsupported;
    }
}

// The 40 characters of a hash into the player's buffer, without a zero.
inline void WriteHash(char* out, const std::string& hash) {
    std::memcpy(out, hash.data(), std::min<size_t>(hash.size(), kTaskHashLength));
}

// The results that count as "the task is there" for the player.
inline bool Added(int result) {
    return result == kEngineOk || result == kNetTaskKnown || result == kNetTaskRunning;
}

}  // namespace vexo::net
