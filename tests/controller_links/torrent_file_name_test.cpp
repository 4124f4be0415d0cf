// The file name a torrent link is downloaded under: the link's own name,
// never one that leaves the folder, names a device or cannot be created.
#include "controller/links/torrent_file_name.h"

#include "platform/text.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

TEST(TorrentFileName, TheLinksOwnNameMadeSafe) {
    const struct {
        std::wstring link;
        std::wstring name;
    } cases[] = {
        {L"http://host/dir/Movie.torrent", L"Movie.torrent"},
        {L"http://host/dir/Movie.TORRENT", L"Movie.torrent"},
        {L"http://host/影片.torrent", L"影片.torrent"},
        {L"http://host/get/movie.torrent?sig=a/b#frag", L"movie.torrent"},
        {L"http://host/dl?file=movie.torrent", L"dl.torrent"},
        {L"http://host/movie", L"movie.torrent"},
        // no way out of the folder
        {L"http://host/..%2F..%2Fwin.ini.torrent", L".%2F.%2Fwin.ini.torrent"},
        {L"http://host/a\\..\\..\\b.torrent", L"a_._._b.torrent"},
        {L"http://host/..", L"download.torrent"},
        {L"http://host/...torrent", L"download.torrent"},
        // reserved and control characters
        {L"http://host/a<b>c:d\"e|f*g.torrent", L"a_b_c_d_e_f_g.torrent"},
        {L"http://host/tab\there\x7F.torrent", L"tab_here_.torrent"},
        // trailing dots and blanks, leading blanks
        {L"http://host/  name. . .torrent", L"name.torrent"},
        {L"http://host/name.torrent. ", L"name.torrent"},
        // device names, whatever follows the first dot
        {L"http://host/CON.torrent", L"_CON.torrent"},
        {L"http://host/nul.x.torrent", L"_nul.x.torrent"},
        {L"http://host/com1 .torrent", L"_com1.torrent"},
        {L"http://host/Lpt9", L"_Lpt9.torrent"},
        {L"http://host/console.torrent", L"console.torrent"},
        {L"http://host/com10.torrent", L"com10.torrent"},
        // nothing to take
        {L"http://host/", L"download.torrent"},
        {L"http://host", L"download.torrent"},
        {L"http://host/.torrent", L"download.torrent"},
        {L"", L"download.torrent"},
        // bounded
        {L"http://host/" + std::wstring(300, L'x') + L".torrent",
         std::wstring(kMaxTorrentNameChars - 8, L'x') + L".torrent"},
        {L"http://host/" + std::wstring(111, L'x') + L". .torrent",
         std::wstring(111, L'x') + L".torrent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TorrentFileName(c.link), c.name) << ToBytes(c.link, CP_UTF8);
}

TEST(TorrentFileName, IsNeverEmptyNorLongerThanTheBound) {
    const std::wstring links[] = {
        L"http://host/" + std::wstring(500, L'.'), L"http://host/" + std::wstring(500, L' '),
        L"http://host/" + std::wstring(200, L'?'), L"http://host/CON" + std::wstring(300, L'a'),
    };
    for (const auto& link : links) {
        const std::wstring name = TorrentFileName(link);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), kMaxTorrentNameChars);
        EXPECT_EQ(name.find(L".."), std::wstring::npos) << ToBytes(name, CP_UTF8);
        EXPECT_EQ(name.find_first_of(L"<>:\"/\\|?*"), std::wstring::npos) << ToBytes(name, CP_UTF8);
    }
}

}  // namespace
}  // namespace vexo
