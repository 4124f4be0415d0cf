// What the HTTP tests share: a loopback peer per test, its counters read
// without the code under test, and the bytes of its generated streams.
#pragma once

#include "tests/support/loopback_peer.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::test {

// Byte i of the peer's /stream bodies is i % 251.
std::string StreamPattern(size_t size);

// The peer's counters from /__stats, -1 when they cannot be read.
struct PeerStats {
    int requests = -1;
    int open = -1;
};
PeerStats ReadStats(const LoopbackPeer& peer);

// Polls the peer (bounded) until `ready` holds for its counters; returns
// whether it did. The bound only keeps a failing test from hanging.
template <typename Predicate>
bool WaitForStats(const LoopbackPeer& peer, Predicate ready) {
    for (int i = 0; i < 300; ++i) {
        if (ready(ReadStats(peer))) return true;
        ::Sleep(50);
    }
    return false;
}

class PeerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer_.running()) << "the loopback peer did not start"; }
    std::wstring Url(const std::wstring& target) const { return peer_.Url(target); }

    LoopbackPeer peer_;
};

}  // namespace vexo::test
