// Image tasks: VexoImageInfo.dll (the stand-in, next to this program) names
// the task of a real file, and the browser's download cache of this Wine
// prefix holds entries the test commits.
#include "controller/links/download_cache.h"
#include "controller/links/image_task.h"

#include "platform/text.h"
#include "standins/net/sha1.h"
#include "tests/controller_links/program_folder.h"
#include "tests/support/temp_dir.h"

#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

namespace vexo {
namespace {

const std::string kContent = "eleven byte";

// The stand-in's task hash of a file: SHA-1 hex of "<name>|<size>" in UTF-8.
std::wstring ExpectedLink(const std::wstring& name, size_t size) {
    const std::string text = ToBytes(name, CP_UTF8) + "|" + std::to_string(size);
    return FormatW(L"vexo://%u|%hs|%ls|", static_cast<unsigned>(size),
                   net::Sha1Hex(text.data(), text.size()).c_str(), name.c_str());
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

TEST(ImageTask, TheLibraryNamesTheTaskOfAFile) {
    test::TempDir media;
    const std::wstring clip = media.File(L"片段.rmvb");
    ASSERT_TRUE(test::WriteFileBytes(clip, kContent));
    EXPECT_EQ(ImageTaskLink(test::ProgramFolder(), clip), ExpectedLink(L"片段.rmvb", kContent.size()));
}

TEST(ImageTask, NoLinkWithoutATask) {
    test::TempDir media;
    const std::wstring empty = media.File(L"empty.rmvb");
    ASSERT_TRUE(test::WriteFileBytes(empty, ""));
    const std::wstring clip = media.File(L"clip.rmvb");
    ASSERT_TRUE(test::WriteFileBytes(clip, kContent));
    EXPECT_EQ(ImageTaskLink(test::ProgramFolder(), empty), L"");  // no hash for an empty file
    EXPECT_EQ(ImageTaskLink(test::ProgramFolder(), media.File(L"missing.rmvb")), L"");
    EXPECT_EQ(ImageTaskLink(media.path(), clip), L"");  // no library in that folder
}

TEST(ImageTask, ATaskWithoutANameGetsTheDefaultName) {
    test::TempDir library;
    ASSERT_TRUE(::CopyFileW((test::ProgramFolder() + L"\\unnamed_imageinfo.dll").c_str(),
                            library.File(L"VexoImageInfo.dll").c_str(), FALSE));
    EXPECT_EQ(ImageTaskLink(library.path(), L"C:\\any.rmvb"),
              L"vexo://4096|00112233445566778899AABBCCDDEEFF00112233|新任务.rmvb|");
}

// One entry of the download cache, committed for a file written into the
// cache, and removed again when the test ends.
class CacheEntry {
public:
    CacheEntry(const std::wstring& url, const std::string& content) : url_(url) {
        wchar_t file[MAX_PATH] = {};
        if (!::CreateUrlCacheEntryW(url.c_str(), 0, L"rmvb", file, 0)) return;
        FILETIME never{};
        if (test::WriteFileBytes(file, content) &&
            ::CommitUrlCacheEntryW(url.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr, 0,
                                   nullptr, nullptr))
            file_ = file;
    }
    ~CacheEntry() { ::DeleteUrlCacheEntryW(url_.c_str()); }
    const std::wstring& file() const { return file_; }

private:
    std::wstring url_;
    std::wstring file_;
};

std::wstring UniqueUrl(const wchar_t* name) {
    return FormatW(L"http://127.0.0.1/links-%lu/%ls", ::GetCurrentProcessId(), name);
}

TEST(DownloadCache, AnAddressTheCacheHoldsGivesItsFileAndTask) {
    const std::wstring url = UniqueUrl(L"clip.rmvb");
    CacheEntry entry(url, kContent);
    ASSERT_FALSE(entry.file().empty()) << "the cache took no entry";
    EXPECT_EQ(FindCachedFile(url), entry.file());
    EXPECT_EQ(CachedImageLink(url, test::ProgramFolder()),
              ExpectedLink(NameOf(entry.file()), kContent.size()));
}

TEST(DownloadCache, NoFileForAnAddressTheCacheDoesNotHold) {
    EXPECT_EQ(FindCachedFile(UniqueUrl(L"never-fetched.rmvb")), L"");
    EXPECT_EQ(CachedImageLink(UniqueUrl(L"never-fetched.rmvb"), test::ProgramFolder()), L"");
    EXPECT_EQ(FindCachedFile(L""), L"");

    const std::wstring url = UniqueUrl(L"gone.rmvb");
    CacheEntry entry(url, kContent);
    ASSERT_FALSE(entry.file().empty());
    ASSERT_TRUE(::DeleteFileW(entry.file().c_str()));
    EXPECT_EQ(FindCachedFile(url), L"");
}

}  // namespace
}  // namespace vexo
