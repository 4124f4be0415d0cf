// A seed server's manifest ("GET /manifest?piece=N", JSON): which files it
// serves by task hash, their sizes and the SHA-1 of every N-byte piece.
#pragma once

#include "standins/net/sha1.h"

#include <string>
#include <vector>

namespace vexo::net {

struct ManifestEntry {
    unsigned long long size = 0;
    unsigned int pieceSize = 0;
    std::vector<Sha1Digest> pieces;
};

enum class ManifestLookup { Found, NotListed, Malformed };

// The address of the manifest of the seed at `base` ("http://host:port").
std::string ManifestUrl(const std::string& base, unsigned int pieceSize);
// The address of one file of that seed.
std::string SeedFileUrl(const std::string& base, const std::string& hash);

// Finds `hash` (lower-case hex) in a manifest's text. A listed file whose
// piece count does not fit its size and the piece size is Malformed.
ManifestLookup FindInManifest(const std::string& json, const std::string& hash, ManifestEntry* out);

}  // namespace vexo::net
