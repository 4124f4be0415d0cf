/*
 * Starts a seed server on the paths of generated clips and reads its request log back by the
 * server's port, filtered by task hash.
 */
#include "tests/player_world/clip_seed.h"

namespace vexo::test {

namespace {
// A backstop should the test process vanish without stopping it.
constexpr unsigned kSeedLifetimeSeconds = 600;
}  // namespace

bool ClipSeed::Start(const ClipFile& clip, const SeedTuning& tuning, std::wstring* error) {
    return Start(std::vector<const ClipFile*>{&clip}, tuning, error);
}

bool ClipSeed::Start(const std::vector<const ClipFile*>& clips, const SeedTuning& tuning,
                     std::wstring* error) {
    seed::SeedOptions options;
    for (const ClipFile* clip : clips) options.files.push_back(clip->path());
    options.totalRate = tuning.totalRate;
    options.extraArgs = tuning.extraArgs;
    options.lifetimeSeconds = kSeedLifetimeSeconds;
    std::wstring ignored;
    // A caller may pass no error pointer; the reason then goes into a local string and is dropped.
    return server_.Start(options, error ? error : &ignored);
}

std::vector<SeedRequest> ClipSeed::Requests(const std::string& hash) const {
    std::vector<SeedRequest> all, matching;
    // A log that cannot be read gives an empty list, just as a log without a matching request
    // does.
    if (!ReadSeedLog(server_.port(), &all)) return matching;
    for (const SeedRequest& request : all)
        if (hash.empty() || request.hash == hash) matching.push_back(request);
    return matching;
}

}  // namespace vexo::test
