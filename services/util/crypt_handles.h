// Owners for CryptoAPI provider contexts and hash objects.
#pragma once

#include "platform/handle.h"

#include <windows.h>
#include <wincrypt.h>

namespace vexo {

// Declare the provider's owner before the hash's: locals are destroyed in reverse order, and a
// hash must be destroyed before its provider context is released.
struct CryptProvTraits {
    using Type = HCRYPTPROV;
    static Type invalid() { return 0; }
    static void close(Type h) { ::CryptReleaseContext(h, 0); }
};

struct CryptHashTraits {
    using Type = HCRYPTHASH;
    // Zero marks an owner that holds no hash.
    static Type invalid() { return 0; }
    static void close(Type h) { ::CryptDestroyHash(h); }
};

using UniqueCryptProv = Unique<CryptProvTraits>;
using UniqueCryptHash = Unique<CryptHashTraits>;

}  // namespace vexo
