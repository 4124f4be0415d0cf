// Talking to a running seed server from a test: its request log and its
// fault and throttle switches.
#pragma once

#include <string>
#include <vector>

namespace vexo::test {

struct SeedRequest {
    std::string hash;
    long long first = -1;  // the range served; -1 for the whole file
    long long last = -1;
    int status = 0;
    long long bytesSent = 0;
    std::vector<std::string> faults;
    bool done = false;

    bool Has(const std::string& fault) const;
};

// GET /log; false when the server did not answer with a log.
bool ReadSeedLog(unsigned short port, std::vector<SeedRequest>* out);
// The body of a GET of `path` when the answer is 200; empty otherwise.
std::string SeedGet(unsigned short port, const std::string& path);
// POST /control with a JSON body; true on 200.
bool ControlSeed(unsigned short port, const std::string& json);

}  // namespace vexo::test
