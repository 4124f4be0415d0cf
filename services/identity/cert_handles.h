// Owners for the certificate stores, cryptographic messages and certificate
// contexts that reading a file's signature hands out.
#pragma once

#include "platform/handle.h"

#include <windows.h>
#include <wincrypt.h>

namespace vexo {

struct CertStoreTraits {
    using Type = HCERTSTORE;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::CertCloseStore(h, 0); }
};

struct CryptMsgTraits {
    using Type = HCRYPTMSG;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::CryptMsgClose(h); }
};

struct CertContextTraits {
    using Type = PCCERT_CONTEXT;
    static Type invalid() { return nullptr; }
    static void close(Type h) { ::CertFreeCertificateContext(h); }
};

using UniqueCertStore = Unique<CertStoreTraits>;
using UniqueCryptMsg = Unique<CryptMsgTraits>;
using UniqueCertContext = Unique<CertContextTraits>;

}  // namespace vexo
