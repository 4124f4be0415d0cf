#include "services/identity/cafe_terminal.h"

#include "tests/identity/fixtures.h"

#include <gtest/gtest.h>

using namespace vexo;
using test::IdentityFixture;

TEST(CafeTerminal, DescriptionAndVendorSignatureBothCount) {
    struct Case {
        const wchar_t* file;
        int cafe;
    };
    const Case cases[] = {
        {L"cafe_vexo.exe", 1},           // described as the cafe terminal, signed by the vendor
        {L"cafe_expired.exe", 1},        // ... with a certificate that has expired
        {L"cafe_terminal.exe", 0},       // not signed
        {L"cafe_other.exe", 0},          // signed by another organisation
        {L"standard_vexo.exe", 0},       // the standard terminal
        {L"plain_program.exe", 0},       // no version resource
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCafeTerminal(IdentityFixture(c.file)), c.cafe) << c.file;
    EXPECT_EQ(IsCafeTerminal(test::MissingProgram()), 0);
}

TEST(CafeTerminal, TamperedTerminalIsNotTheCafeEdition) {
    test::TempDir dir;
    std::wstring tampered = test::TamperedCopy(dir, L"cafe_vexo.exe");
    ASSERT_FALSE(tampered.empty());
    EXPECT_EQ(IsCafeTerminal(tampered), 0);
}

TEST(CafeTerminal, StandardTerminalsSignatureIsNeverChecked) {
    int calls = 0;
    auto counting = [&](const std::wstring&) {
        ++calls;
        return 0L;
    };
    EXPECT_EQ(IsCafeTerminal(IdentityFixture(L"standard_vexo.exe"), counting), 0);
    EXPECT_EQ(IsCafeTerminal(IdentityFixture(L"plain_program.exe"), counting), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(IsCafeTerminal(IdentityFixture(L"cafe_vexo.exe"), counting), 1);
    EXPECT_EQ(calls, 1);
}

// Answers the system's check can give that real files here cannot produce:
// a present but untrusted signature still counts when the vendor signed it.
TEST(CafeTerminal, UntrustedVendorSignatureCounts) {
    struct Case {
        const wchar_t* file;
        unsigned long answer;
        int cafe;
    };
    const Case cases[] = {
        {L"cafe_vexo.exe", 0x800B0004, 1},   // subject not trusted
        {L"cafe_vexo.exe", 0x800B0111, 1},   // explicitly distrusted
        {L"cafe_vexo.exe", 0x800B0101, 1},   // certificate expired
        {L"cafe_vexo.exe", 0x800B0100, 0},   // no signature
        {L"cafe_vexo.exe", 0x80096010, 0},   // bad digest
        {L"cafe_other.exe", 0x800B0004, 0},  // untrusted, and not the vendor
        {L"cafe_terminal.exe", 0x800B0004, 0},  // no signer to name
    };
    for (const Case& c : cases) {
        auto answer = [&](const std::wstring&) { return static_cast<LONG>(c.answer); };
        EXPECT_EQ(IsCafeTerminal(IdentityFixture(c.file), answer), c.cafe)
            << c.file << " " << std::hex << c.answer;
    }
}
