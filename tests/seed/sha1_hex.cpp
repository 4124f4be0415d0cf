/*
 * Hashes a byte string with SHA-1 through CryptoAPI and returns the digest as hex text. Small
 * structs own the two handles, so every return releases them, the hash before its provider because
 * it is declared later. If any call fails, the result is an empty string.
 */
#include "tests/seed/sha1_hex.h"

#include <windows.h>
#include <wincrypt.h>

namespace vexo::test {

namespace {
struct Provider {
    HCRYPTPROV h = 0;
    ~Provider() {
        if (h) ::CryptReleaseContext(h, 0);
    }
};
struct Hash {
    HCRYPTHASH h = 0;
    ~Hash() {
        if (h) ::CryptDestroyHash(h);
    }
};
}  // namespace

std::string Sha1Hex(const std::string& bytes) {
    Provider provider;
    Hash hash;
    BYTE digest[20];
    DWORD size = sizeof digest;
    if (!::CryptAcquireContextW(&provider.h, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
        !::CryptCreateHash(provider.h, CALG_SHA1, 0, 0, &hash.h) ||
        !::CryptHashData(hash.h, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()), 0) ||
        !::CryptGetHashParam(hash.h, HP_HASHVAL, digest, &size, 0))
        return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (DWORD i = 0; i < size; ++i) {
        // High half first: the byte 0x3a becomes "3", then "a".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

}  // namespace vexo::test
