// The link rules: kinds, the product link's canonical form, which paths are
// opened, which engine hashes are taken and what the media engine is given.
#include "controller/media_link.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vexo {
namespace {

TEST(LinkRules, KindsAreToldApartWithoutRegardToCase) {
    // The .torrent ending outranks the place the link points to: it is found on web links and on
    // disk paths, in either case and in front of a query string. What matches no known scheme,
    // such as ftp or the empty string, falls through to Local.
    const struct {
        const wchar_t* url;
        LinkKind kind;
    } cases[] = {
        {L"vexo://123|abc|name|", LinkKind::Product},
        {L"VEXO://123|abc|name|", LinkKind::Product},
        {L"vxhtp://host/x", LinkKind::ProductHttp},
        {L"bdhd://123|abc|name|", LinkKind::External},
        {L"vxlive://chan|x|", LinkKind::Live},
        {L"http://host/clip.avi", LinkKind::Http},
        {L"HTTP://host/A.TORRENT", LinkKind::Torrent},
        {L"http://host/a.torrent?x=1", LinkKind::Torrent},
        {L"C:\\movies\\a.torrent", LinkKind::Torrent},
        {L"C:\\movies\\clip.avi", LinkKind::Local},
        {L"\\\\server\\share\\clip.avi", LinkKind::Local},
        {L"ftp://host/clip.avi", LinkKind::Local},
        {L"", LinkKind::Local},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyLink(c.url), c.kind) << c.url;
    EXPECT_FALSE(IsNetworkKind(LinkKind::Local));
    EXPECT_TRUE(IsNetworkKind(LinkKind::Live));
}

TEST(LinkRules, ProductLinksKeepTheirFirstThreeFieldsAndEndInOneBar) {
    // Empty fields are skipped, not counted: in 100||HASH|name|x| the fields kept are 100, HASH
    // and name, and x is dropped. A missing last bar is added, and the case of the name is kept.
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"vexo://100|HASH|name|extra|more|", L"vexo://100|HASH|name|"},
        {L"vexo://100|HASH|name|", L"vexo://100|HASH|name|"},
        {L"vexo://100|HASH|name|||", L"vexo://100|HASH|name|"},
        {L"vexo://100||HASH|name|x|", L"vexo://100|HASH|name|"},
        {L"vexo://100|HASH|Name With Case", L"vexo://100|HASH|Name With Case|"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeProductLink(c.in), c.out) << c.in;
    const std::wstring longName(3000, L'n');
    // The input has 11 + 3000 + 1 = 3012 characters, and the result is cut to 2047.
    EXPECT_EQ(NormalizeProductLink(L"vexo://1|h|" + longName + L"|").size(), 2047u);
}

TEST(LinkRules, OnlyRootedOrDriveLetterPathsAreOpened) {
    EXPECT_TRUE(IsOpenablePath(L"C:\\a.avi"));
    EXPECT_TRUE(IsOpenablePath(L"\\\\server\\a.avi"));
    EXPECT_TRUE(IsOpenablePath(L"\\a.avi"));
    EXPECT_FALSE(IsOpenablePath(L"a.avi"));
    // A drive letter counts only at the start of the path, not further in.
    EXPECT_FALSE(IsOpenablePath(L"relative\\C:"));
    EXPECT_FALSE(IsOpenablePath(L""));
}

TEST(LinkRules, EngineHashesMustBeFortyPrintableCharacters) {
    char good[41];
    std::memset(good, 'A', 40);
    good[40] = '\0';
    EXPECT_TRUE(IsTaskHash(good, sizeof(good)));
    EXPECT_TRUE(IsTaskHash(good, 40));  // a full buffer needs no terminator

    // The rest of the array is zero, so the hash ends after three characters although the buffer
    // has the full size.
    char shortHash[41] = "ABC";
    EXPECT_FALSE(IsTaskHash(shortHash, sizeof(shortHash)));
    char control[41];
    std::memcpy(control, good, sizeof(good));
    // The length is still 40; the one unprintable character is enough to refuse the hash.
    control[7] = '\n';
    EXPECT_FALSE(IsTaskHash(control, sizeof(control)));
    // 41 characters before the terminator: a hash that is too long is refused, not cut to 40.
    char tooLong[42];
    std::memset(tooLong, 'B', 41);
    tooLong[41] = '\0';
    EXPECT_FALSE(IsTaskHash(tooLong, sizeof(tooLong)));
    EXPECT_FALSE(IsTaskHash(nullptr, 41));

    MediaLink link;
    // A refused hash reports false and stores nothing, so the link's hash is still empty
    // afterwards.
    EXPECT_FALSE(link.SetTaskHash(control, sizeof(control)));
    EXPECT_EQ(link.TaskHash(), "");
    EXPECT_TRUE(link.SetTaskHash(good, 40));
    EXPECT_EQ(link.TaskHash(), std::string(40, 'A'));
}

TEST(LinkRules, TheMediaEngineOpensTasksByHash) {
    EXPECT_EQ(TaskOpenText("0123456789012345678901234567890123456789", false),
              L"hash://0123456789012345678901234567890123456789|0|");
    EXPECT_EQ(TaskOpenText("LIVE", true), L"vxlive://LIVE|0|");
}

TEST(LinkRules, TheResolverRewritesOnlyTheLinkItStartedFrom) {
    // ReplaceMediaUrl takes the link the caller started from and the new one, and writes only if
    // the first is still current. A late result for an old link thus returns false and leaves the
    // newer link alone.
    MediaLink link;
    link.SetMediaUrl(L"vexo://1|h|n|x|");
    EXPECT_TRUE(link.ReplaceMediaUrl(L"vexo://1|h|n|x|", L"vexo://1|h|n|"));
    EXPECT_EQ(link.MediaUrl(), L"vexo://1|h|n|");
    link.SetMediaUrl(L"C:\\new.avi");  // the page put a new link meanwhile
    EXPECT_FALSE(link.ReplaceMediaUrl(L"vexo://1|h|n|", L"vexo://other|"));
    EXPECT_EQ(link.MediaUrl(), L"C:\\new.avi");
}

TEST(LinkRules, TheFinishedItemIsAtMostAHash) {
    MediaLink link;
    // Unlike SetTaskHash, this setter cuts what is too long: of 60 characters the first 40 stay.
    link.SetFinishedItem(std::string(60, 'x'));
    EXPECT_EQ(link.FinishedItem(), std::string(40, 'x'));
    link.ClearFinishedItem();
    EXPECT_EQ(link.FinishedItem(), "");
}

}  // namespace
}  // namespace vexo
