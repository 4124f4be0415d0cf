// Tells whether the installed terminal process is the internet-café edition:
// its description and the organisation that signed it.
#pragma once

#include "services/identity/signature.h"

#include <string>

namespace vexo {

// 1 when the file describes itself as the café terminal and is signed by the
// product's vendor (a signature the system does not trust counts as long as
// it is there); 0 otherwise, and for every failure.
int IsCafeTerminal(const std::wstring& file, const TrustCheck& verify = VerifyFileTrust);

}  // namespace vexo
