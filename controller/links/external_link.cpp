#include "controller/links/external_link.h"

#include "controller/links/base64.h"
#include "controller/links/netutil_get.h"
#include "platform/text.h"
#include "services/http/url_encode.h"
#include "services/util/md5.h"
#include "services/xml/xml_doc.h"

#include <cwctype>

namespace vexo {

namespace {

constexpr wchar_t kExternalPrefix[] = L"bdhd://";
// sizeof counts the terminating null too, hence the - 1, which leaves 7.
constexpr size_t kExternalPrefixLength = sizeof kExternalPrefix / sizeof kExternalPrefix[0] - 1;

// The answer's elements may sit at any depth.
constexpr wchar_t kPlayPattern[] = L"//vexoplay";
constexpr wchar_t kPagePattern[] = L"//webplay";
constexpr wchar_t kUrlAttribute[] = L"url";

}  // namespace

bool IsExternalLink(const std::wstring& link) {
    if (link.size() < kExternalPrefixLength) return false;
    for (size_t i = 0; i < kExternalPrefixLength; ++i)
        if (std::towlower(link[i]) != kExternalPrefix[i]) return false;
    return true;
}

std::string XorWithKey(const std::string& bytes, const std::string& key) {
    std::string out = bytes;
    // An empty key would make the remainder below a division by zero.
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::wstring ExternalLinkRequestUrl(const std::wstring& link, const ExternalLinkSettings& settings) {
    // The server text goes into the address as it stands, so it must pass its check first.
    if (!IsUsableLinkServer(settings.server) || !IsUsableLinkKey(settings.key)) return {};
    const std::string b = Base64Encode(XorWithKey(ToBytes(link), settings.key));
    // The MD5 covers the Base64 text before percent-encoding. Only the query value is encoded,
    // because a "+" in a query is commonly read as a space.
    const std::string signedText = b + settings.key;
    std::wstring k;
    if (!Md5Hex(signedText.data(), signedText.size(), k)) return {};
    return L"http://" + settings.server + L"/hc_get.ashx?k=" + k + L"&t=a&bdplay=" +
           ToWide(UrlEncode(b));
}

ExternalLinkAnswer DecodeExternalLinkAnswer(const std::string& body, const std::string& key) {
    ExternalLinkAnswer answer;
    CXmlDoc doc;
    if (!doc.Create() || !doc.LoadXmlBytes(XorWithKey(body, key).c_str())) return answer;
    CXmlNode play;
    if (doc.SelectSingleNode(kPlayPattern, play)) answer.link = play.GetAttribute(kUrlAttribute);
    CXmlNode page;
    // Set only when the element is found, so the optional tells a missing "webplay" from one that
    // is there.
    if (doc.SelectSingleNode(kPagePattern, page)) answer.page = page.GetAttribute(kUrlAttribute);
    return answer;
}

ExternalLinkAnswer ResolveExternalLink(const std::wstring& link, const ExternalLinkSettings& settings,
                                       const std::wstring& netUtilFolder) {
    if (!IsExternalLink(link)) return {link, std::nullopt};
    const std::wstring request = ExternalLinkRequestUrl(link, settings);
    std::string body;
    // An empty request address ends the work before the library is loaded.
    if (request.empty() || !NetUtilGet(netUtilFolder, request, body)) return {};
    return DecodeExternalLinkAnswer(body, settings.key);
}

}  // namespace vexo
