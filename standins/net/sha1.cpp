/*
 * Wraps a CryptoAPI hash object for incremental use and adds one-shot and hex helpers. Set-up and
 * hashing errors are remembered in the object, not reported at once, so callers need to check only
 * Final. The hex helpers convert between the 20-byte digest and its 40-character text.
 */
#include "standins/net/sha1.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cctype>

namespace vexo::net {

Sha1::Sha1() {
    HCRYPTPROV provider = 0;
    // A verify context needs no stored key container, which hashing has no use for.
    if (!::CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
        return;
    // Stored before the hash is created, so the destructor releases the provider even if that step
    // fails.
    provider_ = provider;
    HCRYPTHASH hash = 0;
    if (::CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash)) hash_ = hash;
}

Sha1::~Sha1() {
    // The hash belongs to the provider and has to go first.
    if (hash_) ::CryptDestroyHash(hash_);
    if (provider_) ::CryptReleaseContext(provider_, 0);
}

void Sha1::Update(const void* data, size_t size) {
    const BYTE* p = static_cast<const BYTE*>(data);
    while (ok() && !failed_ && size > 0) {
        // CryptHashData takes a 32-bit length, so larger buffers go in steps of at most 1 GiB.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        // One failure is final: the loop ends, later calls do nothing and Final returns false.
        if (!::CryptHashData(hash_, p, chunk, 0)) failed_ = true;
        p += chunk;
        size -= chunk;
    }
}

bool Sha1::Final(Sha1Digest* digest) {
    if (!ok() || failed_) return false;
    DWORD length = static_cast<DWORD>(digest->size());
    // Reading the value closes the hash; CryptoAPI accepts no more data for it afterwards.
    return ::CryptGetHashParam(hash_, HP_HASHVAL, digest->data(), &length, 0) &&
           length == digest->size();
}

bool Sha1Of(const void* data, size_t size, Sha1Digest* digest) {
    Sha1 sha;
    sha.Update(data, size);
    return sha.Final(digest);
}

std::string DigestHex(const Sha1Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(40);
    for (unsigned char b : digest) {
        // High half first: 0xA7 becomes "a7".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string Sha1Hex(const void* data, size_t size) {
    Sha1Digest digest;
    return Sha1Of(data, size, &digest) ? DigestHex(digest) : std::string();
}

bool ParseDigestHex(const std::string& hex, Sha1Digest* digest) {
    if (hex.size() != 40) return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < 20; ++i) {
        int hi = value(hex[2 * i]), lo = value(hex[2 * i + 1]);
        // Bytes before the bad digit are already stored, so the digest means something only when
        // the result is true.
        if (hi < 0 || lo < 0) return false;
        (*digest)[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace vexo::net
