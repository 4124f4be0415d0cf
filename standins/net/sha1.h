// SHA-1 through CryptoAPI: task hashes, torrent info-hashes and the check of
// every downloaded piece.
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace vexo::net {

using Sha1Digest = std::array<unsigned char, 20>;

// Incremental SHA-1. ok() is false when CryptoAPI could not be set up; Final
// then returns false.
class Sha1 {
public:
    Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;
    ~Sha1();

    bool ok() const { return hash_ != 0; }
    void Update(const void* data, size_t size);
    bool Final(Sha1Digest* digest);

private:
    unsigned long provider_ = 0;  // HCRYPTPROV
    unsigned long hash_ = 0;      // HCRYPTHASH
    bool failed_ = false;
};

bool Sha1Of(const void* data, size_t size, Sha1Digest* digest);
// Lower-case hex, 40 characters; empty when hashing failed.
std::string Sha1Hex(const void* data, size_t size);
std::string DigestHex(const Sha1Digest& digest);
// 40 hex digits (any case) into a digest.
bool ParseDigestHex(const std::string& hex, Sha1Digest* digest);

}  // namespace vexo::net
