#include "services/util/language.h"

#include "resources/string_ids.h"
#include "tests/resources/lang_module.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {

std::wstring LoadText(HMODULE module, UINT id) {
    const wchar_t* text = nullptr;
    int n = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring();
}

// A language folder in a temporary folder; paths end with a backslash as
// the player forms them.
class LanguageFolder : public ::testing::Test {
protected:
    std::wstring folder() const { return dir_.path() + L"\\"; }
    // Installs the real resource module under another language's name.
    void Install(const std::wstring& fileName) {
        ASSERT_TRUE(::CopyFileW(test::LanguageModulePath().c_str(), dir_.File(fileName).c_str(),
                                FALSE))
            << "zh_CN.dll not next to the test program";
    }
    UniqueModule LoadedModule() {
        return UniqueModule(::LoadLibraryExW(test::LanguageModulePath().c_str(), nullptr,
                                             LOAD_LIBRARY_AS_DATAFILE));
    }

    test::TempDir dir_;
    LanguageTable table_;
};

}  // namespace

TEST_F(LanguageFolder, ChineseNeedsNoFileAndUsesOwnResources) {
    UniqueModule module = LoadedModule();
    ASSERT_TRUE(module);
    EXPECT_TRUE(table_.Select(0x0804, folder(), module));
    EXPECT_FALSE(module);  // the previous library was let go; own resources now
}

TEST_F(LanguageFolder, EnglishLoadsItsLibraryFromTheFolder) {
    Install(L"en_US.dll");
    UniqueModule module;
    ASSERT_TRUE(table_.Select(0x0409, folder(), module));
    ASSERT_TRUE(module);
    // It is the file that was found: its strings are readable.
    EXPECT_EQ(LoadText(module.get(), IDS_NOTICE_CAPTION), L"映旋提示");
}

TEST_F(LanguageFolder, LanguageWithoutItsLibraryFailsAndKeepsTheModule) {
    Install(L"de_DE.dll");
    // Names differing only in case or by more than the extension do not count.
    Install(L"en_us.dll");
    Install(L"en_US_old.dll");
    ASSERT_TRUE(::CreateDirectoryW(dir_.File(L"jp_JP.dll").c_str(), nullptr));
    UniqueModule module = LoadedModule();
    HMODULE before = module.get();

    EXPECT_FALSE(table_.Select(0x0409, folder(), module));
    EXPECT_FALSE(table_.Select(0x0411, folder(), module));  // a folder, not a library
    EXPECT_FALSE(table_.Select(0x0C04, folder(), module));  // no row for this language
    EXPECT_EQ(module.get(), before);

    EXPECT_TRUE(table_.Select(0x0407, folder(), module));
    EXPECT_TRUE(table_.IsPresent(0x0407));
    EXPECT_FALSE(table_.IsPresent(0x0409));
}

TEST_F(LanguageFolder, LibraryThatDoesNotLoadFails) {
    ASSERT_TRUE(test::WriteFileBytes(dir_.File(L"fr_FR.dll"), "not a module"));
    UniqueModule module = LoadedModule();
    EXPECT_FALSE(table_.Select(0x040C, folder(), module));
    EXPECT_FALSE(module);
}

TEST_F(LanguageFolder, FolderIsScannedOnlyOnce) {
    UniqueModule module;
    EXPECT_TRUE(table_.Select(0x0804, folder(), module));
    Install(L"en_US.dll");
    EXPECT_FALSE(table_.Select(0x0409, folder(), module));

    // A fresh table scans again and finds it.
    LanguageTable fresh;
    EXPECT_TRUE(fresh.Select(0x0409, folder(), module));
}

TEST(Language, ProcessTableIsSharedAndScannedOnce) {
    test::TempDir dir;
    std::wstring folder = dir.path() + L"\\";
    UniqueModule module;
    EXPECT_FALSE(SelectLanguage(0x0409, folder, module));
    ASSERT_TRUE(::CopyFileW(test::LanguageModulePath().c_str(), dir.File(L"en_US.dll").c_str(),
                            FALSE));
    EXPECT_FALSE(SelectLanguage(0x0409, folder, module));
    EXPECT_FALSE(ProcessLanguageTable().IsPresent(0x0409));
    EXPECT_TRUE(SelectLanguage(0x0804, folder, module));
}
