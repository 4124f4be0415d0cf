/*
 * Computes the bytes that stream tests compare against and parses the peer's text counters into a
 * PeerStats.
 */
#include "tests/http/peer_fixture.h"

#include <cstdio>

namespace vexo::test {

std::string StreamPattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

PeerStats ReadStats(const LoopbackPeer& peer) {
    PeerStats stats;
    std::string text = peer.Get("/__stats");
    // A partly matching reply may already have set requests, so a new PeerStats restores -1 in
    // both.
    if (std::sscanf(text.c_str(), "requests=%d\nopen=%d", &stats.requests, &stats.open) != 2)
        return PeerStats();
    return stats;
}

}  // namespace vexo::test
