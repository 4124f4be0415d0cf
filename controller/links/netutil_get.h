// One GET through the product's HTTP library NetUtil.dll: the route the
// link-resolution service is asked by, apart from the player's own client.
#pragma once

#include <string>

namespace vexo {

constexpr unsigned int kNetUtilTimeoutMs = 10000;
// A resolver answer is a few lines of XML; anything near this is no answer.
constexpr int kNetUtilMaxBodyBytes = 1 << 20;

// Loads NetUtil.dll from `folder`, sends the GET with the time-out above,
// waits for it and copies the body; the object and the library are released
// before returning. False (and `body` untouched) when the library or its
// exports are missing, the request fails, or the answer has no body or one
// over kNetUtilMaxBodyBytes.
bool NetUtilGet(const std::wstring& folder, const std::wstring& url, std::string& body);

}  // namespace vexo
