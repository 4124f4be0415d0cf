/*
 * Hashes a byte range through the Windows CryptoAPI and formats the digest as hexadecimal text.
 * The output is assigned last, after every system call has succeeded.
 */
#include "services/util/md5.h"

#include "platform/text.h"
#include "services/util/crypt_handles.h"

#include <algorithm>

namespace vexo {

namespace {
// CryptHashData takes a 32-bit length; longer data is fed in pieces.
constexpr uint64_t kMaxPiece = 4096000000ull;
}  // namespace

bool Md5Hex(const void* data, uint64_t length, std::wstring& hex) {
    if (!data) return false;
    UniqueCryptProv provider;
    if (!::CryptAcquireContextW(provider.put(), nullptr, nullptr, PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT))
        return false;
    UniqueCryptHash hash;
    if (!::CryptCreateHash(provider.get(), CALG_MD5, 0, 0, hash.put())) return false;

    const BYTE* next = static_cast<const BYTE*>(data);
    uint64_t left = length;
    // Runs at least once, so zero length still hashes an empty piece. 5,000,000,000 bytes go in as
    // 4,096,000,000 and then 904,000,000.
    do {
        DWORD piece = static_cast<DWORD>(std::min(left, kMaxPiece));
        if (!::CryptHashData(hash.get(), next, piece, 0)) return false;
        next += piece;
        left -= piece;
    } while (left > 0);

    DWORD size = 0;
    DWORD sizeLength = sizeof size;
    // Asks for the digest size first, which is 16 for MD5; the limit of 64 keeps the second query
    // within value.
    if (!::CryptGetHashParam(hash.get(), HP_HASHSIZE, reinterpret_cast<BYTE*>(&size),
                             &sizeLength, 0) ||
        size == 0 || size > 64)
        return false;
    BYTE value[64];
    if (!::CryptGetHashParam(hash.get(), HP_HASHVAL, value, &size, 0)) return false;

    std::wstring text;
    for (DWORD i = 0; i < size; ++i) text += FormatW(L"%02X", value[i]);
    hex = text;
    return true;
}

}  // namespace vexo
