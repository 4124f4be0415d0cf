#include "services/identity/cafe_terminal.h"

#include "services/identity/version_info.h"

namespace vexo {

namespace {
const wchar_t kCafeDescription[] = L"VexoNbTerminal";
const wchar_t kVendor[] = L"Vexo Technology Co.,Ltd";
}  // namespace

int IsCafeTerminal(const std::wstring& file, const TrustCheck& verify) {
    // The description decides first: the standard terminal is never checked
    // for its signature.
    if (GetVersionString(file, L"FileDescription") != kCafeDescription) return 0;
    SignatureReport report;
    InspectSignature(file, report, verify);
    return (report.trust == 1 || report.trust == -1) && report.signerName == kVendor ? 1 : 0;
}

}  // namespace vexo
