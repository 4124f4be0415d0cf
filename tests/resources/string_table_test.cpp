#include "platform/handle.h"
#include "platform/text.h"
#include "resources/string_ids.h"
#include "tests/resources/lang_module.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

using namespace vexo;

namespace {

std::wstring LoadText(HMODULE module, UINT id) {
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadStringW hands out the resource's own text.
    int n = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 ? std::wstring(text, static_cast<size_t>(n)) : std::wstring();
}

BOOL CALLBACK CollectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(list)->push_back(
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

class StringTable : public ::testing::Test {
protected:
    void SetUp() override {
        module_.reset(::LoadLibraryExW(test::LanguageModulePath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(module_) << "zh_CN.dll not next to the test program";
    }
    UniqueModule module_;
};

}  // namespace

TEST_F(StringTable, HoldsThePlayersChineseTexts) {
    struct Case {
        UINT id;
        const wchar_t* text;
    };
    const Case cases[] = {
        {IDS_BUFFERING, L"正在缓冲：%d %%"},
        {IDS_PLAY_FAILED, L"播放失败"},
        {IDS_NOTICE_CAPTION, L"映旋提示"},
        {IDS_PAGE_BLOCKED, L"根据相关法律法规和政策，该网站不可点播。"},
        {IDS_CONNECTING, L"连接中..."},
        {IDS_SPEED_PREFIX, L"速度:"},
        {IDS_PRIVATE_TIP, L"已有%d%%的用户将本片移到了私人列表，强烈建议你也保护。"},
        {IDS_3D_DESC_3D_TO_2D, L"3D转2D：将交错的真3D视频转换出2D效果"},
        {IDS_3D_RESTORE, L"恢复默认"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::wstring text = LoadText(module_.get(), c.id);
        EXPECT_EQ(text, c.text);
        // The engines and the desktop player take these texts in GBK.
        EXPECT_EQ(ToWide(ToBytes(text, 936), 936), text);
    }
    // The buffering note is a format the note bar fills in.
    EXPECT_EQ(FormatW(LoadText(module_.get(), IDS_BUFFERING).c_str(), 42), L"正在缓冲：42 %");
}

// The ids the code names (string_ids.h in the source tree) and the ids the
// module holds are the same set, and every text survives the GBK code page.
TEST_F(StringTable, HoldsExactlyTheNamedIdsInGbkSafeText) {
    std::string header =
        test::ReadFileBytes(test::TestDataDir() + L"\\..\\..\\resources\\string_ids.h");
    ASSERT_FALSE(header.empty());
    std::set<UINT> named;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        char name[64];
        unsigned id = 0;
        if (std::sscanf(line.c_str(), "#define %63s %u", name, &id) == 2) named.insert(id);
    }
    ASSERT_GT(named.size(), 80u);

    std::vector<UINT> blocks;
    ASSERT_TRUE(::EnumResourceNamesW(module_.get(), RT_STRING, CollectBlock,
                                     reinterpret_cast<LONG_PTR>(&blocks)));
    std::set<UINT> held;
    for (UINT block : blocks) {
        for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
            std::wstring text = LoadText(module_.get(), id);
            if (text.empty()) continue;
            held.insert(id);
            EXPECT_EQ(ToWide(ToBytes(text, 936), 936), text) << "string " << id;
        }
    }
    EXPECT_EQ(held, named);
}

// The player carries the same table as its own resources (used when the
// language is Simplified Chinese and no library is loaded).
TEST_F(StringTable, OwnResourcesCarryTheSameTable) {
    HMODULE self = ::GetModuleHandleW(nullptr);
    std::vector<UINT> blocks;
    ASSERT_TRUE(::EnumResourceNamesW(module_.get(), RT_STRING, CollectBlock,
                                     reinterpret_cast<LONG_PTR>(&blocks)));
    ASSERT_FALSE(blocks.empty());
    for (UINT block : blocks)
        for (UINT id = (block - 1) * 16; id < block * 16; ++id)
            EXPECT_EQ(LoadText(self, id), LoadText(module_.get(), id)) << "string " << id;
    EXPECT_EQ(LoadText(self, IDS_BUFFERING), L"正在缓冲：%d %%");
}
