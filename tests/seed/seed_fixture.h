// A seed server started from the test process with generated media files,
// and short ways to ask it things.
#pragma once

#include "tests/seed/http_client.h"
#include "tests/seed/json_value.h"
#include "tests/support/temp_dir.h"
#include "tools/seed/seed_launcher.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo::test {

// Reproducible bytes that look random, so a misplaced range cannot match.
std::string MediaBytes(size_t size, uint32_t seed);

// The task hash the server promises for a file: SHA-1 of "<name>|<size>".
std::string ExpectedHash(const std::string& name, size_t size);

class SeedTest : public ::testing::Test {
protected:
    static constexpr size_t kMediaSize = 600000;

    // Writes media.bin (kMediaSize bytes) and starts a server for it, plus
    // whatever `options` already holds.
    void StartSeed(seed::SeedOptions options = {});

    HttpReply Get(const std::string& path, const std::string& headers = "") {
        return Fetch(seed_.port(), "GET", path, headers);
    }
    HttpReply GetRange(const std::string& range) {
        return Get("/hash/" + hash_, "Range: bytes=" + range + "\r\n");
    }
    Json GetJson(const std::string& path);
    // POST /control; the server's answer (its state afterwards).
    Json Control(const std::string& body);
    Json Log() { return GetJson("/log")["requests"]; }

    TempDir dir_;
    std::string media_;
    std::string hash_;
    seed::SeedServer seed_;
};

}  // namespace vexo::test
