// The committed images are the generator's: drawing them again into a fresh
// folder gives the same bytes for every file, and no other file. A picture
// edited by hand, or a change to the drawing code that was never
// regenerated, shows here.
#include "tests/skin_default/default_skin.h"

#include "platform/handle.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexo;
using vexo::test::DefaultSkinSource;
using vexo::test::ReadFileBytes;
using vexo::test::SkingenProgram;
using vexo::test::TempDir;

namespace {

std::vector<std::wstring> PngNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(::FindFirstFileW((folder + L"\\*.png").c_str(), &data));
    if (!find) return names;
    do names.push_back(data.cFileName);
    while (::FindNextFileW(find.get(), &data));
    return names;
}

// Runs the generator into `folder`; its exit code, or -1 when it could not
// start or did not end in time (it is then ended, so the test never hangs).
int Generate(const std::wstring& folder) {
    std::wstring command = L"\"" + SkingenProgram() + L"\" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &info))
        return -1;
    UniqueHandle process(info.hProcess), thread(info.hThread);
    if (::WaitForSingleObject(process.get(), 120000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        return -1;
    }
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

}  // namespace

TEST(SkinArt, CommittedImagesAreWhatTheGeneratorDraws) {
    TempDir fresh;
    ASSERT_EQ(Generate(fresh.path()), 0);
    const std::wstring committed = DefaultSkinSource();
    const std::vector<std::wstring> names = PngNames(committed + L"\\images");
    ASSERT_FALSE(names.empty());
    for (const std::wstring& name : names) {
        const std::string bytes = ReadFileBytes(committed + L"\\images\\" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(ReadFileBytes(fresh.File(L"images\\" + name)), bytes) << name << " differs from what is drawn";
    }
    EXPECT_EQ(PngNames(fresh.File(L"images")).size(), names.size()) << "the generator draws images not committed";
    EXPECT_EQ(ReadFileBytes(fresh.File(L"logo.png")), ReadFileBytes(committed + L"\\logo.png"));
}
