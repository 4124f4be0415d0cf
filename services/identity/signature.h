// The Authenticode signature of a file: whether the system trusts it and who
// signed it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vexo {

struct SignatureReport {
    // 1 trusted (an expired certificate included), 0 not signed or damaged,
    // -1 signed but not trusted, or not checkable.
    short trust = 0;
    // Simple display name of the signing certificate's subject; empty when
    // it cannot be read.
    std::wstring signerName;
};

// Asks the system whether the file's signature is trusted and returns its
// answer (0 or an HRESULT-style code such as 0x800B0100 for "no signature").
using TrustCheck = std::function<LONG(const std::wstring& file)>;

// The system's check: WinVerifyTrust with the generic Authenticode action,
// no user interface and no revocation checking.
LONG VerifyFileTrust(const std::wstring& file);

// Trust level of a check's answer.
short MapTrustResult(LONG result);

// Fills the report for the file; `verify` stands in for the system's check
// where its answers cannot be produced with real files.
void InspectSignature(const std::wstring& file, SignatureReport& report,
                      const TrustCheck& verify = VerifyFileTrust);

}  // namespace vexo
