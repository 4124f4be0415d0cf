/*
 * Checks how a web address is reduced to a short site name and to its host. The table runs
 * GetSiteName once per row; the last test looks at GetHostOfAddress alone, where the scheme, port,
 * path and letter case are dealt with.
 */
#include "services/util/site_name.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vexo;

namespace {

struct SiteCase {
    const char* label;
    const wchar_t* address;
    const wchar_t* site;
};

const SiteCase kSiteCases[] = {
    {"ComCnWithPath", L"http://www.sina.com.cn/news/index.html", L"sina"},
    {"UpperCaseAndPort", L"HTTP://WWW.Sina.COM.cn:8080/News", L"sina"},
    {"Https", L"https://www.sina.com.cn/news/", L"sina"},
    {"HttpsUpperCaseWithPort", L"HTTPS://V.QQ.COM:443/x/cover/abc.html", L"qq"},
    {"HttpsHostOnly", L"https://www.baidu.com", L"baidu"},
    {"EduThenCn", L"http://www.pku.edu.cn/index.htm", L"pku"},
    {"NetCn", L"http://bbs.example.net.cn/", L"example"},
    {"EachSuffixOnce", L"http://a.com.com/", L"com"},
    {"UnlistedSuffixStays", L"http://www.bbc.co.uk/", L"uk"},
    {"SubdomainOfCom", L"http://tv.sohu.com/20240101/n1.shtml", L"sohu"},
    {"IpV4", L"http://192.168.1.20/page", L"192.168.1.20"},
    {"IpV4WithPort", L"http://192.168.1.20:8080/page", L"192.168.1.20"},
    {"HttpsIpV4", L"https://10.0.0.1/x", L"10.0.0.1"},
    {"NoScheme", L"www.youku.com/v_show/id_1.html", L"youku"},
    {"SingleLabel", L"http://localhost:8080/", L"localhost"},
    {"Empty", L"", L""},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SiteCase& c, std::ostream* out) { *out << c.label; }

class SiteNameTable : public ::testing::TestWithParam<SiteCase> {};

}  // namespace

TEST_P(SiteNameTable, ReducesTheAddress) {
    EXPECT_EQ(GetSiteName(GetParam().address), GetParam().site);
}

// Labels end up in test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(SiteName, SiteNameTable, ::testing::ValuesIn(kSiteCases),
                         [](const ::testing::TestParamInfo<SiteCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(SiteName, HostOfHttpsIsLikeHttp) {
    EXPECT_EQ(GetHostOfAddress(L"https://WWW.Example.COM:8443/a/b?c=d"), L"www.example.com");
    EXPECT_EQ(GetHostOfAddress(L"http://WWW.Example.COM:8080/a/b?c=d"), L"www.example.com");
    // The colon comes after the first slash, so it belongs to the path and starts no port.
    EXPECT_EQ(GetHostOfAddress(L"www.example.com/a:b"), L"www.example.com");
}
