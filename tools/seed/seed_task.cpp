/*
 * Builds the task hash and link of a file from its name and size alone, without opening it; the
 * link embeds the hash.
 */
#include "tools/seed/seed_task.h"

#include "platform/text.h"

#include <windows.h>
#include <wincrypt.h>

namespace vexo::seed {

namespace {
// Declared before the hash in SeedTaskHash, so it is destroyed after it: the hash must go before
// its provider is released.
struct CryptoProvider {
    HCRYPTPROV h = 0;
    ~CryptoProvider() {
        if (h) ::CryptReleaseContext(h, 0);
    }
};
struct CryptoHash {
    HCRYPTHASH h = 0;
    ~CryptoHash() {
        if (h) ::CryptDestroyHash(h);
    }
};
}  // namespace

std::string SeedTaskHash(const std::wstring& fileName, uint64_t size) {
    std::string text = ToBytes(fileName, CP_UTF8) + "|" + std::to_string(size);
    CryptoProvider provider;
    CryptoHash hash;
    BYTE digest[20];
    DWORD length = sizeof digest;
    // CRYPT_VERIFYCONTEXT asks for no stored key container, which hashing does not need.
    if (!::CryptAcquireContextW(&provider.h, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
        !::CryptCreateHash(provider.h, CALG_SHA1, 0, 0, &hash.h) ||
        !::CryptHashData(hash.h, reinterpret_cast<const BYTE*>(text.data()),
                         static_cast<DWORD>(text.size()), 0) ||
        !::CryptGetHashParam(hash.h, HP_HASHVAL, digest, &length, 0))
        return {};
    std::string out;
    // Two digits per byte keep leading zeros, so 20 bytes give 40 characters.
    for (DWORD i = 0; i < length; ++i) out += FormatA("%02x", digest[i]);
    return out;
}

std::wstring SeedTaskLink(const std::wstring& fileName, uint64_t size) {
    // Here the size comes first, while the hashed text starts with the name. A failed hash leaves
    // its field empty.
    return FormatW(L"vexo://%llu|%hs|%ls|", static_cast<unsigned long long>(size),
                   SeedTaskHash(fileName, size).c_str(), fileName.c_str());
}

}  // namespace vexo::seed
