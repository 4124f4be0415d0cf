// The exports of the engine libraries as the player reaches them: found by
// their export names and called through the contract's function types, in a
// library built the way the contract tells engine libraries to build theirs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "controller/engine_interfaces.h"

namespace {

using namespace vexo;

// Every export takes and returns 32-bit values and is __cdecl.
static_assert(std::is_same_v<InitVexoMediaFn, int (*)(IMediaEngine**)>);
static_assert(std::is_same_v<ClearVexoMediaFn, int (*)(int)>);
static_assert(std::is_same_v<InitVexoNetFn, int (*)(INetEngine**)>);
// Unlike its media counterpart, this one takes a second integer.
static_assert(std::is_same_v<ClearVexoNetFn, int (*)(int, int)>);
static_assert(std::is_same_v<SendStatFn, int (*)(int, const StatEntry*, int, int, int)>);
static_assert(std::is_same_v<GetImageTaskInfoFn, int (*)(const wchar_t*, ImageTaskInfo*, int)>);
static_assert(std::is_same_v<NetUtilCreateHttpFn, int (*)(INetUtilHttp**)>);
static_assert(std::is_same_v<NetUtilDestroyHttpFn, int (*)(INetUtilHttp*)>);
// Shows that the calling convention is part of the type on this target. Were it ignored, as on
// 64-bit Windows, the two types would be the same and the checks above would say nothing about
// __cdecl.
static_assert(!std::is_same_v<ClearVexoNetFn, int(__stdcall*)(int, int)>);

// Loads the library afresh for each test. Tests look functions up by name with Find, call them,
// and read back through LastCall what the library says it received.
class ContractExports : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH] = {};
        ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
        std::wstring folder(path);
        // Keeps everything up to and including the last backslash, so C:\t\tests.exe leaves C:\t\.
        // The full path makes sure the copy beside the test program is loaded, not one found on
        // the search path.
        folder.resize(folder.rfind(L'\\') + 1);
        module_ = LoadLibraryW((folder + L"contract_exports.dll").c_str());
        ASSERT_NE(module_, nullptr) << "contract_exports.dll next to the test program";
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no module to free.
        if (module_) FreeLibrary(module_);
    }

    template <typename Fn>
    Fn Find(const char* name) {
        // Gives null when the name is not exported. Nothing checks that Fn matches the real
        // function, so the caller must name the right type. The step through void* avoids a
        // compiler warning about casting between function types.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    // The library returns a pointer into a string that its next call overwrites, so the text is
    // copied out at once.
    std::string LastCall() {
        auto last = Find<const char*(__cdecl*)()>("ContractLastCall");
        return last ? last() : "(no ContractLastCall)";
    }

    HMODULE module_ = nullptr;
};

TEST_F(ContractExports, EngineStartAndStopAreFoundUnderTheirUnderscoreNames) {
    auto initMedia = Find<InitVexoMediaFn>(kExportInitVexoMedia);
    auto clearMedia = Find<ClearVexoMediaFn>(kExportClearVexoMedia);
    auto initNet = Find<InitVexoNetFn>(kExportInitVexoNet);
    auto clearNet = Find<ClearVexoNetFn>(kExportClearVexoNet);
    ASSERT_TRUE(initMedia && clearMedia && initNet && clearNet);
    // The undecorated name must not be found, which shows that the library's .def file decides the
    // exported names.
    EXPECT_EQ(Find<InitVexoMediaFn>("InitVexoMedia"), nullptr) << "only the contract's names are exported";

    IMediaEngine* media = nullptr;
    // The engine pointer is a made-up address that may be compared but never called through. The
    // handle is what the matching clear function takes.
    const int mediaHandle = initMedia(&media);
    EXPECT_EQ(mediaHandle, 0x51);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(media), 0x1000u);
    EXPECT_EQ(clearMedia(mediaHandle), 0);
    // The handle 0x51 is printed in decimal, hence 81; the network handle 0x52 appears as 82
    // below.
    EXPECT_EQ(LastCall(), "ClearVexoMedia 81");

    INetEngine* net = nullptr;
    const int netHandle = initNet(&net);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(net), 0x2000u);
    EXPECT_EQ(clearNet(netHandle, 0), 0);
    EXPECT_EQ(LastCall(), "ClearVexoNet 82 0");
}

TEST_F(ContractExports, SendStatReceivesPackedEntriesOfNumbersAndTexts) {
    auto sendStat = Find<SendStatFn>(kExportSendStat);
    ASSERT_TRUE(sendStat);
    // More than one entry is needed: if the two sides disagreed on the size of an entry, the first
    // could still be right while the later ones were read from the wrong place.
    StatEntry entries[3] = {};
    entries[0].field = kStatFieldTaskHash;
    entries[0].type = kStatTypeAnsiText;
    entries[0].value.text = "0123456789abcdef0123456789abcdef01234567";
    entries[1].field = kStatFieldBufferCause;
    entries[1].type = kStatTypeUInt32;
    entries[1].value.u32 = 2;
    entries[2].field = kStatFieldBufferMs;
    entries[2].type = kStatTypeUInt32;
    entries[2].value.u32 = 4321;
    sendStat(kStatEventBuffering, entries, 3, 1, 5000);
    // The text lists event, count and the two arguments, then field:value for each entry, with
    // texts in quotes.
    EXPECT_EQ(LastCall(), "SendStat 6 3 1 5000 20:'0123456789abcdef0123456789abcdef01234567' 22:2 23:4321");
}

TEST_F(ContractExports, ImageTaskInfoFillsSizeHashAndNameAtTheirOffsets) {
    auto getInfo = Find<GetImageTaskInfoFn>(kExportGetImageTaskInfo);
    ASSERT_TRUE(getInfo);
    // A plain byte block, read back at fixed offsets, checks the layout without relying on the
    // struct's own member names. The 0xCC filling keeps untouched bytes from passing as zeros.
    unsigned char block[sizeof(ImageTaskInfo)];
    std::memset(block, 0xCC, sizeof block);
    getInfo(L"C:\\cache\\abc.jpg", reinterpret_cast<ImageTaskInfo*>(block), kImageTaskInfoLevel);
    EXPECT_EQ(LastCall(), "GetImageTaskInfo 2");
    unsigned long long size = 0;
    std::memcpy(&size, block, 8);
    // The path has 16 characters. The library adds its length to 2 to the power 32, so a size cut
    // to 32 bits would show up as just 16.
    EXPECT_EQ(size, 0x100000000ULL + 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block + 20)),
              "0123456789abcdef0123456789abcdef01234567");
    std::wstring name;
    // Builds each UTF-16 unit from its low and high byte and stops at a unit that is zero in both.
    for (int i = 66; block[i] || block[i + 1]; i += 2)
        name += static_cast<wchar_t>(block[i] | block[i + 1] << 8);
    EXPECT_EQ(name, L"film.rmvb");
}

TEST_F(ContractExports, HttpObjectsAreMadeAndReleasedByName) {
    auto create = Find<NetUtilCreateHttpFn>(kExportNetUtilCreateHttp);
    auto destroy = Find<NetUtilDestroyHttpFn>(kExportNetUtilDestroyHttp);
    ASSERT_TRUE(create && destroy);
    INetUtilHttp* http = nullptr;
    EXPECT_EQ(create(&http), 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(http), 0x3000u);
    EXPECT_EQ(destroy(http), 0);
    // The pointer handed back by create must reach destroy unchanged; it is printed as eight hex
    // digits.
    EXPECT_EQ(LastCall(), "NetUtil_DestroyHttp 00003000");
}

}  // namespace
