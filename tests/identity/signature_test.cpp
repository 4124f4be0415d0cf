/*
 * Checks how a file's signature is turned into a trust level and a signer name. The mapping from
 * system answers to levels is tested by itself, then the system's check runs on real files, and
 * last the report that joins level and name. A check passed in by the caller can replace the
 * system's, which gives answers the prepared files do not.
 */
#include "services/identity/signature.h"

#include "tests/identity/fixtures.h"

#include <gtest/gtest.h>

using namespace vexo;
using test::IdentityFixture;

namespace {
const wchar_t kVendor[] = L"Vexo Technology Co.,Ltd";
}  // namespace

TEST(SignatureTrust, SystemAnswersMapToTrustLevels) {
    // The codes are kept unsigned because values from 0x80000000 up do not fit a LONG without
    // narrowing; the cast happens at the call.
    struct Case {
        unsigned long result;
        short trust;
    };
    const Case cases[] = {
        {0x00000000, 1},   // trusted
        {0x800B0101, 1},   // certificate expired
        {0x800B0100, 0},   // no signature
        {0x80096010, 0},   // bad digest
        {0x800B0004, -1},  // subject not trusted
        {0x80096001, -1},  // system error
        {0x800B0111, -1},  // explicitly distrusted
        {0x800B0109, -1},  // untrusted root
        {0x80004005, -1},  // anything else
    };
    // An expired certificate maps to 1 like a good one, and codes without a rule of their own fall
    // to -1, not 0.
    for (const Case& c : cases)
        EXPECT_EQ(MapTrustResult(static_cast<LONG>(c.result)), c.trust) << std::hex << c.result;
}

TEST(SignatureTrust, RealCheckOfSignedUnsignedAndTamperedFiles) {
    EXPECT_EQ(static_cast<unsigned long>(VerifyFileTrust(IdentityFixture(L"cafe_terminal.exe"))),
              0x800B0100ul);
    EXPECT_EQ(VerifyFileTrust(IdentityFixture(L"cafe_vexo.exe")), 0);

    test::TempDir dir;
    std::wstring tampered = test::TamperedCopy(dir, L"cafe_vexo.exe");
    // TamperedCopy returns an empty path on failure, which must not reach the checks below.
    ASSERT_FALSE(tampered.empty());
    EXPECT_EQ(static_cast<unsigned long>(VerifyFileTrust(tampered)), 0x80096010ul);

    SignatureReport report;
    InspectSignature(tampered, report);
    EXPECT_EQ(report.trust, 0);
}

TEST(SignatureReportOf, NamesTheSigner) {
    struct Case {
        const wchar_t* file;
        short trust;
        const wchar_t* signer;
    };
    const Case cases[] = {
        {L"cafe_vexo.exe", 1, kVendor},
        {L"cafe_other.exe", 1, L"Other Media Co.,Ltd"},
        {L"cafe_expired.exe", 1, kVendor},
        {L"cafe_terminal.exe", 0, L""},
        {L"plain_program.exe", 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        SignatureReport report;
        // The old name must be overwritten: the unsigned rows expect an empty signer, not the
        // leftover.
        report.signerName = L"stale";
        InspectSignature(IdentityFixture(c.file), report);
        EXPECT_EQ(report.trust, c.trust);
        EXPECT_EQ(report.signerName, c.signer);
    }
}

TEST(SignatureReportOf, TrustComesFromTheGivenCheck) {
    std::wstring asked;
    SignatureReport report;
    // The real check accepts this file, so a trust of -1 can come only from the answer given here.
    // The signer's name is still read from the file.
    InspectSignature(IdentityFixture(L"cafe_vexo.exe"), report, [&](const std::wstring& file) {
        asked = file;
        return static_cast<LONG>(0x800B0004);
    });
    EXPECT_EQ(asked, IdentityFixture(L"cafe_vexo.exe"));
    EXPECT_EQ(report.trust, -1);
    EXPECT_EQ(report.signerName, kVendor);
}
