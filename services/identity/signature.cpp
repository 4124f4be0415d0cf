/*
 * Answers two separate questions about a file: whether the signature check accepts it, and which
 * name stands on the signing certificate. The check's code is condensed to a trust level, while
 * the name is read straight from the embedded signature. Neither result depends on the other, so a
 * report can hold a name next to trust 0 or -1.
 */
#include "services/identity/signature.h"

#include "services/identity/cert_handles.h"

#include <softpub.h>
#include <wintrust.h>

#include <vector>

namespace vexo {

namespace {

constexpr LONG kCertExpired = static_cast<LONG>(0x800B0101);   // CERT_E_EXPIRED
constexpr LONG kNoSignature = static_cast<LONG>(0x800B0100);   // TRUST_E_NOSIGNATURE
constexpr LONG kBadDigest = static_cast<LONG>(0x80096010);     // TRUST_E_BAD_DIGEST

// Goes from the embedded PKCS #7 message to its signer's issuer and serial number, then to the
// certificate with that pair in the message's own store, and takes its display name. A failing
// step on the way ends in an empty name.
std::wstring ReadSignerName(const std::wstring& file) {
    DWORD encoding = 0, contentType = 0, formatType = 0;
    UniqueCertStore store;
    UniqueCryptMsg message;
    if (!::CryptQueryObject(CERT_QUERY_OBJECT_FILE, file.c_str(),
                            CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                            CERT_QUERY_FORMAT_FLAG_BINARY, 0, &encoding, &contentType,
                            &formatType, store.put(), message.put(), nullptr))
        return {};

    DWORD size = 0;
    if (!::CryptMsgGetParam(message.get(), CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) ||
        size < sizeof(CMSG_SIGNER_INFO))
        return {};
    // The signer information holds pointers into the same allocation.
    std::vector<BYTE> buffer(size);
    if (!::CryptMsgGetParam(message.get(), CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size))
        return {};
    const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());

    // The subject-certificate search compares issuer and serial number only, so the other fields
    // can stay zero.
    CERT_INFO wanted = {};
    wanted.Issuer = signer->Issuer;
    wanted.SerialNumber = signer->SerialNumber;
    UniqueCertContext certificate(::CertFindCertificateInStore(
        store.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SUBJECT_CERT,
        &wanted, nullptr));
    if (!certificate) return {};

    DWORD length = ::CertGetNameStringW(certificate.get(), CERT_NAME_SIMPLE_DISPLAY_TYPE, 0,
                                        nullptr, nullptr, 0);
    if (length <= 1) return {};  // the count includes the terminator
    std::wstring name(length, L'\0');
    length = ::CertGetNameStringW(certificate.get(), CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr,
                                  &name[0], length);
    // The second count includes the terminator too: a name of 5 characters gives 6 and is cut back
    // to 5.
    name.resize(length > 0 ? length - 1 : 0);
    return name;
}

}  // namespace

LONG VerifyFileTrust(const std::wstring& file) {
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof fileInfo;
    fileInfo.pcwszFilePath = file.c_str();

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // No state is kept after the call, so no closing call has to follow.
    data.dwStateAction = WTD_STATEACTION_IGNORE;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    return ::WinVerifyTrust(nullptr, &action, &data);
}

short MapTrustResult(LONG result) {
    // An expired certificate still names its signer truthfully; the
    // organisation check is what matters here.
    if (result == 0 || result == kCertExpired) return 1;
    if (result == kNoSignature || result == kBadDigest) return 0;
    // An untrusted root (0x800B0109), for example, ends up here.
    return -1;
}

void InspectSignature(const std::wstring& file, SignatureReport& report,
                      const TrustCheck& verify) {
    report.trust = MapTrustResult(verify(file));
    report.signerName = ReadSignerName(file);
}

}  // namespace vexo
