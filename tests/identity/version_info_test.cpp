/*
 * Checks two readings of a file's version resource: the fixed numeric version, printed with dots,
 * and the named strings of a language block. Both give an empty text when there is nothing to
 * read, so callers get no separate error.
 */
#include "services/identity/version_info.h"

#include "tests/identity/fixtures.h"

#include <gtest/gtest.h>

using namespace vexo;
using test::IdentityFixture;

TEST(FileVersionText, IsTheFixedVersionInOrder) {
    EXPECT_EQ(GetFileVersionText(IdentityFixture(L"cafe_terminal.exe")), L"5.9.133.0");
    EXPECT_EQ(GetFileVersionText(IdentityFixture(L"standard_terminal.exe")), L"3.1.0.12");
    // Signing leaves the version resource alone.
    EXPECT_EQ(GetFileVersionText(IdentityFixture(L"cafe_vexo.exe")), L"5.9.133.0");
}

TEST(FileVersionText, EmptyWithoutVersionResource) {
    EXPECT_EQ(GetFileVersionText(IdentityFixture(L"plain_program.exe")), L"");
    EXPECT_EQ(GetFileVersionText(test::MissingProgram()), L"");
}

TEST(VersionString, ComesFromTheFirstListedTranslation) {
    const std::wstring cafe = IdentityFixture(L"cafe_terminal.exe");
    // The Chinese block is listed first; the English block says otherwise.
    EXPECT_EQ(GetVersionString(cafe, L"FileVersion"), L"5, 9, 133, 0");
    EXPECT_EQ(GetVersionString(cafe, L"ProductVersion"), L"5.9");
    EXPECT_EQ(GetVersionString(cafe, L"FileDescription"), L"VexoNbTerminal");
    EXPECT_EQ(GetVersionString(IdentityFixture(L"standard_terminal.exe"), L"FileDescription"),
              L"VexoTerminal");
}

// Three causes give the same empty answer: a name the resource lacks, a file without a version
// resource, and a file that does not exist.
TEST(VersionString, EmptyForMissingNamesAndFiles) {
    EXPECT_EQ(GetVersionString(IdentityFixture(L"standard_terminal.exe"), L"ProductVersion"),
              L"");
    EXPECT_EQ(GetVersionString(IdentityFixture(L"cafe_terminal.exe"), L"Comments"), L"");
    EXPECT_EQ(GetVersionString(IdentityFixture(L"plain_program.exe"), L"FileVersion"), L"");
    EXPECT_EQ(GetVersionString(test::MissingProgram(), L"FileVersion"), L"");
}
