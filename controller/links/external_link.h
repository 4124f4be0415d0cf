// "bdhd://" links: the player asks the link-resolution service which link
// to play instead. The link goes out XORed with the service key, in Base64,
// signed with an MD5 of itself and the key; the answer comes back XORed
// with the same key and names the link to play and, perhaps, a page.
#pragma once

#include "controller/links/external_link_settings.h"

#include <optional>
#include <string>

namespace vexo {

// Starts with "bdhd://" in any case.
bool IsExternalLink(const std::wstring& link);

// Every byte XORed with the byte of the key at the same place, the key
// repeated; its own inverse. An empty key gives the bytes unchanged.
std::string XorWithKey(const std::string& bytes, const std::string& key);

// "http://<server>/hc_get.ashx?k=<MD5 hex of b + key>&t=a&bdplay=<b
// percent-encoded>", b being the Base64 of the link (ANSI) XORed with the
// key. Empty when the settings' server or key is not usable.
std::wstring ExternalLinkRequestUrl(const std::wstring& link, const ExternalLinkSettings& settings);

struct ExternalLinkAnswer {
    // The "url" of the answer's "vexoplay" element; empty when it has none.
    std::wstring link;
    // The "url" of its "webplay" element, when it has one: the page address
    // from now on.
    std::optional<std::wstring> page;
};

// The service's body XORed back with the key and read as XML; an answer
// that does not parse gives an empty answer.
ExternalLinkAnswer DecodeExternalLinkAnswer(const std::string& body, const std::string& key);

// Any other link comes back unchanged in `link`. An external link is sent
// to the service through NetUtil.dll of `netUtilFolder`; without an answer,
// or without "vexoplay" in it, `link` is empty.
ExternalLinkAnswer ResolveExternalLink(const std::wstring& link, const ExternalLinkSettings& settings,
                                       const std::wstring& netUtilFolder);

}  // namespace vexo
